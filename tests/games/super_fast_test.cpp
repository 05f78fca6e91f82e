// The super-fast games: the race of 125 seconds with its flags, three tries a sum, the score,
// and the end of the game with or without the cartoon, played by a simulated child.
#include "games/super_fast.h"

#include <gtest/gtest.h>

#include "data/data_store.h"
#include "data/record_file.h"
#include "data/records.h"
#include "device/snapshot.h"
#include "games/playfield.h"
#include "games/sums.h"
#include "play/runner.h"
#include "support/child.h"

namespace tov {
namespace {

using testing::Answer;
using testing::Event;

// Returns copies in the order the backend recorded them, so a test can index the first, second or
// later event of a kind. Assert the size before indexing, because a kind that did not occur gives
// an empty vector.
std::vector<Event> eventsOf(const testing::ChildGame& g, std::string_view kind) {
  std::vector<Event> out;
  for (const auto& e : g.backend.events)
    if (testing::isEvent(e, kind)) out.push_back(e);
  return out;
}

// Gives the position of the first event that matches, for comparing the order of two events. A
// missing event gives npos, the largest size_t, so it would seem to come after everything else;
// rule npos out before comparing.
std::size_t indexOf(const testing::ChildGame& g, std::string_view kind, const Event& fields) {
  for (std::size_t i = 0; i < g.backend.events.size(); ++i)
    if (testing::isEvent(g.backend.events[i], kind, fields)) return i;
  return std::string::npos;
}

TEST(SuperFast, ARaceRunsItsTimeThenTheScoreBannerAndACartoon) {
  for (int game : {games::l, games::z}) {
    SCOPED_TRACE(game);
    testing::ChildGame g(game, 4);
    // The files must exist before the game runs, since the stored result is read back from them
    // below.
    ASSERT_TRUE(prepareDataFiles(g.ctx.data).status.ok());
    // Right, a wrong try, then right ever after.
    g.backend.plan = {Answer::right, Answer::wrong, Answer::right};
    runGame(g.ctx.play, g.ctx.data, 7);
    const GameState& gs = g.ctx.play.game;
    // An ASSERT, since the next line indexes the first element and must not run on an empty
    // vector.
    ASSERT_EQ(eventsOf(g, "race").size(), 1u);
    EXPECT_EQ(eventsOf(g, "race")[0]["end"], "timeOver");
    EXPECT_GE(gs.elapsedSeconds, kRaceSeconds);
    EXPECT_LT(gs.elapsedSeconds, kRaceSeconds + 2) << "the race is not a five-minute game";
    // Counted from the trace rather than taken from the game, so that it checks both the score on
    // the state and the one in the results file.
    const int rights = g.count("judged", {{"right", true}});
    EXPECT_GT(rights, 30);
    EXPECT_EQ(gs.gameScore, rights);
    EXPECT_EQ(g.count("judged", {{"right", false}}), 1);
    EXPECT_EQ(g.count("level"), 0) << "no levels in a race";
    // The same 4 that was handed to ChildGame above: a race leaves the kept level as it was.
    EXPECT_EQ(gs.startLevels[game], 4);
    // The result, then the banner with the points, then the cartoon, then the backdrop.
    RecordFile<ResultRecord> results;
    ASSERT_TRUE(results.open(g.ctx.data.where).ok());
    const auto first = results.read(1);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->gameNumber, game);
    EXPECT_EQ(first->score, rights);
    const std::size_t banner = indexOf(g, "banner", {{"mode", 10}});
    const std::size_t reward = indexOf(g, "reward", Event::object());
    // Without these two checks a missing reward would pass the order test, npos being greater than
    // any real index.
    ASSERT_NE(banner, std::string::npos);
    ASSERT_NE(reward, std::string::npos);
    EXPECT_LT(banner, reward);
    EXPECT_EQ(g.count("reward"), 1);
    const auto& s = g.ctx.screen();
    EXPECT_EQ(s.palette()[1], 24) << "the backdrop after the cartoon";
    EXPECT_EQ(s.attributeAt(2, 2), 1);
    EXPECT_EQ(s.attributeAt(320, 175), 7);
    EXPECT_TRUE(g.messages.str().empty()) << g.messages.str();
  }
}

TEST(SuperFast, ThreeWrongTriesBringTheNextSumAndAStopEndsAtOnce) {
  testing::ChildGame g(games::z);
  ASSERT_TRUE(prepareDataFiles(g.ctx.data).status.ok());
  g.backend.plan = {Answer::wrong, Answer::wrong, Answer::wrong, Answer::right, Answer::stop};
  runGame(g.ctx.play, g.ctx.data, 7);
  const auto judged = eventsOf(g, "judged");
  ASSERT_EQ(judged.size(), 4u) << "the stop is not judged";
  // Attempts count from 0, so one sum takes the tries 0, 1 and 2; the fourth judged answer has
  // attempt 0 again because it belongs to the next sum.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(testing::isEvent(judged[i], "judged", {{"right", false}, {"attempt", i}, {"score", 0}}))
        << judged[i].dump();
  }
  EXPECT_TRUE(testing::isEvent(judged[3], "judged", {{"right", true}, {"attempt", 0}, {"score", 1}}));
  // The first sum takes the three wrong tries, the second the right answer, and the third is on
  // the screen when the stop is typed.
  EXPECT_EQ(eventsOf(g, "problem").size(), 3u)
      << "a new sum after three tries and after a right one";
  EXPECT_EQ(g.ctx.play.game.gameScore, 1);
  EXPECT_EQ(g.count("banner", {{"mode", 11}}), 1);
  EXPECT_EQ(g.count("reward"), 0) << "no cartoon after a stop";
  EXPECT_LT(g.ctx.play.game.elapsedSeconds, 30);
  RecordFile<ResultRecord> results;
  ASSERT_TRUE(results.open(g.ctx.data.where).ok());
  // The end record stands first in the file, so nothing was stored before it.
  EXPECT_TRUE(results.read(1)->isEnd()) << "no result for a stopped game";
}

