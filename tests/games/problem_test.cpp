/*
 * Checks the problem generator by running it many times and comparing the values seen, and the
 * relations between slots, with tables written out here. The fixture owns one harness whose game
 * context holds the single problem state that generateProblem overwrites in place. start() picks
 * game and level and puts that state back to its default, next() generates one problem as a series
 * start or a continuation, and play() and seen() loop over next() and pass the state before and
 * after to a lambda. The state carries over from problem to problem, answers and draw lists
 * included, so a test that needs a clean beginning must go through start(). The random seed is
 * fixed, and expected sets must match exactly unless a test says otherwise, so a value that no
 * longer turns up fails just like a stray one.
 */
#include "games/problem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "games/catalogue.h"
#include "games/events.h"
#include "support/harness.h"

namespace tov {
namespace {

using namespace slot;
using testing::Harness;
using Numbers = std::set<int>;

// Both ends are included when the step lands on them: range(20, 55, 5) is 20, 25 and so on up to
// 55. The step must be positive, or the loop would not move towards its end.
Numbers range(int from, int to, int step = 1) {
  Numbers s;
  for (int v = from; v <= to; v += step) s.insert(v);
  return s;
}

// Every t + u for tens t from t0 to t1 (step 10) and units u from u0 to u1.
Numbers tensPlus(int t0, int t1, int u0, int u1) {
  // Units may run to 10, which brings in the next full ten: tensPlus(10, 20, 2, 10) gives 12 to 20
  // and 22 to 30, but neither 11 nor 21.
  Numbers s;
  for (int t = t0; t <= t1; t += 10)
    for (int u = u0; u <= u1; ++u) s.insert(t + u);
  return s;
}

// The first set is taken by value, so the caller's own set stays as it was and calls can be
// nested.
Numbers unite(Numbers a, const Numbers& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Sets iterate in ascending order, so equal sets give equal text. Comparing text makes a failure
// print the whole set, where GoogleTest would cut a long container short.
std::string show(const Numbers& s) {
  std::string text;
  for (int v : s) text += std::to_string(v) + " ";
  return text;
}

using Check = std::function<void(const ProblemState& before, const ProblemState& p)>;

// GoogleTest builds a new fixture for each test, so harness, seed and problem state do not carry
// over from one test to the next.
class Generator : public ::testing::Test {
 protected:
  Generator() {
    h.dev->setTrace(nullptr);  // hundreds of thousands of problems
    h.dev->seedRandom(20250901);
  }

  // Passing expectations add no part result, so a count that grows means a failure. play()
  // compares against the count at its own start, so an earlier failure in the same test does not
  // stop a later run at its first problem.
  static int failureCount() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
  }

  GameContext& ctx() { return h.ctx->play; }
  ProblemState& p() { return h.ctx->play.problem; }

  void start(char game, int level) {
    // Resets the whole state, draw lists and last answer included. Without this the first problem
    // would continue from the game played before it.
    p() = ProblemState{};
    ctx().game.currentGame = static_cast<std::int16_t>(gameNumber(game));
    ctx().game.currentLevel = static_cast<std::int16_t>(level);
    ctx().game.rightStreak = 0;
    ctx().game.wrongStreak = 0;
  }

  // One problem; series start or not.
  void next(bool seriesStart) {
    // A series starts when both streaks are zero. This sets only the right streak, so next(true)
    // starts a series only while wrongStreak is still 0, as start() leaves it.
    ctx().game.rightStreak = seriesStart ? 0 : 1;
    generateProblem(ctx());
  }

  // Plays series of problems of one game and level from a fresh problem state, as the game
  // would (the marker of b and h walks to each answer); check sees the state before and after
  // each generation. Stops at the first problem that fails a check.
  void play(char game, int level, const Check& check, int series = 20, int length = 100) {
    start(game, level);
    // Taken before the first problem, so that only failures from this run end it.
    const int failures = failureCount();
    for (int s = 0; s < series; ++s) {
      for (int i = 0; i < length; ++i) {
        // A copy, not a reference: the generator overwrites the state in place, and the checks
        // need the old values beside the new ones.
        const ProblemState before = p();
        next(i == 0);
        check(before, p());
        if (failureCount() != failures) {
          ADD_FAILURE() << "game " << game << " level " << level << ": " << problemSlots(p().slots).dump();
          return;
        }
        // operand1 is the marker, which the generator reads but leaves alone. It moves only after
        // the check, so the next problem's "before" holds the place from which the distance is
        // measured.
        if (game == 'b' || game == 'h') p()[operand1] = p()[answer];
      }
    }
  }

  // The set of values one slot takes over many problems.
  Numbers seen(char game, int level, int s, const Check& check = {}) {
    // With play()'s defaults this covers 20 series of 100, or 2,000 problems. If a check fails the
    // run ends early and the set is incomplete, so a set mismatch reported after it may be no more
    // than a consequence.
    Numbers values;
    play(game, level, [&](const ProblemState& before, const ProblemState& q) {
      values.insert(q[s]);
      if (check) check(before, q);
    });
    return values;
  }

  // ctx() and p() hand out references into this harness, so what a test writes through them is
  // what the generator reads next.
  Harness h;
};

// ---------------------------------------------------------------- draw lists

TEST_F(Generator, TwoEntryListAlternatesFromItsFirstEntry) {
  ctx().game.rightStreak = 0;
  // The arguments are the list's index, then first number, last number and step; here the list
  // holds just 10 and 20.
  EXPECT_EQ(drawFromList(ctx(), 0, 10, 20, 10), 10);
  // The drawn entry goes to the end, and each entry takes three characters, so after drawing 10
  // the list reads 20, then 10.
  EXPECT_EQ(p().drawLists[0], "20 10 ");
  ctx().game.rightStreak = 2;
  // Half of a two-entry list is one entry, so there is nothing to choose and the numbers must
  // alternate, beginning with the 20 now in front.
  for (int expected : {20, 10, 20, 10, 20}) EXPECT_EQ(drawFromList(ctx(), 0, 10, 20, 10), expected);
  // A new series starts over from the first entry.
  ctx().game.rightStreak = 0;
  // This draw deals the list afresh and takes 10, which leaves 20 in front for the next step.
  drawFromList(ctx(), 0, 10, 20, 10);
  // A wrong streak alone also means the series is under way. If the list were dealt again here,
  // the next draw would be 10 and not 20.
  ctx().game.wrongStreak = 3;
  EXPECT_EQ(drawFromList(ctx(), 0, 10, 20, 10), 20);
}

// Half of three entries, rounded down, is one, so the front entry is drawn each time and the
// tables rotate: 7, 8, 9, then 7 again.
TEST_F(Generator, ThreeEntryListGivesTheTablesInAFixedOrder) {
  struct Case {
    char game;
    int level;
    std::vector<int> tables;
  };
  const std::vector<int> low = {2, 10, 5, 2, 10, 5, 2}, middle = {3, 4, 5, 3, 4, 5},
                         high = {4, 9, 6, 4, 9, 6}, top = {7, 8, 9, 7, 8, 9, 7};
  for (const Case& c :
       {Case{'j', 1, low}, Case{'o', 2, low}, Case{'r', 1, low}, Case{'j', 3, middle},
        Case{'o', 6, high}, Case{'j', 7, top}, Case{'r', 8, top}, Case{'o', 8, top}}) {
    // Repeated from a fresh start, since a random order could match the expected one once by luck.
    for (int series = 0; series < 3; ++series) {
      start(c.game, c.level);
      std::vector<int> tables;
      // The expected runs are longer than three, so they also show that the cycle wraps round in
      // the same order.
      for (std::size_t i = 0; i < c.tables.size(); ++i) {
        next(i == 0);
        tables.push_back(p()[operand2]);
      }
      EXPECT_EQ(tables, c.tables) << c.game << c.level;
    }
  }
}

TEST_F(Generator, DrawnNumberWaitsForHalfTheList) {
  struct Case {
    // A drawn number goes to the end and moves up one place with each later draw, as those come
    // from the front half. Of ten entries the first five can be drawn: from place 10 it needs 5
    // draws to reach place 5 and can come on the 6th. With nine entries the front half is four, so
    // again 9 - 4 = 5; with 61 it is 61 - 30 = 31.
    int from, to, step, quiet;  // quiet: draws after one in which it cannot come again
  };
  for (const Case& c : {Case{4, 13, 1, 5}, Case{2, 10, 1, 5}, Case{60, 720, 60, 6},
                        Case{40, 100, 1, 31}, Case{20, 50, 10, 2}}) {
    std::map<int, int> lastAt;
    // Larger than any gap that 4,000 draws can produce, so the first repeat replaces it.
    int nearest = 1 << 30;
    const Numbers all = range(c.from, c.to, c.step);
    Numbers got;
    for (int i = 0; i < 4000; ++i) {
      // Only the first draw deals the list. A fresh deal later on would forget which numbers came
      // last and allow early repeats.
      ctx().game.rightStreak = i == 0 ? 0 : 1;
      const int v = drawFromList(ctx(), 1, c.from, c.to, c.step);
      got.insert(v);
      if (lastAt.count(v)) nearest = std::min(nearest, i - lastAt[v]);
      lastAt[v] = i;
    }
    EXPECT_EQ(got, all) << c.from << ".." << c.to;
    // Not sooner, and no later either: the front half is eligible, not just its first entry.
    EXPECT_EQ(nearest, c.quiet + 1) << c.from << ".." << c.to;
  }
}

TEST_F(Generator, ListIsDealtAfreshAtASeriesStartAndKeptWithin) {
  // Within a series only the drawn entry moves, from the front half to the end.
  p().drawLists[2] = "1  2  3  4  5  6  7  ";
  ctx().game.rightStreak = 0;
  // The wrong streak keeps the list written above from being dealt again, so its order is known
  // before the draw.
  ctx().game.wrongStreak = 2;
  // Seven entries have a front half of three, so only 1, 2 or 3 can come.
  const int v = drawFromList(ctx(), 2, 1, 7);
  EXPECT_TRUE(v >= 1 && v <= 3) << v;
  std::string expected = "1  2  3  4  5  6  7  ";
  // The list was in ascending order, so v stands at character (v - 1) * 3. For v = 2 the
  // characters from 3 to 5 go, and the 2 is added again at the end.
  expected.erase((v - 1) * 3, 3);
  expected += std::to_string(v) + "  ";
  EXPECT_EQ(p().drawLists[2], expected);
  // At a series start the list holds exactly the new range, in 3-character entries.
  ctx().game.wrongStreak = 0;
  for (const auto& [from, to, step, text] :
       {std::tuple{7, 7, 1, "7  "}, std::tuple{120, 120, 1, "120"}, std::tuple{60, 720, 60, ""}}) {
    // Both streaks are zero here, so each call deals a new list for its own range, whatever the
    // call before left in it.
    drawFromList(ctx(), 2, from, to, step);
    const std::string& list = p().drawLists[2];
    if (*text) {
      EXPECT_EQ(list, text);
    }
    Numbers held;
    // Reads one three-character entry at a time; std::stoi stops at the padding blanks. The set
    // alone would hide duplicates, so the length is compared too: 60 to 720 by 60 makes 12
    // entries, or 36 characters.
    for (std::size_t at = 0; at < list.size(); at += 3) held.insert(std::stoi(list.substr(at, 3)));
    EXPECT_EQ(list.size(), 3 * range(from, to, step).size());
    EXPECT_EQ(held, range(from, to, step));
  }
  EXPECT_EQ(p().drawLists[2].find("60 ") % 3, 0u) << "entries are left-aligned";
  EXPECT_EQ(p().drawLists[0], "") << "other lists untouched";
}

TEST_F(Generator, ListOfAnotherRangeIsNeverDrawnFromInASeries) {
  // Game v draws list 2 only now and then, so a series can meet it empty or from another level.
  ctx().game.rightStreak = 1;
  for (int i = 0; i < 50; ++i) {
    // The range shifts with each call, from 11-15 up to 15-19 and back, without a series start. A
    // list kept from the call before would soon give a number outside the range now asked for.
    const int from = 11 + i % 5;
    const int v = drawFromList(ctx(), 2, from, from + 4);
    EXPECT_TRUE(v >= from && v <= from + 4) << v << " from " << from;
  }
  // Game v over the levels, its state carried on from series to series as in one game.
  start('v', 4);
  int doublings = 0;
  // start() is not called between levels, so list 2 can still hold another level's numbers when a
  // doubling is drawn. Going up and down again tries leftovers from both lower and higher levels.
  for (int level : {4, 5, 6, 7, 8, 7, 6, 5, 4}) {
    ctx().game.currentLevel = static_cast<std::int16_t>(level);
    for (int series = 0; series < 40; ++series) {
      for (int i = 0; i < 10; ++i) {
        next(i == 0);
        // With variant 2 the split-off part is the number asked; otherwise it is shown in
        // operand2.
        const int part = p()[variant] == 2 ? p()[answer] : p()[operand2];
        ASSERT_GT(p()[operand1], 0);
        // 11 to 19 spans the doubling ranges of all these levels: level 4 allows 11 to 15 and
        // level 8 allows 15 to 19. A 17 at level 4 could thus only come from another level's list.
        if (p()[operand1] == 2 * part && part >= 11 && part <= 19) {
          ++doublings;
          ASSERT_TRUE(part >= level + 7 && part <= level + 11) << part << " at level " << level;
        }
      }
    }
  }
  // Of 3,600 problems enough must be doublings, or the range check above would pass without having
  // tested much.
  EXPECT_GT(doublings, 500);
}

// ---------------------------------------------------------------- every game

TEST_F(Generator, FirstProblemAfterStartUpWalksOnFromOne) {
  start('x', 1);
  next(true);
  EXPECT_EQ(p()[previousAnswer], 1);
  // The level 1 jumps of 2, 3, 4, 5, 10 and 20 from field 1 lead to exactly these fields.
  EXPECT_EQ(Numbers({3, 4, 5, 6, 11, 21}).count(p()[answer]), 1u) << p()[answer];
  start('a', 1);
  next(true);
  EXPECT_EQ(p()[previousAnswer], 1);
  // Kept in a variable because the next call overwrites the answer slot.
  const int first = p()[answer];
  next(false);
  EXPECT_EQ(p()[previousAnswer], first);
}

TEST_F(Generator, RulesWriteOnlyTheirOwnSlots) {
  // Lists only slots from operand1 to extra2. The answer, the previous answer and the variant are
  // not covered by the loops below, so a game with an empty set here may still write those.
  const std::map<char, Numbers> writes = {
      {'a', {}},
      {'b', {operand2}},
      {'c', {operand1, operand2, sign1, sign2}},
      {'e', {}},
      {'f', {operand1, operand2, sign1, sign2, extra1, extra2}},
      {'h', {operand2}},
      {'i', {operand1, operand2}},
      {'j', {operand1, operand2, operand3, sign1, sign2}},
      {'k', {operand1, operand2, sign1, sign2}},
      {'l', {operand1, operand2, sign1, sign2}},
      {'n', {}},
      {'q', {}},
      {'u', {operand1, operand2}},
      {'v', {operand1, operand2, sign1, sign2}},
      {'w', {operand1, operand2, operand3}},
      {'x', {}},
      {'y', {operand1, operand2, operand3, operand4, sign1, sign2, sign3, extra1}},
      {'z', {operand1, operand2, sign1, sign2}},
  };
  // Letters that share another game's rule are mapped to it, so the table needs one entry per
  // rule. A letter that is neither mapped nor listed makes at() throw.
  auto writesOf = [&](char g) {
    if (g == 'd' || g == 'g') g = 'a';
    if (g == 'm' || g == 'p') g = 'f';
    if (g == 'o' || g == 'r') g = 'j';
    if (g == 't') g = 'q';
    return writes.at(g);
  };
  for (char g : gameLetters) {
    for (int level = 1; level <= 8; ++level) {
      start(g, level);
      for (int i = 0; i < 200; ++i) {
        const Numbers own = writesOf(g);
        // Gives each slot the game must not touch its own value, such as 700 + s, so that an
        // overwrite or a copy between two such slots shows up afterwards.
        for (int s = operand1; s <= extra2; ++s)
          if (!own.count(s)) p()[s] = static_cast<std::int16_t>(700 + s);
        // Game x reads the last answer as the field it walks on from, so it has to lie between 1
        // and 100.
        if (g == 'x') p()[answer] = static_cast<std::int16_t>(1 + i % 100);
        const std::int16_t before = p()[answer];
        next(i % 50 == 0);
        // A last answer of 0 is passed on as 1, both at the first problem and after a problem
        // whose answer was 0.
        EXPECT_EQ(p()[previousAnswer], before == 0 ? 1 : before);
        if (g != 'q' && g != 't') {
          EXPECT_GE(p()[answer], 0) << g << level;
        }
        for (int s = operand1; s <= extra2; ++s)
          if (!own.count(s)) {
            EXPECT_EQ(p()[s], 700 + s) << g << level << " slot " << slotNames[s];
          }
        // Stops at the first bad problem, as the same fault would otherwise be reported for
        // thousands of problems.
        if (HasFailure()) return;
      }
    }
  }
}

TEST_F(Generator, VariantIsACoinWhereTheGameDoesNotSetIt) {
  // At level 3 both variants are open for all these letters; c and k fix it at levels 1 and 2, and
  // i at some others. Games x and y are left out because their variant carries meaning: the
  // direction of the jump and the operand asked.
  for (char g : std::string("abcdefghijklmnopruvwz")) {
    EXPECT_EQ(seen(g, 3, variant), Numbers({1, 2})) << g;
  }
  EXPECT_EQ(seen('q', 1, variant), Numbers({1, 2}));
}

TEST_F(Generator, EveryProblemIsTracedOnceItIsShown) {
  // The constructor switched tracing off, so this test has to connect the harness's trace again.
  h.dev->setTrace(&h.trace);
  start('f', 3);
  ctx().game.wrongStreak = 2;
  generateProblem(ctx());
  EXPECT_EQ(h.count("problem"), 0) << "not before its picture is on the page";
  // A copy taken before extra1 is changed, to compare the event with the values as they were
  // generated.
  const ProblemState made = p();
  p()[extra1] = 99;  // a scene may change the slots: the event tells what the generator made
  traceProblemShown(*h.dev, ctx().problem);
  // The second call must add nothing, since the problem has already been written; exactly one
  // event is expected below.
  traceProblemShown(*h.dev, ctx().problem);
  const auto events = h.traceEvents();
  ASSERT_EQ(events.size(), 1u) << h.traceText();
  std::vector<std::string> names;
  for (const auto& [name, value] : events[0].items()) names.push_back(name);
  // Compares the order of the fields as well as their names, so adding, dropping or moving a field
  // fails here.
  EXPECT_EQ(names, (std::vector<std::string>{"event", "t", "game", "level", "rightStreak",
                                              "wrongStreak", "answer", "previousAnswer", "variant",
                                              "operand1", "operand2", "operand3", "operand4",
                                              "sign1", "sign2", "sign3", "extra1", "extra2"}));
  EXPECT_TRUE(testing::isEvent(events[0], "problem",
                               {{"game", 6}, {"level", 3}, {"rightStreak", 0}, {"wrongStreak", 2},
                                {"previousAnswer", 1}}));
  // Slot numbers begin at 1. extra1 is expected with its generated value and not with the 99
  // written over it.
  for (int s = 1; s <= slot::count; ++s)
    EXPECT_EQ(events[0][std::string(slotNames[s])], made[s]) << slotNames[s];
  // A problem shown without a scene of its own is written when the next one is made.
  generateProblem(ctx());
  // The problem traced above is not written again, so the first of these two calls adds no event.
  // The second writes the problem left unshown by the first, which makes two; its own problem is
  // still waiting.
  generateProblem(ctx());
  EXPECT_EQ(h.count("problem"), 2);
}

// ---------------------------------------------------------------- counting and placing

TEST_F(Generator, BlockCountsByLevel) {
  const std::map<int, Numbers> counts = {
      {1, range(4, 13)},           {2, range(11, 20)},          {3, range(20, 55, 5)},
      {4, tensPlus(20, 50, 1, 4)}, {5, tensPlus(20, 50, 6, 9)}, {6, range(60, 95, 5)},
      {7, tensPlus(60, 90, 1, 4)}, {8, tensPlus(60, 90, 6, 9)},
  };
  // These three letters share one set of counts. Level 4, for example, allows 21-24, 31-34, 41-44
  // and 51-54, and all sixteen must turn up.
  for (char g : {'a', 'd', 'g'})
    for (const auto& [level, expected] : counts)
      EXPECT_EQ(show(seen(g, level, answer)), show(expected)) << g << level;
}

TEST_F(Generator, HundredFieldNumbersByLevel) {
  // At levels 1 to 3 the number just after a full ten is left out while the full ten itself is
  // allowed: level 1 asks 20 and 22 but not 21.
  const std::map<int, Numbers> numbers = {
      {1, tensPlus(10, 20, 2, 10)}, {2, tensPlus(20, 50, 2, 10)},
      {3, tensPlus(30, 90, 2, 10)}, {4, range(1, 30)},
      {5, range(20, 60)},           {6, range(40, 100)},
      {7, range(20, 60)},           {8, range(40, 100)},
  };
  for (const auto& [level, expected] : numbers)
    EXPECT_EQ(show(seen('e', level, answer)), show(expected)) << level;
}

TEST_F(Generator, NumberLinesNeverAskTheMarkerOrALabel) {
  // Entry 0 is a filler, so that the level can be used directly as the index.
  const int bSteps[] = {0, 2, 5, 10, 2, 5, 10, 5, 10};
  const int hSteps[] = {0, 3, 3, 5, 5, 5, 10, 10, 10};
  for (int level = 1; level <= 8; ++level) {
    // The division drops the remainder, so b begins at 10 for levels 1-3, at 40 for levels 4-6 and
    // at 70 above. h moves on by 30 with each level, from 10 up to 220.
    const int bBase = ((level - 1) / 3) * 30 + 10, hBase = (level - 1) * 30 + 10;
    for (const auto& [game, lineStep, lineBase, nearest] :
         {std::tuple{'b', bSteps[level], bBase, 0}, std::tuple{'h', hSteps[level], hBase, 5}}) {
      const char g = game;
      // Plain copies, because C++17 does not let a lambda capture structured bindings.
      const int step = lineStep, base = lineBase, near = nearest;
      Numbers expected;
      // Labels stand at the multiples of the step, wherever the line begins. At level 1 of b the
      // step is 2 from 10 to 40, which leaves the odd numbers 11 to 39.
      for (int v = base; v <= base + 30; ++v)
        if (v % step != 0) expected.insert(v);
      const Numbers asked =
          seen(g, level, answer, [&](const ProblemState& before, const ProblemState& q) {
            EXPECT_EQ(q[operand2], step);
            EXPECT_EQ(q[operand1], before[operand1])
                << "the game moves the marker, not the generator";
            // Strictly greater: with 0 the number must merely differ from the marker, and with 5
            // it must lie at least 6 away.
            EXPECT_GT(std::abs(q[answer] - before[operand1]), near);
          });
      EXPECT_EQ(show(asked), show(expected)) << g << level;
    }
  }
}

TEST_F(Generator, EstimatesOnTheLineAreMultiplesOfFiveAtOddLevelsOnly) {
  // The numbers strictly between the multiples of five, from 6-9 up to 96-99. 1 to 4 are not among
  // them, as the first multiple taken is 5.
  Numbers others;
  for (int v : range(5, 95, 5))
    for (int u = 1; u <= 4; ++u) others.insert(v + u);
  for (int level = 1; level <= 8; ++level)
    EXPECT_EQ(show(seen('n', level, answer)), show(level % 2 ? range(5, 95, 5) : others)) << level;
}

// ---------------------------------------------------------------- splitting

TEST_F(Generator, SplitsAddUpToTheWhole) {
  // smallestPart is the lowest value seen in either part, shown or asked. It must actually occur:
  // at level 7 of c the wholes begin at 13 and a part is at most 9, so the lowest is 13 - 9 = 4.
  struct Case {
    char game;
    int level;
    Numbers wholes;
    int smallestPart;
  };
  const Case cases[] = {
      {'c', 1, range(4, 7), 0},    {'c', 2, range(6, 9), 0},   {'c', 3, {10}, 1},
      {'c', 4, {11}, 2},           {'c', 5, {12}, 2},          {'c', 6, range(11, 14), 2},
      {'c', 7, range(13, 16), 4},  {'c', 8, range(15, 18), 6}, {'k', 1, range(5, 9), 1},
      {'k', 2, {10}, 1},           {'k', 3, {20}, 2},          {'k', 4, range(15, 19), 1},
      {'k', 5, range(25, 29), 11}, {'k', 6, range(11, 18), 2}, {'k', 7, range(21, 28), 2},
      {'k', 8, range(31, 38), 12},
  };
  for (const Case& c : cases) {
    Numbers parts, variants;
    const Numbers wholes =
        seen(c.game, c.level, operand1, [&](const ProblemState&, const ProblemState& q) {
          EXPECT_EQ(q[answer] + q[operand2], q[operand1]);
          EXPECT_EQ(q[sign1], symbol::equals);
          EXPECT_EQ(q[sign2], symbol::plus);
          // Both parts go into one set, as either of them can be the smaller one.
          parts.insert(q[answer]);
          parts.insert(q[operand2]);
          variants.insert(q[variant]);
          // Splitting a number above ten into two that are each below ten crosses the ten.
          if (c.game == 'c' && c.level >= 6) {
            EXPECT_TRUE(q[answer] < 10 && q[operand2] < 10);
          }
        });
    EXPECT_EQ(show(wholes), show(c.wholes)) << c.game << c.level;
    EXPECT_EQ(*parts.begin(), c.smallestPart) << c.game << c.level;
    // At levels 1 and 2 the variant equals the level; above that either value may come.
    EXPECT_EQ(variants, c.level <= 2 ? Numbers{c.level} : Numbers({1, 2})) << c.game << c.level;
  }
}

// The table test merges both parts into one set, so it would pass if zero came on one side only.
// The two flags demand it on both.
TEST_F(Generator, TemplateAtLevelOneAsksOrShowsZero) {
  bool asksZero = false, showsZero = false;
  play('c', 1, [&](const ProblemState&, const ProblemState& q) {
    asksZero |= q[answer] == 0;
    showsZero |= q[operand2] == 0;
  });
  EXPECT_TRUE(asksZero);
  EXPECT_TRUE(showsZero);
}

TEST_F(Generator, CarSplitsByLevel) {
  for (int level = 1; level <= 8; ++level) {
    int doublings = 0, count = 0;
    play('v', level, [&](const ProblemState&, const ProblemState& q) {
      ++count;
      EXPECT_EQ(q[sign1], symbol::equals);
      EXPECT_EQ(q[sign2], symbol::plus);
      // operand1 = operand2 + answer; the part that was split off is asked with variant 2.
      const int whole = q[operand1];
      const int part = q[variant] == 2 ? q[answer] : q[operand2];
      const int rest = whole - part;
      EXPECT_EQ(q[operand2] + q[answer], whole);
      const int tens = whole / 10 * 10, units = whole % 10;
      // A doubling splits a number into two equal parts, with a range that moves up with the
      // level: 11 to 15 at level 4, 15 to 19 at level 8.
      const bool doubled =
          level > 3 && whole == 2 * part && part >= level + 7 && part <= level + 11;
      doublings += doubled;
      // Doublings need not follow the level's digit rule or the lower limit of 30: at level 4, 14
      // + 14 makes only 28.
      if (doubled) return;
      const bool tensOnly = units == 0;
      bool ok = false;
      // Each case states how the digits may be split. With a whole of 47, level 2 splits off the
      // 7, level 4 a part such as 17 that leaves full tens, and level 6 a ten with some of the
      // units, 11 to 15.
      switch (level) {
        case 1: ok = tensOnly && part % 10 == 0 && part >= 10 && rest >= 20; break;
        case 2: ok = units >= 3 && part == units; break;
        case 3: ok = tensOnly && part >= 3 && part <= 9; break;
        case 4: ok = units >= 3 && part % 10 == units && part > 10 && rest >= 20; break;
        case 5: ok = tensOnly && part % 10 == 5 && part > 10 && rest >= 15; break;
        case 6: ok = units >= 3 && part >= 11 && part <= 10 + units - 2; break;
        case 7:
          ok = units >= 3 && part % 10 >= 1 && part % 10 <= units - 2 && part > 10 && rest >= 22;
          break;
        case 8:
          // The rest must end in 5 and the part supplies the other units: 47 can be 12 + 35, 22 +
          // 25 or 32 + 15.
          ok = units >= 3 && rest % 10 == 5 && rest >= 15 && (part - units - 5) % 10 == 0;
          break;
      }
      EXPECT_TRUE(ok) << "whole " << whole << " part " << part << " tens " << tens;
      EXPECT_TRUE(whole >= 30 && whole <= 99) << whole;
    });
    if (level <= 3) {
      EXPECT_EQ(doublings, 0) << level;
    } else {
      // A wide band, since the share is random. At level 5 the split of 30 into 15 and 15 fits the
      // ordinary rule too and is counted as a doubling either way.
      EXPECT_GT(doublings, count / 5) << level;
      EXPECT_LT(doublings, count / 2) << level;
    }
  }
}

// ---------------------------------------------------------------- adding and taking away

TEST_F(Generator, SumsCarryOnlyAtTheUpperLevels) {
  for (char g : {'f', 'm', 'p'}) {
    for (int level = 1; level <= 8; ++level) {
      Numbers signs, firsts, tensSums;
      play(g, level, [&](const ProblemState&, const ProblemState& q) {
        EXPECT_EQ(q[sign2], symbol::equals);
        signs.insert(q[sign1]);
        const bool adding = q[sign1] == symbol::plus;
        // Taking away is turned back into its sum so that one set of checks serves both: 13 - 5 =
        // 8 is read as 8 + 5 = 13.
        const int x = adding ? q[operand1] : q[answer];
        const int y = q[operand2];
        const int total = adding ? q[answer] : q[operand1];
        EXPECT_EQ(x + y, total);
        EXPECT_TRUE(x > 0 && y > 0);
        // Units: five to ten without carrying at levels 1-4, eleven to eighteen with it above.
        const int units = x % 10 + y % 10;
        EXPECT_TRUE(level <= 4 ? units >= 5 && units <= 10 : units >= 11 && units <= 18) << units;
        const int big = std::max(x, y), small = std::min(x, y);
        const int bigTens = big / 10, smallTens = small / 10;
        tensSums.insert(bigTens + smallTens);
        // Levels 1 and 5, 2 and 6, and so on share the same limits on the tens; they differ only
        // in whether the units carry.
        switch (level % 4) {
          case 1: EXPECT_EQ(bigTens + smallTens, 0); break;
          case 2: EXPECT_TRUE(bigTens == 1 && smallTens <= 1); break;
          case 3:
            EXPECT_TRUE(bigTens >= 3 && bigTens <= 8 && smallTens <= 1);
            // With a ten beside it the tens would add up to 9, above the 8 allowed in tensSums
            // below.
            if (big >= 80) {
              EXPECT_EQ(smallTens, 0) << "no ten added beside 80 or more";
            }
            break;
          case 0:
            EXPECT_TRUE(smallTens >= 1 && bigTens + smallTens >= 3 && bigTens + smallTens <= 8);
            // Taking away, the part taken has no more tens than what is left.
            if (!adding) {
              EXPECT_GE(q[answer] / 10, q[operand2] / 10);
            }
            break;
        }
        EXPECT_EQ(q[extra1], std::max(q[operand1], q[operand2]));
        EXPECT_EQ(q[extra2], std::min(q[operand1], q[operand2]));
        // Records whether the larger addend stands first or second; equal addends count as first.
        if (adding) firsts.insert(q[operand1] == big ? 1 : 2);
      });
      const Numbers expectedSigns = g == 'f'   ? Numbers{symbol::plus}
                                    : g == 'm' ? Numbers{symbol::minus}
                                               : Numbers{symbol::plus, symbol::minus};
      EXPECT_EQ(signs, expectedSigns) << g << level;
      if (g != 'm') {
        EXPECT_EQ(firsts, Numbers({1, 2})) << "order of the addends";
      }
      // Levels that are 3 or 0 modulo 4 reach the same sums of tens by different splits: one with
      // at most a single ten added, the other with at least one ten on both sides.
      const Numbers tens = level % 4 == 1   ? Numbers{0}
                           : level % 4 == 2 ? Numbers{1, 2}
                                            : range(3, 8);
      EXPECT_EQ(tensSums, tens) << g << level;
    }
  }
}

TEST_F(Generator, CarLoadsAndUnloads) {
  for (int level = 1; level <= 8; ++level) {
    Numbers variants, fulls;
    bool someUnitsMoved = false;
    play('i', level, [&](const ProblemState&, const ProblemState& q) {
      variants.insert(q[variant]);
      const bool loading = q[variant] == 1;
      // Loading: operand1 + operand2 = answer; unloading: operand1 - operand2 = answer.
      const int full = loading ? q[answer] : q[operand1];
      const int rest = loading ? q[operand1] : q[answer];
      EXPECT_EQ(rest + q[operand2], full);
      EXPECT_GE(rest, 0);
      fulls.insert(full);
      const int units = full % 10, tens = full / 10;
      const int moved = q[operand2];
      EXPECT_TRUE(units >= 4 && units <= 9) << full;
      if (level <= 3) {
        // Moves either one ten or all the units: from 44 that is 10 or 4.
        EXPECT_TRUE(moved == 10 || moved == units) << moved;
      } else if (level <= 6) {
        // Moves either one ten with units or full tens only: with 57 that is 11 to 17, or 10 to 50
        // in tens.
        EXPECT_TRUE((moved > 10 && moved - 10 <= units) ||
                    (moved % 10 == 0 && moved >= 10 && moved / 10 <= tens))
            << moved;
        // The check above would also pass if all the units moved every time. This notes a case
        // with fewer, such as 13 out of 57.
        if (moved > 10 && moved < 20) someUnitsMoved |= moved - 10 < units;
      } else {
        // Neither digit of the moved number exceeds that of the full load, so no ten has to be
        // broken: 23 out of 57 is allowed, 28 is not.
        EXPECT_TRUE(moved % 10 >= 1 && moved % 10 <= units && moved / 10 >= 1 && moved / 10 <= tens)
            << moved;
      }
    });
    EXPECT_EQ(variants, level == 2 || level == 5 ? Numbers{2}
                        : level % 3 == 1         ? Numbers{1}
                                                 : Numbers({1, 2}))
        << level;
    EXPECT_EQ(show(fulls), show(level <= 3 ? tensPlus(10, 40, 4, 9) : tensPlus(50, 80, 4, 9)))
        << level;
    if (level >= 4 && level <= 6) {
      EXPECT_TRUE(someUnitsMoved) << "a ten and some of the units";
    }
  }
}

TEST_F(Generator, ThreeInTheLiftKeepTwoRidersAndMakeAHundred) {
  for (int level = 1; level <= 8; ++level) {
    const bool hundred = level == 4 || level == 5 || level == 6 || level == 8;
    Numbers newUnits, partners;
    play('w', level, [&](const ProblemState& before, const ProblemState& q) {
      // The riders shift by one place: the last new one becomes operand2, the one before it
      // operand3, and only operand1 is new. The checks below therefore judge operand1 against the
      // two carried over.
      EXPECT_EQ(q[operand2], before[operand1]);
      EXPECT_EQ(q[operand3], before[operand2]);
      EXPECT_EQ(q[answer], q[operand1] + q[operand2] + q[operand3]);
      const int t1 = q[operand1] / 10, t2 = q[operand2] / 10, t3 = q[operand3] / 10;
      const int u = q[operand1] % 10;
      newUnits.insert(u);
      if (hundred) {
        EXPECT_TRUE(t1 + t2 == 10 || t1 + t3 == 10 || t2 + t3 == 10);
        // When the two who stay already make ten tens, the new rider is free within 30 to 99;
        // otherwise it has to complete the hundred with one of them.
        if (t2 + t3 == 10) {
          EXPECT_TRUE(t1 >= 3 && t1 <= 9);
        } else if (t2 != t3) {
          // Counted only when the two who stay have different tens, as otherwise it could not be
          // told which of them was completed. With tens 7, 3 and 5 it was operand2.
          partners.insert(t1 + t2 == 10 ? operand2 : operand3);
        }
      } else {
        EXPECT_TRUE(t1 >= 1 && t1 <= 4) << t1;
      }
      // These decide whether the new rider may bring units. At levels 2 and 5 both others must be
      // full tens, so at most one of three has units. At 3 and 6 one full ten is enough, and two
      // riders with up to 5 units reach at most 10. At 7 and 8 units of 5 to 8 make two such
      // riders reach 10 to 16.
      const bool bothTens = q[operand2] % 10 == 0 && q[operand3] % 10 == 0;
      const bool oneTens = q[operand2] % 10 == 0 || q[operand3] % 10 == 0;
      switch (level) {
        case 1:
        case 4: EXPECT_EQ(u, 0); break;
        case 2:
        case 5: EXPECT_TRUE(bothTens ? u >= 2 && u <= 9 : u == 0) << u; break;
        case 3:
        case 6: EXPECT_TRUE(oneTens ? u >= 2 && u <= 5 : u == 0) << u; break;
        default: EXPECT_TRUE(oneTens ? u >= 5 && u <= 8 : u == 0) << u; break;
      }
    });
    // Levels 1 and 4 bring full tens only, so one value will do; at the others the units must
    // vary.
    EXPECT_GT(newUnits.size(), level == 1 || level == 4 ? 0u : 1u) << level;
    if (hundred) {
      EXPECT_EQ(partners, Numbers({operand2, operand3})) << "either rider, by chance";
    }
  }
}

// ---------------------------------------------------------------- times and sharing

TEST_F(Generator, TablesByLevel) {
  // Keyed by the odd level of each pair, since two neighbouring levels share their tables and
  // differ in the other factor.
  const std::map<int, Numbers> tables = {
      {1, {2, 5, 10}}, {3, {3, 4, 5}}, {5, {4, 6, 9}}, {7, {7, 8, 9}}};
  for (char g : {'j', 'o', 'r'}) {
    for (int level = 1; level <= 8; ++level) {
      Numbers factors;
      const Numbers used =
          seen(g, level, operand2, [&](const ProblemState& before, const ProblemState& q) {
            // The other factor of the problem before is kept in operand3, for all three games.
            EXPECT_EQ(q[operand3], before[operand1]);
            EXPECT_EQ(q[sign2], symbol::equals);
            if (g == 'r') {
              // product : table = answer
              EXPECT_EQ(q[sign1], symbol::dividedBy);
              EXPECT_EQ(q[operand1], q[operand2] * q[answer]);
              // Sharing asks the factor that the other two games show: in 42 : 7 = 6 it is the
              // answer, in 6 x 7 it is operand1.
              factors.insert(q[answer]);
            } else {
              EXPECT_EQ(q[sign1], symbol::times);
              EXPECT_EQ(q[answer], q[operand2] * q[operand1]);
              factors.insert(q[operand1]);
            }
          });
      // Maps an even level to the odd one below it: level 2 gives 2 - 1 = 1, while level 3 stays
      // 3.
      EXPECT_EQ(used, tables.at(level - (level + 1) % 2)) << g << level;
      EXPECT_EQ(factors, level % 2 ? range(2, 5) : range(6, 9)) << g << level;
    }
  }
}

TEST_F(Generator, HeartsStayWithinTheLimitsAndNeverRepeat) {
  const std::pair<int, int> limits[] = {{0, 0},   {3, 12},  {8, 16},  {14, 21}, {19, 28},
                                        {25, 36}, {30, 45}, {40, 55}, {45, 100}};
  for (int level = 1; level <= 8; ++level) {
    // The lower limit is excluded and the upper one included: level 1 allows 4, 6, 8, 9, 10 and
    // 12. At level 8 the largest product, 81, stays below the upper limit.
    const auto [low, high] = limits[level];
    Numbers products;
    for (int a = 2; a <= 9; ++a)
      for (int b = 2; b <= 9; ++b)
        if (a * b > low && a * b <= high) products.insert(a * b);
    const Numbers asked =
        seen('u', level, answer, [&](const ProblemState& before, const ProblemState& q) {
          EXPECT_EQ(q[answer], q[operand1] * q[operand2]);
          // The answers must differ, not just the factors: 3 x 4 may not follow 2 x 6, as both
          // make 12.
          EXPECT_NE(q[answer], before[answer]);
          EXPECT_TRUE(q[operand1] >= 2 && q[operand1] <= 9 && q[operand2] >= 2 && q[operand2] <= 9);
        });
    EXPECT_EQ(show(asked), show(products)) << level;
  }
}

TEST_F(Generator, SuperFastGames) {
  // The lowest and highest level are held to the same expectations, as these two games do not get
  // harder with the level.
  for (int level : {1, 8}) {
    Numbers totals, signs;
    play('l', level, [&](const ProblemState&, const ProblemState& q) {
      EXPECT_EQ(q[sign2], symbol::equals);
      signs.insert(q[sign1]);
      if (q[variant] == 2) {
        EXPECT_EQ(q[sign1], symbol::minus);
        EXPECT_EQ(q[operand1] - q[operand2], q[answer]);
        // The limit of 10 to 20 applies to the largest number: the one taken from here, the result
        // when adding.
        totals.insert(q[operand1]);
      } else {
        EXPECT_EQ(q[sign1], symbol::plus);
        EXPECT_EQ(q[operand1] + q[operand2], q[answer]);
        totals.insert(q[answer]);
      }
      EXPECT_GE(q[operand2], 1);
      EXPECT_GE(q[answer], 0);
    });
    EXPECT_EQ(totals, range(10, 20));
    EXPECT_EQ(signs, Numbers({symbol::plus, symbol::minus}));
    // 1 and 2 are not among the factors, while 0 is.
    const Numbers factors = unite({0}, range(3, 10));
    Numbers second;
    const Numbers first =
        seen('z', level, operand1, [&](const ProblemState&, const ProblemState& q) {
          second.insert(q[operand2]);
          EXPECT_EQ(q[answer], q[operand1] * q[operand2]);
          EXPECT_EQ(q[sign1], symbol::times);
          EXPECT_EQ(q[sign2], symbol::equals);
        });
    EXPECT_EQ(first, factors);
    EXPECT_EQ(second, factors);
  }
}

// ---------------------------------------------------------------- double sum

TEST_F(Generator, DoubleSumAsksTheOperandOfItsLevel) {
  using Form = std::tuple<int, int, int>;  // sign1, sign3, variant
  // Short names keep the table below readable. Each form gives the sign of the left sum, the sign
  // of the right sum and the variant that tells which operand is asked.
  const int P = symbol::plus, M = symbol::minus;
  const std::map<int, std::set<Form>> forms = {
      {1, {{P, P, 8}}},
      {2, {{P, P, 4}, {P, P, 8}}},
      {3, {{P, P, 2}, {P, P, 6}}},
      {4, {{M, P, 6}, {M, P, 8}, {P, M, 2}, {P, M, 4}}},
      {5, {{M, P, 4}, {P, M, 8}}},
      {6, {{M, M, 4}, {M, M, 8}}},
      {7, {{M, P, 4}, {M, P, 6}, {P, M, 2}, {P, M, 8}}},
      {8, {{M, M, 2}, {M, M, 6}, {M, P, 2}, {M, P, 6}, {P, M, 2}, {P, M, 6}}},
  };
  for (const auto& [level, expected] : forms) {
    std::set<Form> got;
    Numbers totals;
    int secondAsked = 0, count = 0;
    play('y', level, [&](const ProblemState&, const ProblemState& q) {
      got.insert({q[sign1], q[sign3], q[variant]});
      const int total = q[extra1];
      totals.insert(total);
      EXPECT_EQ(q[sign2], symbol::equals);
      auto value = [](int a, int sign, int b) { return sign == symbol::plus ? a + b : a - b; };
      // Both sides of the equation must come to the same total, which the generator leaves in
      // extra1.
      EXPECT_EQ(value(q[operand1], q[sign1], q[operand2]), total);
      EXPECT_EQ(value(q[operand3], q[sign3], q[operand4]), total);
      EXPECT_TRUE(q[operand1] < 26 && q[operand3] < 26);
      EXPECT_TRUE(std::min({q[operand1], q[operand2], q[operand3], q[operand4]}) >= 0);
      // The splits: the first operand of a sum that adds, the subtrahend of one that takes away.
      const int x = q[sign1] == symbol::plus ? q[operand1] : q[operand2];
      const int y = q[sign3] == symbol::plus ? q[operand3] : q[operand4];
      // Together these two keep the right side from repeating the left one: when 12 is split as 5
      // + 7, the second split may be neither 5 nor 7.
      EXPECT_NE(y, x);
      EXPECT_NE(total - x, y);
      // Variants 2, 4, 6 and 8 give slots 4, 5, 6 and 7, the four operands in order, so the answer
      // must equal the operand that is asked.
      EXPECT_EQ(q[answer], q[q[variant] / 2 + 3]);
      ++count;
      secondAsked += q[variant] == 4;
    });
    EXPECT_EQ(got, expected) << level;
    // The upper levels use a window of five totals that moves with the level: 6 to 10 at level 4,
    // 10 to 14 at level 8.
    EXPECT_EQ(totals, level <= 3 ? range(10, 20) : range(level + 2, level + 6)) << level;
    if (level == 2) {
      // At level 2 the second operand is asked two times out of three: about 1,333 of 2,000
      // problems, give or take 100.
      EXPECT_NEAR(secondAsked, count * 2 / 3, count / 20);
    }
  }
}

// ---------------------------------------------------------------- the monkey's walk

TEST_F(Generator, MonkeyWalksWithinTheFieldByTheJumpsOfItsLevel) {
  const std::map<int, Numbers> jumps = {
      {1, {2, 3, 4, 5, 10, 20}},
      {2, {5, 6, 7, 8, 9, 10, 20}},
      {3, {12, 13, 14, 15, 20, 30}},
      {4, {15, 16, 17, 18, 19, 20, 30}},
      {5, range(1, 9)},
      {6, range(11, 19)},
      {7, unite(unite(range(11, 19), range(21, 29)), range(31, 39))},
      {8, range(48, 97)},
  };
  for (const auto& [level, expected] : jumps) {
    start('x', level);
    Numbers got;
    // Tries each field as a start, 60 times, because the rules depend on the units digit and on
    // how near the edges are.
    for (int from = 1; from <= 100; ++from) {
      const int c = from % 10;
      for (int trial = 0; trial < 60; ++trial) {
        // Puts the monkey on the field under test: the generator takes the last answer as the
        // place to jump from.
        p()[answer] = static_cast<std::int16_t>(from);
        next(trial == 0);
        const int to = p()[answer];
        const bool up = to > from;
        const int jump = std::abs(to - from);
        got.insert(jump);
        ASSERT_TRUE(to >= 1 && to <= 100) << level << ": " << from << " to " << to;
        ASSERT_EQ(p()[variant], up ? 1 : 2) << level << ": " << from << " to " << to;
        // The other way round only where the usual way would leave the field.
        const bool turned = up ? from - jump < 1 : from + jump > 100;
        if (level <= 4) {
          // Adding from units 0-4, taking away from 5-9: never across a ten.
          if (!turned) {
            ASSERT_EQ(up, c < 5) << level << ": " << from << " to " << to;
            if (up) {
              // Landing exactly on the next ten is allowed, going past it is not: 34 + 6 = 40
              // passes.
              ASSERT_LE(c + jump % 10, 10) << from << " to " << to;
            } else
              ASSERT_GE(c, jump % 10) << from << " to " << to;
          }
        } else if (level <= 7) {
          // From units 9 no units jump can cross a ten downwards, since that needs more than 9
          // units, so the only way is up.
          if (c == 9 && !turned) {
            ASSERT_TRUE(up) << from << " to " << to;
          }
          // Units 0 and 1 are left out because even 1 + 9 only reaches the ten and does not cross
          // it.
          if (c >= 2 && !turned) {
            // Always across a ten.
            if (up) {
              ASSERT_GE(c + jump % 10, 11) << from << " to " << to;
            } else
              ASSERT_LT(c, jump % 10) << from << " to " << to;
          }
          if (c <= 1 && up && !turned && from > 1) {
            ASSERT_GE(jump % 10, 5) << "the jump of 10 became 5-9: " << from << " to " << to;
          }
        } else {
          ASSERT_EQ(up, from < 50) << from << " to " << to;
          ASSERT_GE(jump, 48);
          // The smallest jump of 48 from the middle leads to field 2, the only target accepted
          // here.
          if (from == 50) {
            ASSERT_EQ(to, 2);
          }
        }
      }
    }
    // Jumps near 97 are possible from very few fields, so 60 tries each may miss some. Level 8 is
    // therefore checked as a subset; std::includes needs sorted input, which sets provide.
    if (level == 8) {
      // The longest jumps come only from the very ends of the field.
      EXPECT_TRUE(std::includes(expected.begin(), expected.end(), got.begin(), got.end()));
      // Guards against too narrow a spread, which the subset check alone would accept.
      EXPECT_TRUE(got.count(48) && got.count(90));
    } else {
      EXPECT_EQ(show(got), show(expected)) << level;
    }
  }
}

TEST_F(Generator, MonkeyWalkCarriesOnFromTheLastAnswer) {
  // The test above sets the starting field by hand; here each jump begins where the last one
  // ended, so the walk itself must stay within 1 to 100 over whole series.
  for (int level = 1; level <= 8; ++level)
    play('x', level, [&](const ProblemState& before, const ProblemState& q) {
      EXPECT_EQ(q[previousAnswer], before[answer] == 0 ? 1 : before[answer]);
      EXPECT_TRUE(q[answer] >= 1 && q[answer] <= 100);
    });
}

}  // namespace
}  // namespace tov
