// Flash splitting (game k): whole games played by a child who types each part as planned, with
// the flashes, the misses and the time limit read from the trace and the screen.
#include "games/flash_split.h"

#include <gtest/gtest.h>

#include <cmath>

#include "play/runner.h"
#include "support/child.h"

namespace tov {
namespace {

using testing::Event;
using testing::isEvent;

double seconds(const Event& e) { return e["t"].get<double>() - 32400; }  // the game began at 9:00

// A child who answers entry by entry as the plan says: R the part asked, W a wrong number of as
// many digits, S the stop key, "@N" waits until the game has run N seconds. Blanks only make
// the plan readable. When the plan is used up the child waits for the end of the game.
struct SplitChild {
  SplitChild(int level, std::string plan) : g(games::k, level), plan(std::move(plan)) {
    g.backend.steer = [this](device::Device& d) { return steer(d); };
  }

  bool steer(device::Device& d) {
    for (const auto& events = g.backend.events; seen < events.size(); ++seen) {
      const Event& e = events[seen];
      if (isEvent(e, "problem")) {
        asking = entryDue = true;
      } else if (isEvent(e, "judged")) {
        // The next entry follows unless the second part was settled.
        entryDue = !(e["part"] == 2 && (e["right"] == true || e["attempt"] == 2));
        asking = entryDue;
      } else if (isEvent(e, "banner")) {
        asking = false;
      }
    }
    if (!asking || g.ctx.play.problem[slot::answer] == 0) {
      d.keys().pushChar('x');
      return true;
    }
    if (typing.empty() && entryDue) typing = nextAnswer();
    if (!typing.empty()) {
      d.keys().pushChar(static_cast<std::uint8_t>(typing.front()));
      typing.erase(0, 1);
    }
    return true;
  }

  std::string nextAnswer() {
    plan.erase(0, plan.find_first_not_of(' '));
    if (plan.empty()) return {};
    if (plan[0] == '@') {
      std::size_t used = 0;
      if (g.backend.elapsed() < std::stod(plan.substr(1), &used)) return {};
      plan.erase(0, used + 1);
      return nextAnswer();
    }
    const char step = plan[0];
    plan.erase(0, 1);
    entryDue = false;
    const int part = g.ctx.play.problem[slot::answer];
    const std::string digits = std::to_string(part);
    if (step == 'S') return "S";
    if (step == 'R') return digits;
    return std::to_string((part + 1) % static_cast<int>(std::pow(10, digits.size())));
  }

  // The flashes of the game by problem, "1:2 1:3  1:2 2:3": part and seconds.
  std::string flashes() const {
    std::string list, gap;
    for (const Event& e : g.backend.events) {
      if (isEvent(e, "problem") && !list.empty()) gap = "  ";
      if (!isEvent(e, "flash")) continue;
      list += (list.empty() ? "" : gap.empty() ? " " : gap) + e["part"].dump() + ":" +
              e["seconds"].dump();
      gap.clear();
    }
    return list;
  }

  // The judgements that settled a problem, as "right/wrong streaks score": "0/1 0".
  std::vector<std::string> settled() const {
    std::vector<std::string> list;
    for (const Event& e : g.backend.events) {
      if (!isEvent(e, "judged", {{"part", 2}})) continue;
      if (e["right"] == false && e["attempt"] != 2) continue;
      list.push_back(e["rightStreak"].dump() + "/" + e["wrongStreak"].dump() + " " +
                     e["score"].dump());
    }
    return list;
  }

  void play() {
    runGame(g.ctx.play, g.ctx.data, kNoPupil);
    EXPECT_TRUE(g.messages.str().empty()) << g.messages.str();
  }

