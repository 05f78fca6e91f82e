/*
 * Runs inspectProblems on a newly built harness with a fixed random seed and checks the text it
 * writes, one line of named slot values per problem. The inspect helper collects the status, the
 * output lines and the error text, and slotValue picks single numbers out of a line. The tests
 * then compare lines with each other, since one problem's answer feeds the next, and check that
 * bad arguments give an error and no lines.
 */
#include "games/problem_listing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/harness.h"

namespace tov {
namespace {

using testing::Harness;

struct Listing {
  int status = 0;
  std::vector<std::string> lines;
  std::string errors;
};

// Every call builds its own Harness, so no series carries over and equal arguments with an equal
// seed can be compared line by line.
Listing inspect(std::string_view game, std::string_view level, std::string_view count,
                std::uint64_t seed = 7) {
  Harness h;
  h.dev->seedRandom(seed);
  std::ostringstream out, err;
  Listing l;
  l.status = inspectProblems(h.ctx->play, game, level, count, out, err);
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) l.lines.push_back(line);
  l.errors = err.str();
  return l;
}

// The quotes around the name make it match a whole key. The value starts name.size() + 3
// characters on, past two quotes and a colon: 9 for "answer". A missing slot gives -9999.
int slotValue(const std::string& line, const std::string& name) {
  const auto at = line.find("\"" + name + "\":");
  return at == std::string::npos ? -9999 : std::atoi(line.c_str() + at + name.size() + 3);
}

TEST(InspectProblems, OneObjectOfTheTwelveSlotsPerProblem) {
  const Listing l = inspect("f", "3", "4");
  ASSERT_EQ(l.status, 0) << l.errors;
  ASSERT_EQ(l.lines.size(), 4u);
  EXPECT_EQ(l.lines[0].rfind("{\"answer\":", 0), 0u) << l.lines[0];
  EXPECT_EQ(l.lines[0].back(), '}');
  // One colon per key, so twelve colons mean twelve slots.
  EXPECT_EQ(std::count(l.lines[0].begin(), l.lines[0].end(), ':'), 12);
  EXPECT_EQ(slotValue(l.lines[0], "previousAnswer"), 1) << "a fresh start";
  for (std::size_t i = 1; i < l.lines.size(); ++i)
    EXPECT_EQ(slotValue(l.lines[i], "previousAnswer"), slotValue(l.lines[i - 1], "answer"));
  // The game by its letter or its number, the same seed: the same problems.
  EXPECT_EQ(inspect("6", "3", "4").lines, l.lines);
  EXPECT_EQ(inspect("F", "3", "4").lines, l.lines);
}

TEST(InspectProblems, ProblemsFollowEachOtherWithinOneSeries) {
  // The three-entry table list cycles only within a series.
  std::vector<int> tables;
  // The loop binds to a member of the temporary Listing, which keeps that Listing alive until the
  // loop ends.
  for (const std::string& line : inspect("j", "1", "6").lines)
    tables.push_back(slotValue(line, "operand2"));
  EXPECT_EQ(tables, (std::vector<int>{2, 10, 5, 2, 10, 5}));
  // On the number line the marker walks to each answer before the next is asked.
  const Listing h = inspect("h", "2", "50");
  for (std::size_t i = 1; i < h.lines.size(); ++i) {
    EXPECT_EQ(slotValue(h.lines[i], "operand1"), slotValue(h.lines[i - 1], "answer"));
    EXPECT_GT(std::abs(slotValue(h.lines[i], "answer") - slotValue(h.lines[i - 1], "answer")), 5);
  }
}

TEST(InspectProblems, ClockTargetsAndBlockCounts) {
  for (const char* game : {"q", "17"}) {
    const Listing l = inspect(game, "1", "12");
    EXPECT_EQ(l.status, 0);
    ASSERT_EQ(l.lines.size(), 12u);
    for (const std::string& line : l.lines) {
      const auto at = line.find("\"variant\":");
      ASSERT_NE(at, std::string::npos) << line;
      // 10 is the length of the key with its quotes and colon.
      const int target = std::atoi(line.c_str() + at + 10);
      // Accepts 60, 120 and so on up to 660; 0 and 720 fail.
      EXPECT_TRUE(target % 60 == 0 && target >= 60 && target <= 660) << line;
    }
  }
  for (const char* game : {"t", "19"}) {
    const Listing l = inspect(game, "8", "3");
    ASSERT_EQ(l.lines.size(), 3u);
    // The grid of level 8 (27 columns, 33 rows) and a density of 2 to 10 with its count.
    for (const std::string& line : l.lines) {
      // Matching both slots in one string also fixes their order in the line.
      EXPECT_NE(line.find("\"operand4\":27,\"sign1\":33"), std::string::npos) << line;
      EXPECT_EQ(line.find("\"answer\":0,"), std::string::npos) << line;
    }
  }
  // A count of zero yields no lines, whereas -1 is refused below.
  EXPECT_TRUE(inspect("a", "8", "0").lines.empty());
}

TEST(InspectProblems, BadArgumentsAreRefused) {
  struct Case {
    const char *game, *level, *count, *says;
  };
  // Letters skip s, so q is 17 and t is 19. The numbers 0 and 26 lie just outside the games, 0 and
  // 9 just outside the levels.
  for (const Case& c : {Case{"s", "1", "1", "no game 's'"}, Case{"0", "1", "1", "no game"},
                        Case{"26", "1", "1", "no game"}, Case{"ab", "1", "1", "no game"},
                        Case{"", "1", "1", "no game"}, Case{"a", "0", "1", "no level '0'"},
                        Case{"a", "9", "1", "no level"}, Case{"a", "x", "1", "no level"},
                        Case{"a", "1", "-1", "no count"}, Case{"a", "1", "3x", "no count"}}) {
    const Listing l = inspect(c.game, c.level, c.count);
    EXPECT_NE(l.status, 0) << c.game << " " << c.level << " " << c.count;
    EXPECT_NE(l.errors.find(c.says), std::string::npos) << l.errors;
    EXPECT_TRUE(l.lines.empty());
  }
}

}  // namespace
}  // namespace tov
