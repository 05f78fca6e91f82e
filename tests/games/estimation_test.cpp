// The block estimation game: the grid of each level, the verdicts, and whole games played by a
// child who types an estimate per try.
#include "games/estimation.h"

#include <gtest/gtest.h>

#include "games/problem.h"
#include "play/runner.h"
#include "support/child.h"
#include "support/harness.h"

namespace tov {
namespace {

TEST(BlockArea, TheGridOfEachLevel) {
  testing::Harness h;
  GameContext& ctx = h.ctx->play;
  // Row 0 is a filler, so that the level itself is the index.
  const int expected[9][2] = {{}, {8, 9}, {9, 10}, {10, 11}, {12, 13}, {14, 15}, {16, 19}, {20, 23}, {27, 33}};
  for (int level = 1; level <= 8; ++level) {
    ctx.game.currentLevel = static_cast<std::int16_t>(level);
    drawBlockArea(ctx);
    EXPECT_EQ(ctx.problem[gridslot::columns], expected[level][0]) << level;
    EXPECT_EQ(ctx.problem[gridslot::rows], expected[level][1]) << level;
    // Every cell of the grid is filled at the highest density, and no more.
    ctx.game.rightStreak = ctx.game.wrongStreak = 0;
    int most = 0;
    for (int i = 0; i < 40; ++i) {
      chooseBlockPicture(ctx);
      most = std::max<int>(most, ctx.problem[slot::answer]);
      // Both streaks at zero only for the first picture; a right streak of 1 makes the other 39
      // continue the same series.
      ctx.game.rightStreak = 1;
    }
    EXPECT_LE(most, expected[level][0] * expected[level][1]) << level;
    // At level 1 the grid has 8 * 9 = 72 cells, so the fullest of the 40 pictures must have more
    // than 50 blocks and at most 72.
    EXPECT_GT(most, expected[level][0] * expected[level][1] * 7 / 10) << level;
  }
  EXPECT_EQ(h.row(2).substr(58, 18), "SCHAT EENS HOEVEEL");
}

TEST(BlockArea, EachDensityFillsItsShareOfTheCells) {
  // A cell holds a block with chance (density - 1) / 10: at level 8 the densest picture has
  // about 800 of the 891 cells, the thinnest about 90.
  testing::Harness h;
  GameContext& ctx = h.ctx->play;
  ctx.game.currentLevel = 8;
  drawBlockArea(ctx);
  ctx.game.rightStreak = ctx.game.wrongStreak = 0;
  int densest = 0, thinnest = 0;
  for (int i = 0; i < 45; ++i) {
    chooseBlockPicture(ctx);
    ctx.game.rightStreak = 1;
    const int density = ctx.problem[slot::previousAnswer], count = ctx.problem[slot::answer];
    const double expected = 891.0 * (density - 1) / 10;
    // One step of density is 89 blocks here, so a margin of 60 still tells a count from the
    // typical count of the next density. Chance alone spreads a count by a standard deviation of
    // at most about 15.
    EXPECT_NEAR(count, expected, 60) << "density " << density;
    densest += density == 10;
    thinnest += density == 2;
  }
  EXPECT_GT(densest, 0);
  EXPECT_GT(thinnest, 0);
}

TEST(BlockEstimate, WithinATenthIsAGoodEstimate) {
  struct Case {
    int answer, count;
    const char* verdict;
  };
  // The tenth is taken of the count, not of the answer: for 45 a difference of 4 is good and 5 is
  // not, for 100 a difference of 10 is good and 11 is not. Below 10 blocks only the exact count
  // passes. The spaces after "te veel" make it as long as "te weinig" and belong to the verdict.
  const Case cases[] = {
      {45, 45, "precies goed"}, {41, 45, "goed geschat"}, {49, 45, "goed geschat"},
      {40, 45, "te weinig"},    {50, 45, "te veel  "},    {8, 9, "te weinig"},
      {10, 9, "te veel  "},     {9, 9, "precies goed"},   {0, 0, "precies goed"},
      {1, 0, "te veel  "},      {0, 3, "te weinig"},      {-1, 3, "te weinig"},
      {110, 100, "goed geschat"}, {111, 100, "te veel  "}, {89, 100, "te weinig"},
      {120, 100, "te veel  "},
  };
  for (const Case& c : cases) {
    const std::string verdict(estimationVerdict(c.answer, c.count));
    EXPECT_EQ(verdict, c.verdict) << c.answer << " for " << c.count;
    EXPECT_EQ(goodEstimate(c.answer, c.count), verdict.rfind("te ", 0) != 0) << c.answer << " for " << c.count;
  }
}

enum class Guess { exact, near, off, few, many, stop };

// A child who types one guess per try, as many digits as the count has.
struct EstimatingChild {
  // The lambda keeps a pointer to this child, so the child must stay where it was built while the
  // game runs.
  explicit EstimatingChild(int level) : g(games::t, level) {
    g.backend.steer = [this](device::Device& d) { return steer(d); };
  }
  bool steer(device::Device& d) {
    // The position in the events is kept between calls, so each event is handled once.
    for (const auto& events = g.backend.events; seen < events.size(); ++seen) {
      const testing::Event& e = events[seen];
      if (testing::isEvent(e, "problem")) {
        // Counts the guesses given for this picture: a wrong verdict asks for another while the
        // count is below 5, so the fifth failure leaves nothing to type.
        tries = 1;
        typing = guessText();
      } else if (testing::isEvent(e, "judged") &&
                 e["verdict"].get<std::string>().rfind("te ", 0) == 0 && tries++ < 5) {
        typing = guessText();  // the next try at the same picture
      }
    }
    // One character goes out per call; false says that this child has no key to give.
    if (typing.empty()) return false;
    d.keys().pushChar(static_cast<std::uint8_t>(typing.front()));
    typing.erase(0, 1);
    return true;
  }
  std::string guessText() {
    // After the plan the child always guesses exactly, so a plan without a stop plays on until the
    // time is up.
    const Guess guess = plan.empty() ? Guess::exact : plan.front();
    if (!plan.empty()) plan.pop_front();
    const int count = g.ctx.play.problem[slot::answer];
    const std::size_t digits = std::to_string(count).size();
    int value = count;
    if (guess == Guess::stop) return "S";
    if (guess == Guess::near) value = count + count / 10;
    // For 45 this gives 45 + 4 + 2 = 51. The 1 at least keeps counts below 20 outside the tenth
    // too: 9 becomes 10.
    if (guess == Guess::off) value = count + count / 10 + std::max(1, count / 20);  // 11 to 20 % over
    if (guess == Guess::few) value = 0;
    if (guess == Guess::many) value = static_cast<int>(std::pow(10, digits)) - 1;
    std::string text = std::to_string(value);
    // Zeros in front fill up a short guess: 0 for a count of 45 is typed as "00". The min keeps
    // the unsigned subtraction from wrapping when the guess has more digits than the count.
    return std::string(digits - std::min(digits, text.size()), '0') + text;
  }