  testing::ChildGame g;
  std::string plan;
  std::string typing;
  std::size_t seen = 0;
  bool asking = false, entryDue = false;
};

TEST(FlashSplitGame, BothPartsRightAtOnceCountAndFiveRaiseTheLevel) {
  for (int level : {1, 5, 8}) {
    SCOPED_TRACE("level " + std::to_string(level));
    SplitChild child(level, "RR RR RR RR RR");
    child.play();
    EXPECT_EQ(child.settled(), (std::vector<std::string>{"1/0 1", "2/0 2", "3/0 3", "4/0 4", "5/0 5"}));
    // Only the first part is flashed; the sixth flash is of the problem the child leaves.
    EXPECT_EQ(child.flashes(), "1:2  1:2  1:2  1:2  1:2  1:2");
    EXPECT_EQ(child.g.count("reward"), 1);
    EXPECT_EQ(child.g.count("level"), level < 8 ? 1 : 0);
    // The mice flashed are the first part; the second is what the whole leaves.
    int whole = 0, first = 0;
    for (const Event& e : child.g.backend.events) {
      if (isEvent(e, "problem")) whole = e["operand1"];
      if (isEvent(e, "flash")) first = e["count"];
      if (!isEvent(e, "judged")) continue;
      EXPECT_EQ(e["given"], e["part"] == 1 ? first : whole - first);
    }
    EXPECT_EQ(child.g.count("banner", {{"mode", 10}}), 1) << "then the child waits for the end";
  }
}

TEST(FlashSplitGame, OneMissOnEitherPartMakesTheProblemWrongOnce) {
  // A miss on the first part, on the second, on both; then both right.
  SplitChild child(4, "WRR  RWR  WRWR  RR");
  child.play();
  EXPECT_EQ(child.settled(), (std::vector<std::string>{"0/1 0", "0/2 0", "0/3 0", "1/0 1"}));
  // A wrong try flashes the part again, a second longer; the second part only after a miss.
  EXPECT_EQ(child.flashes(), "1:2 1:3  1:2 2:3  1:2 1:3 2:3  1:2  1:2");
}

TEST(FlashSplitGame, AfterThreeWrongTriesThePartIsShownAndCountsAsAnswered) {
  SplitChild child(2, "WWW R  R WWW  RR");
  child.play();
  EXPECT_EQ(child.flashes(), "1:2 1:3 1:4  1:2 2:3 2:4  1:2  1:2");
  EXPECT_EQ(child.settled(), (std::vector<std::string>{"0/1 0", "0/2 0", "1/0 1"}));
  // Between the last wrong try and the second part the part was shown for two seconds.
  double lastWrong = 0, next = 0;
  for (const Event& e : child.g.backend.events) {
    if (!isEvent(e, "judged")) continue;
    if (e["attempt"] == 2 && lastWrong == 0) {
      lastWrong = seconds(e);
    } else if (lastWrong > 0 && next == 0) {
      next = seconds(e);
    }
  }
  EXPECT_GE(next - lastWrong, 2);
}

TEST(FlashSplitGame, TheTimeIsLookedAtOnlyAfterAnEntry) {
  // Wrong at 297 seconds: the longer flash that follows runs past 300 to its end, and the game
  // ends at the next entry without waiting for it.
  SplitChild child(1, "RR @297 W");
  child.play();
  EXPECT_EQ(child.flashes(), "1:2  1:2 1:3");
  double flashAt = 0;
  for (const Event& e : child.g.backend.events)
    if (isEvent(e, "flash")) flashAt = seconds(e);
  EXPECT_GT(flashAt + 3, 300);
  // The entry after the flash gave up at once.
  EXPECT_EQ(child.g.ctx.play.game.elapsedSeconds, 301);
  EXPECT_EQ(child.g.count("judged"), 3);
  EXPECT_EQ(child.g.count("banner", {{"mode", 10}}), 1);
}

TEST(FlashSplitGame, SStopsTheGameInEitherPart) {
  for (const char* plan : {"S", "R S", "WRWS"}) {
    SplitChild child(3, plan);
    child.play();
    EXPECT_EQ(child.g.count("banner", {{"mode", 11}}), 1) << plan;
    EXPECT_EQ(child.g.ctx.play.game.gameScore, 0) << plan;
  }
}

}  // namespace
}  // namespace tov
