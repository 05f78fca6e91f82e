// The clock game: the time in words, the times of each level, the steps of the hands, the face
// and its digital panel, and whole games played by a child who turns the hands.
#include "games/clock.h"

#include <gtest/gtest.h>

#include "device/snapshot.h"
#include "games/arrow_keys.h"
#include "games/problem.h"
#include "play/runner.h"
#include "support/child.h"
#include "support/harness.h"
#include "ui/toolkit.h"

namespace tov {
namespace {

TEST(ClockPhrase, TheTimeInWords) {
  struct Case {
    int hour, minute;
    const char* phrase;
  };
  const Case cases[] = {
      {9, 40, "MAAK    20 voor 10"},        {9, 35, "MAAK    5 over half 10"},
      {9, 25, "MAAK    5 voor half 10"},   {9, 20, "MAAK    20 over 9"},
      {9, 45, "MAAK   kwart voor 10"},     {9, 30, "MAAK   half 10"},
      {3, 55, "MAAK    5 voor 4"},         {3, 15, "MAAK   kwart over 3"},
      {3, 0, "MAAK    3 uur"},             {11, 59, "MAAK    1 voor 12"},
      {0, 1, "MAAK    1 over 0"},          {11, 31, "MAAK    1 over half 12"},
  };
  for (const Case& c : cases) EXPECT_EQ(timePhrase(60 * c.hour + c.minute), c.phrase);
}

TEST(ClockTargets, EachLevelAsksItsKindOfTimeAndNeverTwelve) {
  testing::Harness h;
  GameContext& ctx = h.ctx->play;
  for (int level = 1; level <= 8; ++level) {
    ctx.game.currentLevel = static_cast<std::int16_t>(level);
    ctx.game.rightStreak = ctx.game.wrongStreak = 0;
    for (int i = 0; i < 300; ++i) {
      if (i == 1) ctx.game.rightStreak = 1;
      const int t = chooseClockTarget(ctx);
      const int m = t % 60;
      ASSERT_TRUE(t >= 1 && t <= 719) << t;
      SCOPED_TRACE("level " + std::to_string(level) + " target " + std::to_string(t));
      switch (level) {
        case 1: EXPECT_EQ(m, 0); break;
        case 2: EXPECT_EQ(m, 30); break;
        case 3: EXPECT_TRUE(m == 15 || m == 45); break;
        case 4: EXPECT_TRUE(m == 5 || m == 10 || m == 50 || m == 55); break;
        case 5: EXPECT_TRUE(m == 20 || m == 25 || m == 35 || m == 40); break;
        case 6: EXPECT_TRUE((m >= 1 && m <= 20) || m >= 40); break;
        case 7: EXPECT_TRUE(m >= 20 && m <= 40 && m != 30); break;
        case 8: EXPECT_GE(m, 2); break;
      }
    }
  }
}

TEST(ClockSteps, ElevenPressesFromFiveToSixtyAndNoStepPassesTheTarget) {
  std::vector<int> dials = {5};
  while (dials.back() != 60) dials.push_back(dials.back() + clockStep(60 - dials.back()));
  EXPECT_EQ(dials, (std::vector<int>{5, 18, 31, 38, 45, 48, 51, 54, 57, 58, 59, 60}));
  for (int distance = 1; distance <= 720; ++distance) EXPECT_LE(clockStep(distance), distance);
}

TEST(ClockHands, TurningBackFromTwelveAndFromMidnight) {
  testing::Harness h;
  GameContext& ctx = h.ctx->play;
  auto& s = ctx.screen();
  resetScreen(s, 15, 7);
  drawClockFace(ctx);
  EXPECT_EQ(h.row(10).substr(4, 5), "09:00") << "the hands start at the time of day";
  EXPECT_EQ(h.row(12).substr(1, 10), "'s morgens");
  ctx.problem[clockslot::previousDialMinutes] = ctx.problem[clockslot::dialMinutes];
  ctx.problem[clockslot::dialMinutes] = -1;  // one minute left of twelve o'clock at night
  ctx.problem[clockslot::dayMinutes] = -1;
  drawClockHands(ctx);
  EXPECT_EQ(ctx.problem[clockslot::dialMinutes], 719);
  EXPECT_EQ(ctx.problem[clockslot::dayMinutes], 1439);
  EXPECT_EQ(h.row(10).substr(4, 5), "23:59");
  EXPECT_EQ(h.row(12).substr(1, 10), "'s avonds ");
  // The hands erased at 9:00 and drawn at 11:59: both point up, and the face shows no trace
  // of the old hour hand pointing left.
  auto hand = [&](int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += s.attributeAt(x, y) == 4;
    return n;
  };
  EXPECT_GT(hand(300, 50, 330, 110), 20);
  EXPECT_EQ(hand(250, 120, 300, 145), 0);
}

TEST(ClockHands, TheDiscStaysWholeWhileTheHandsTurn) {
  testing::Harness h;
  GameContext& ctx = h.ctx->play;
  auto& s = ctx.screen();
  resetScreen(s, 15, 7);
  drawClockFace(ctx);
  // The disc around the pixel centre (320, 131) in the colours shown, as the face was drawn
  // with the hands at 9:00.
  auto disc = [&] {
    std::string pixels;
    for (int y = 124; y <= 138; ++y)
      for (int x = 312; x <= 328; ++x) pixels += static_cast<char>(s.palette()[s.attributeAt(x, y)]);
    return pixels;
  };
  const std::string fresh = disc();
  for (int minutes = 540 + 7; minutes <= 540 + 720; minutes += 7) {
    ctx.problem[clockslot::previousDialMinutes] = ctx.problem[clockslot::dialMinutes];
    ctx.problem[clockslot::dialMinutes] = static_cast<std::int16_t>(minutes % 720);
    drawClockHands(ctx);
  }
  ctx.problem[clockslot::previousDialMinutes] = ctx.problem[clockslot::dialMinutes];
  ctx.problem[clockslot::dialMinutes] = 540;
  drawClockHands(ctx);
  EXPECT_EQ(disc(), fresh) << "the old hands took part of the disc with them";
}

// A child who turns the hands the way that reaches the target, after a delay per problem.
struct ClockChild {
  explicit ClockChild(int level, const std::string& start = "2025-09-01 09:00:00")
      : g(games::q, level, start) {
    g.backend.steer = [this](device::Device& d) { return steer(d); };
  }

