// Whole games played by a simulated child who answers what the test tells it to.
#include "play/runner.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <sstream>

#include "data/data_store.h"
#include "data/record_file.h"
#include "data/records.h"
#include "games/problem.h"
#include "games/sums.h"
#include "support/child.h"
#include "support/harness.h"

namespace tov {
namespace {

using testing::Answer;
using Game = testing::ChildGame;

// The child has no plan here and still climbs from level 3 to at least 5, with two or more rewards
// on the way; the game then ends by its own clock.
TEST(Runner, FiveRightRaiseTheLevelAndTheResultIsStored) {
  Game g(6, 3);
  ASSERT_TRUE(prepareDataFiles(g.ctx.data).status.ok());
  runGame(g.ctx.play, g.ctx.data, 5);
  EXPECT_GE(g.count("reward"), 2);
  EXPECT_GE(g.ctx.play.game.currentLevel, 5);
  EXPECT_GE(g.ctx.play.game.elapsedSeconds, 300);
  // startLevels is indexed by game number and follows the level reached during the game.
  EXPECT_EQ(g.ctx.play.game.startLevels[6], g.ctx.play.game.currentLevel);
  RecordFile<ResultRecord> results;
  ASSERT_TRUE(results.open(g.ctx.data.where).ok());
  const auto first = results.read(1);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->pupilNumber, 5);
  EXPECT_EQ(first->gameNumber, 6);
  EXPECT_EQ(first->score, g.ctx.play.game.gameScore);
  EXPECT_EQ(first->level, g.ctx.play.game.currentLevel);
  // Records count from 1, so the single result fills slot 1 and the end record stands behind it in
  // slot 2.
  EXPECT_TRUE(results.read(2)->isEnd());
}

TEST(Runner, OnlyTheFirstAttemptCounts) {
  Game g(13, 2);
  // Wrong, then right at the second try: no score, streaks broken; then S.
  g.backend.plan = {Answer::wrong, Answer::right, Answer::right, Answer::stop};
  runGame(g.ctx.play, g.ctx.data, kNoPupil);
  EXPECT_EQ(g.ctx.play.game.gameScore, 1);
  // Attempts count from 0. The first wrong answer already settles the streaks for this problem.
  EXPECT_EQ(g.count("judged", {{"right", false}, {"attempt", 0}, {"rightStreak", 0}, {"wrongStreak", 1}}), 1);
  // The right second try leaves score and streaks as the first try left them; the next problem's
  // first try is what brings the score to 1.
  EXPECT_EQ(g.count("judged", {{"right", true}, {"attempt", 1}, {"rightStreak", 0}, {"wrongStreak", 1}, {"score", 0}}), 1);
  EXPECT_EQ(g.count("judged", {{"right", true}, {"attempt", 0}, {"rightStreak", 1}, {"wrongStreak", 0}, {"score", 1}}), 1);
  EXPECT_EQ(g.count("banner", {{"mode", 11}}), 1) << "stopped with S";
}

TEST(Runner, FiveWrongLowerTheLevelButNotBelowOne) {
  // Start 3 gives max(1, 2) = 2; start 1 gives max(1, 0) = 1, so the level stays put.
  for (int start : {3, 1}) {
    Game g(6, start);
    // Three wrong tries use up one problem, so fifteen wrong answers make five wrong problems and
    // lower the level just once.
    for (int i = 0; i < 5; ++i)
      g.backend.plan.insert(g.backend.plan.end(), {Answer::wrong, Answer::wrong, Answer::wrong});
    g.backend.plan.push_back(Answer::stop);
    runGame(g.ctx.play, g.ctx.data, kNoPupil);
    EXPECT_EQ(g.ctx.play.game.currentLevel, std::max(1, start - 1)) << start;
    EXPECT_EQ(g.ctx.play.game.startLevels[6], std::max(1, start - 1));
  }
}

TEST(Runner, StopWritesNoResult) {
  Game g(6, 2);
  ASSERT_TRUE(prepareDataFiles(g.ctx.data).status.ok());
  g.backend.plan = {Answer::right, Answer::stop};
  runGame(g.ctx.play, g.ctx.data, 5);
  // Slots start at 1, so a next slot of 1 means that nothing was written, although a pupil was
  // playing.
  EXPECT_EQ(g.ctx.data.counters.nextResultSlot, 1);
  EXPECT_EQ(g.count("result"), 0);
  EXPECT_EQ(g.ctx.play.game.startLevels[6], 2);
}

TEST(Runner, FreePlayStoresNothing) {
  Game g(6, 1);
  ASSERT_TRUE(prepareDataFiles(g.ctx.data).status.ok());
  runGame(g.ctx.play, g.ctx.data, kNoPupil);
  EXPECT_EQ(g.count("result"), 0);
  // Ten bytes is one record: the end record alone.
  EXPECT_EQ(std::filesystem::file_size(g.dir / "tovres.dat"), 10u);
}

TEST(Runner, AnAnswerAfterThe300SecondsIsNotJudged) {
  Game g(6, 1);
  g.backend.plan = {Answer::right, Answer::late};
  runGame(g.ctx.play, g.ctx.data, kNoPupil);
  // Two answers were planned but only the one in time leaves an event. Banner mode 10 marks an end
  // by time, mode 11 an end by S.
  EXPECT_EQ(g.count("judged"), 1);
  EXPECT_EQ(g.ctx.play.game.gameScore, 1);
  EXPECT_EQ(g.count("banner", {{"mode", 10}}), 1);
}

TEST(Runner, AGameAcrossMidnightStillEndsAfter300Seconds) {
  // The start is second 86280 of the day and 300 seconds later the clock reads 180, so a plain
  // subtraction would give a negative elapsed time.
  Game g(13, 1, "2025-09-01 23:58:00");
  runGame(g.ctx.play, g.ctx.data, kNoPupil);
  EXPECT_GE(g.ctx.play.game.elapsedSeconds, 300);
  // The backend's own elapsed time catches a game that runs on after the clock jumps back.
  EXPECT_LT(g.backend.elapsed(), 400);
  EXPECT_EQ(g.count("banner", {{"mode", 10}}), 1);
}

TEST(Runner, EstimatesGetFourTriesUpToLevelFourAndFiveAbove) {
  for (const auto& [level, tries] : {std::pair{3, 4}, std::pair{5, 5}}) {
    Game g(14, level);
    for (int i = 0; i < tries; ++i) g.backend.plan.push_back(Answer::wrong);
    // The stop falls on the second problem, so it adds a problem event but no judged one.
    g.backend.plan.push_back(Answer::stop);
    runGame(g.ctx.play, g.ctx.data, kNoPupil);
    EXPECT_EQ(g.count("judged"), tries) << level;
    EXPECT_EQ(g.count("judged", {{"attempt", tries - 1}, {"rightStreak", 0}, {"wrongStreak", 1}}), 1)
        << "the last try shows the answer and counts as wrong";
    EXPECT_EQ(g.count("problem"), 2) << "then the next problem";
  }
}

TEST(Runner, ReversedDigitsAndSpaceAreWrong) {
  Game g(6, 5);  // two-digit answers
  g.backend.plan = {Answer::reversed, Answer::space, Answer::right, Answer::stop};
  runGame(g.ctx.play, g.ctx.data, kNoPupil);
  // Only the reversed answer brings a notice; the space brings none.
  EXPECT_EQ(g.count("notice"), 1) << "het goede antwoord is omgekeerd";
  EXPECT_EQ(g.count("notice", {{"code", 1}}), 1);
  EXPECT_EQ(g.count("judged", {{"right", false}, {"attempt", 0}}), 1);
  // A space is judged as given -1 and uses up a try like any wrong answer.
  EXPECT_EQ(g.count("judged", {{"given", -1}, {"right", false}, {"attempt", 1}}), 1);
}

TEST(Runner, SecondRewardPlacesTheSavedPicture) {
  Game g(6, 2);
  runGame(g.ctx.play, g.ctx.data, kNoPupil);
  // The picture checks below need the second reward, so the test stops here without it.
  ASSERT_GE(g.count("reward"), 2);
  EXPECT_TRUE(g.ctx.play.game.seriesPictureReady);
  EXPECT_FALSE(g.ctx.stage.pictures[3].empty());
}

}  // namespace
}  // namespace tov

namespace tov {
namespace {

TEST(AnswerEntry, BackspaceAtTheFirstDigitStaysThere) {
  // Two backspaces come before any digit and one after the 4 is typed; the 47 must still start in
  // the first position.
  testing::Harness h("key Backspace\nkey Backspace\ntype 4\nkey Backspace\ntype 47\n");
  h.ctx->play.game.currentGame = 6;
  h.ctx->play.problem[slot::answer] = 47;
  // enterAnswer is called without runGame, so the test itself sets the game, the expected answer
  // and a start time of now.
  h.ctx->play.game.gameStartTime = static_cast<std::int32_t>(h.ctx->dev.secondsSinceMidnight());
  enterAnswer(h.ctx->play, 340, 308, 5, 11, 8, 0);
  EXPECT_EQ(h.ctx->play.game.givenAnswer, 47);
  // No keys may be left over, which shows that the backspaces were read too.
  EXPECT_TRUE(h.backend->scriptDone());
}

}  // namespace
}  // namespace tov