  testing::ChildGame g;
  std::deque<Guess> plan;
  std::size_t seen = 0;
  int tries = 0;
  std::string typing;
};

TEST(EstimationGame, FiveGoodEstimatesRaiseTheLevel) {
  EstimatingChild child(2);
  // Six guesses for five pictures: the third gets too few first and the exact count on its second
  // try, which still counts towards the level.
  child.plan = {Guess::exact, Guess::near, Guess::few, Guess::exact, Guess::exact, Guess::near};
  runGame(child.g.ctx.play, child.g.ctx.data, kNoPupil);
  EXPECT_GE(child.g.count("level", {{"from", 2}, {"to", 3}}), 1);
  EXPECT_GE(child.g.count("reward"), 1);
  EXPECT_EQ(child.g.count("judged", {{"verdict", "te weinig"}}), 1);
  EXPECT_EQ(child.g.count("banner", {{"mode", 10}}), 1);
  EXPECT_EQ(child.g.ctx.screen().toPixelX(1320), 639) << "the standard window is back";
  EXPECT_TRUE(child.g.messages.str().empty()) << child.g.messages.str();
}

TEST(EstimationGame, AnEstimateJustOutsideATenthIsWrongInTheSeriesAndTheScore) {
  EstimatingChild child(8);
  // The five wrong guesses use up the first picture, the near one solves the second, and S stops
  // at the third.
  child.plan = {Guess::off, Guess::off, Guess::off, Guess::off, Guess::off, Guess::near, Guess::stop};
  runGame(child.g.ctx.play, child.g.ctx.data, kNoPupil);
  EXPECT_EQ(child.g.count("judged", {{"verdict", "te veel  "}}), 5);
  // The event carries the streaks from before its own verdict is counted, so the wrong 1 comes
  // from the first picture.
  EXPECT_EQ(child.g.count("judged", {{"verdict", "goed geschat"}, {"rightStreak", 0}, {"wrongStreak", 1}}), 1)
      << "the first picture counted wrong";
  EXPECT_EQ(child.g.ctx.play.game.gameScore, 1) << "only the second picture scores";
  EXPECT_EQ(child.g.ctx.play.game.rightStreak, 1);
}

TEST(EstimationGame, FiveFailedTriesAddOneWrongAndShowTheCount) {
  EstimatingChild child(1);
  // At level 1 a picture has at most 72 blocks, so 99 is too many for any count of two digits.
  child.plan = {Guess::few, Guess::many, Guess::few, Guess::many, Guess::few, Guess::stop};
  runGame(child.g.ctx.play, child.g.ctx.data, kNoPupil);
  EXPECT_EQ(child.g.count("judged"), 5);
  EXPECT_EQ(child.g.count("judged", {{"attempt", 4}, {"rightStreak", 0}, {"wrongStreak", 0}}), 1)
      << "the tries do not count on their own";
  EXPECT_EQ(child.g.count("problem"), 2) << "then the next picture";
  // Five failures make one wrong, and the S at the second picture adds none.
  EXPECT_EQ(child.g.ctx.play.game.wrongStreak, 1);
  EXPECT_EQ(child.g.count("banner", {{"mode", 11}}), 1) << "S ends the game without scoring the picture";
}

}  // namespace
}  // namespace tov