  bool steer(device::Device& d) {
    for (const auto& events = g.backend.events; eventsSeen < events.size(); ++eventsSeen) {
      const testing::Event& e = events[eventsSeen];
      if (testing::isEvent(e, "problem")) asking = true;
      if (!testing::isEvent(e, "judged")) continue;
      asking = false;
      startedAt = -1;  // solved: the next problem has a delay of its own
      if (!delays.empty()) delays.pop_front();
    }
    // Between the problems a banner, a reward or a menu waits for its key.
    if (!asking || stopped) return false;
    ProblemState& p = g.ctx.play.problem;
    const int dial = p[clockslot::dialMinutes], target = p[clockslot::targetMinutes];
    if (target == 0) return false;  // the game is over: its banner waits for a key
    if (dial == target) return true;  // the hold: wait
    if (startedAt < 0) startedAt = g.backend.elapsed();
    const double delay = delays.empty() ? 0 : delays.front();
    if (g.backend.elapsed() < startedAt + delay) return true;
    if (stopNow) {
      d.keys().pushChar('S');
      stopped = true;
      return true;
    }
    d.keys().pushExtended(target > dial ? device::scan::kRight : device::scan::kLeft);
    return true;
  }

  testing::ChildGame g;
  std::deque<double> delays;  // seconds before the first press of each problem
  double startedAt = -1;
  std::size_t eventsSeen = 0;
  bool asking = false;
  bool stopped = false;
  bool stopNow = false;
};

TEST(ClockGame, FiveQuickTimesRaiseTheLevelAndSlowOnesCountAsWrong) {
  ClockChild child(1);
  // Quick for a whole series, then each problem 20 seconds or more: wrong, yet a point.
  child.delays = {0, 0, 0, 0, 0, 25, 25, 25, 25, 25};
  runGame(child.g.ctx.play, child.g.ctx.data, kNoPupil);
  std::vector<testing::Event> levels;
  for (const testing::Event& e : child.g.backend.events)
    if (testing::isEvent(e, "level")) levels.push_back(e);
  ASSERT_GE(levels.size(), 2u);
  EXPECT_TRUE(testing::isEvent(levels[0], "level", {{"from", 1}, {"to", 2}})) << "up after five quick times";
  EXPECT_TRUE(testing::isEvent(levels[1], "level", {{"from", 2}, {"to", 1}})) << "down after five slow ones";
  EXPECT_EQ(child.g.count("judged", {{"right", false}}), 5);
  EXPECT_EQ(child.g.count("banner", {{"mode", 10}}), 1) << "the game ends after its 300 seconds";
  EXPECT_GE(child.g.ctx.play.game.gameScore, 10) << "slow times still earn a point";
  EXPECT_TRUE(child.g.messages.str().empty()) << child.g.messages.str();
}

TEST(ClockGame, StopWhileTurning) {
  ClockChild child(3);
  child.stopNow = true;
  runGame(child.g.ctx.play, child.g.ctx.data, kNoPupil);
  EXPECT_EQ(child.g.count("banner", {{"mode", 11}}), 1);
  EXPECT_EQ(child.g.count("judged"), 0);
}

TEST(ClockGame, AProblemAcrossMidnightIsTimedAcrossIt) {
  ClockChild child(1, "2025-09-01 23:59:50");
  child.delays = {2};
  runGame(child.g.ctx.play, child.g.ctx.data, kNoPupil);
  ASSERT_GE(child.g.count("judged"), 1);
  // The first problem began before midnight and was solved after it, in a few seconds.
  const auto& events = child.g.backend.events;
  const auto judged = std::find_if(events.begin(), events.end(), [](const testing::Event& e) {
    return testing::isEvent(e, "judged");
  });
  EXPECT_TRUE(testing::isEvent(*judged, "judged", {{"right", true}})) << judged->dump();
  EXPECT_EQ(child.g.count("banner", {{"mode", 10}}), 1);
}

}  // namespace
}  // namespace tov