TEST(SuperFast, GivingUpIsNeverAPointEvenOnASumOfNought) {
  testing::ChildGame g(games::l);
  // A blank every tenth of a second, all the race long.
  double last = 0;
  g.backend.steer = [&](device::Device& d) {
    if (g.ctx.play.game.elapsedSeconds >= kRaceSeconds) return false;  // the banner
    // Measured from the last blank pushed, not on a fixed beat, so a long wait in the game gives
    // one blank afterwards and not a burst of them.
    if (g.backend.elapsed() >= last + 0.1) {
      d.keys().pushChar(' ');
      last = g.backend.elapsed();
    }
    return true;
  };
  runGame(g.ctx.play, g.ctx.data, kNoPupil);
  EXPECT_EQ(g.ctx.play.game.gameScore, 0);
  EXPECT_EQ(g.count("judged", {{"right", true}}), 0);
  // Game l turns the blank answer into 0, which a sum like 14 - 14 asks for.
  EXPECT_GT(g.count("problem"), 20);
  EXPECT_GT(g.count("problem", {{"answer", 0}}), 0)
      << "no sum of nought came up: the test proves nothing";
  // A blank reaches the trace as the number 0, never as -1, so the number alone cannot tell it
  // from a typed 0. The gaveUp field does that, and right must stay false with it even where the
  // sum's answer is 0.
  EXPECT_EQ(g.count("judged", {{"given", -1}}), 0);
  EXPECT_GT(g.count("judged", {{"given", 0}, {"gaveUp", true}, {"right", false}}), 0);
}

// Counts the pixels of a colour in a box given in window units.
int pixelsOf(const device::Screen& s, int colour, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = s.toPixelY(y1); y <= s.toPixelY(y2); ++y)
    for (int x = s.toPixelX(x1); x <= s.toPixelX(x2); ++x) n += s.attributeAt(x, y) == colour;
  return n;
}

TEST(SuperFast, FlagsStandFifteenToARowAndTheSixteenthStartsTheNext) {
  testing::ChildGame g(games::l);
  GameContext& ctx = g.ctx.play;
  for (int i = 0; i < 16; ++i) g.backend.plan.push_back(Answer::right);
  g.backend.plan.push_back(Answer::stop);
  drawPlayfield(ctx);
  // The race is called directly here, not through runGame, so the test itself draws the playfield
  // and sets the start time.
  ctx.game.gameStartTime = static_cast<std::int32_t>(g.dev.secondsSinceMidnight());
  EXPECT_EQ(superFastGame(ctx), RaceEnd::stopped);
  EXPECT_EQ(ctx.game.gameScore, 16);
  // The dump's rows count from 0, so this is the sixth text row. The nine characters leave room
  // for three digits: a score of 16 has a blank after the colon, 125 has none.
  EXPECT_EQ(device::textDump(ctx.screen())[5].substr(34, 9), "score: 16");
  const auto& s = ctx.screen();
  // A flag's red stripe lies 12 to 72 units right of its place and 10 to 22 below it.
  auto flagAt = [&](int x, int y) { return pixelsOf(s, 4, x + 14, y + 11, x + 70, y + 21) > 40; };
  EXPECT_TRUE(flagAt(80, 400));
  // Places are 80 units apart: 80 + 14 * 80 = 1200.
  EXPECT_TRUE(flagAt(1200, 400)) << "the fifteenth";
  EXPECT_TRUE(flagAt(80, 480)) << "the sixteenth, at x = 80, y = 480";
  EXPECT_FALSE(flagAt(160, 480));
  EXPECT_FALSE(flagAt(1280, 400)) << "no sixteenth place in the first row";
}

TEST(SuperFast, FlagsBeyondSevenRowsLeaveTheTimeBarAndTheSumAlone) {
  testing::ChildGame g(games::z);
  GameContext& ctx = g.ctx.play;
  // With fifteen flags to a row this is 7 * 15 + 20 = 125 right answers, enough for seven full
  // rows and twenty flags more.
  for (int i = 0; i < 7 * kFlagsPerRow + 20; ++i) g.backend.plan.push_back(Answer::right);
  g.backend.plan.push_back(Answer::stop);
  drawPlayfield(ctx);
  ctx.game.gameStartTime = static_cast<std::int32_t>(g.dev.secondsSinceMidnight());
  // Ending by the stop also shows that the whole plan was used up before the race time ran out.
  EXPECT_EQ(superFastGame(ctx), RaceEnd::stopped);
  EXPECT_EQ(ctx.game.gameScore, 7 * kFlagsPerRow + 20);
  EXPECT_EQ(device::textDump(ctx.screen())[5].substr(34, 9), "score:125");
  const auto& s = ctx.screen();
  auto flagAt = [&](int x, int y) { return pixelsOf(s, 4, x + 14, y + 11, x + 70, y + 21) > 40; };
  // Rows are 80 units apart from y = 400, so the seventh stands at 400 + 6 * 80 = 880.
  EXPECT_TRUE(flagAt(1200, 880)) << "the last flag of the seventh row";
  // The blue stripe of a flag shows nowhere below the field.
  EXPECT_EQ(pixelsOf(s, 1, -10, 985, 1320, 1260), 0);
}

}  // namespace
}  // namespace tov