namespace tov {
namespace {

TEST(ArrowKeyRules, TwentySecondsOrMoreIsWrongAndAnyMoveRestartsTheHold) {
  GameState gs;
  scoreSolved(gs, 19.9);
  EXPECT_EQ(gs.rightStreak, 1);
  scoreSolved(gs, 20);
  EXPECT_EQ(gs.rightStreak, 0);
  EXPECT_EQ(gs.wrongStreak, 1);
  EXPECT_EQ(gs.gameScore, 2) << "a slow answer still earns its point";

  HoldSecond hold;
  EXPECT_FALSE(hold.held(true, 100.0));
  EXPECT_FALSE(hold.held(true, 100.9));
  EXPECT_FALSE(hold.held(false, 101.0)) << "an arrow moved the hands off the target";
  EXPECT_FALSE(hold.held(true, 101.2));
  EXPECT_FALSE(hold.held(true, 102.1));
  EXPECT_TRUE(hold.held(true, 102.2));
  HoldSecond midnight;
  EXPECT_FALSE(midnight.held(true, 86399.5));
  EXPECT_TRUE(midnight.held(true, 0.6));
  EXPECT_EQ(arrowKeyLetter(std::string("\0K", 2)), 'K');
  EXPECT_EQ(arrowKeyLetter("6"), '6');
  EXPECT_EQ(arrowKeyLetter("s"), 'S');
}

TEST(ArrowKeyRules, EachArrowByTheLastCharacterOfItsKey) {
  struct Case {
    device::KeyCode key;
    Arrow arrow;
  };
  const Case cases[] = {
      {std::string("\0K", 2), Arrow::left}, {"4", Arrow::left},  {"k", Arrow::left},
      {std::string("\0M", 2), Arrow::right}, {"6", Arrow::right},
      {std::string("\0H", 2), Arrow::up},   {"8", Arrow::up},    {"h", Arrow::up},
      {std::string("\0P", 2), Arrow::down}, {"2", Arrow::down},
      {"S", Arrow::stop},                   {"s", Arrow::stop},
      {"5", Arrow::none},                   {std::string("\0G", 2), Arrow::none}, {"", Arrow::none},
  };
  for (const Case& c : cases) EXPECT_EQ(arrowOf(arrowKeyLetter(c.key)), c.arrow) << c.key;
}

}  // namespace
}  // namespace tov
