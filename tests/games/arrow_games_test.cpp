// The games steered with the arrow keys: building the tower (a), sliding on the field (e) and
// sliding on the line (h). Their rules at the edges, and whole games played by a child who
// steers, with the screen looked at after every move.
#include <gtest/gtest.h>

#include <random>

#include "device/snapshot.h"
#include "games/block_building.h"
#include "games/field_sliding.h"
#include "games/line_sliding.h"
#include "games/problem.h"
#include "play/runner.h"
#include "support/child.h"
#include "support/harness.h"
#include "ui/toolkit.h"

namespace tov {
namespace {

using device::scan::kDown, device::scan::kLeft, device::scan::kRight, device::scan::kUp;
using Key = std::optional<std::uint8_t>;

std::vector<testing::Event> eventsOf(const testing::ChildGame& g, std::string_view event) {
  std::vector<testing::Event> found;
  for (const testing::Event& e : g.backend.events)
    if (testing::isEvent(e, event)) found.push_back(e);
  return found;
}

// The level changes of a game, "1>2 2>1".
std::string levelChanges(const testing::ChildGame& g) {
  std::string changes;
  for (const testing::Event& e : eventsOf(g, "level"))
    changes += (changes.empty() ? "" : " ") + std::to_string(e["from"].get<int>()) + ">" +
               std::to_string(e["to"].get<int>());
  return changes;
}

void play(testing::ArrowChild& child) {
  runGame(child.g.ctx.play, child.g.ctx.data, kNoPupil);
  EXPECT_TRUE(child.g.messages.str().empty()) << child.g.messages.str();
}

// --- a: building the tower -------------------------------------------------------------------

TEST(TowerRules, TensOnlyWhereTheyFitSingleBlocksUpTo100) {
  struct Case {
    int height;
    Arrow arrow;
    int after;
  };
  const Case cases[] = {
      {95, Arrow::right, 95}, {95, Arrow::up, 96},    {99, Arrow::up, 100},  {100, Arrow::up, 100},
      {90, Arrow::right, 100}, {91, Arrow::right, 91}, {10, Arrow::left, 0}, {9, Arrow::left, 9},
      {0, Arrow::down, 0},    {1, Arrow::down, 0},    {35, Arrow::none, 35}, {35, Arrow::stop, 35},
  };
  for (const Case& c : cases)
    EXPECT_EQ(towerAfter(c.height, c.arrow), c.after) << c.height << " " << int(c.arrow);
}

TEST(TowerNumber, NeverTheHeightTheTowerHas) {
  testing::Harness h;
  GameContext& ctx = h.ctx->play;
  ctx.game.currentGame = games::a;
  std::mt19937 pick(3);
  std::vector<int> all;
  for (int level : {1, 3}) {
    ctx.game.currentLevel = static_cast<std::int16_t>(level);
    std::vector<int> asked;
    int towersOf35 = 0;
    for (int i = 0; i < 400; ++i) {
      ctx.game.rightStreak = i == 0 ? 0 : 1;
      // A tower of a number the level asks (within a series a number never comes right back,
      // so the tower is set by hand); at level 3 now and then 35 itself.
      const int tower = level == 1 ? 4 + static_cast<int>(pick() % 10)
                                   : 20 + 5 * static_cast<int>(pick() % 8);
      ctx.problem[slot::answer] = static_cast<std::int16_t>(tower);
      asked.push_back(chooseTowerNumber(ctx));
      ASSERT_NE(asked.back(), tower) << "level " << level;
      EXPECT_EQ(ctx.problem[slot::previousAnswer], tower) << "the height stays in its slot";
      towersOf35 += tower == kInsteadOfHeight;
    }
    if (level == 1) {
      EXPECT_GT(std::count(asked.begin(), asked.end(), kInsteadOfHeight), 5) << "replaced by 35";
    } else {
      EXPECT_GT(towersOf35, 20);
    }
    all.insert(all.end(), asked.begin(), asked.end());
  }
  // The trace tells the numbers asked, 35 where it replaced one, and no problem that was not.
  std::vector<int> traced;
  for (const testing::Event& e : testing::parseTrace(h.traceText()))
    if (testing::isEvent(e, "problem")) traced.push_back(e["answer"]);
  all.pop_back();  // the last one waits for its picture
  EXPECT_EQ(traced, all);
}

// The tower on the screen, block by block, and the line at five blocks where it is not hidden;
// places in the window (0, 0)-(640, 350) the game draws the tower in.
void expectTowerShows(testing::ArrowChild& c) {
  if (::testing::Test::HasFailure()) return;  // one report is enough
  const int height = c.lastMove()["height"];
  auto& s = c.screen();
  s.setWindow(0, 0, 640, 350, true);
  auto at = [&](int x, int y) { return s.attributeAt(s.toPixelX(x), s.toPixelY(y)); };
  auto blockX = [](int k) { return 120 + 36 * ((k - 1) / 10) + 9 * (k / 51); };
  auto blockY = [](int k) { return 280 - 22 * ((k - 1) % 10 + 1); };
  // The first difference fails the test; the rest of the game does not matter then.
  for (int k = 1; k <= kTallestTower; ++k)
    ASSERT_EQ(at(blockX(k) + 15, blockY(k) + 11) == 14, k <= height) << k << " of " << height;
  if (height > 0) {
    ASSERT_EQ(at(blockX(height) + 15, blockY(height)), 15) << "the top's edge";
  }
  for (int column = 0; column < 10; ++column) {
    const int x = blockX(10 * column + 1);
    if (height - 10 * column < 5) {
      ASSERT_EQ(at(x + 15, 170), 11) << "the line in " << column;
    }
    ASSERT_EQ(at(x + 33, 170), 11) << "the line after column " << column;
  }
  setStandardWindow(s);
}

// Builds the tower the short way; a clumsy child presses a random arrow now and then.
struct Builder {
  explicit Builder(int level, double clumsy = 0) : child(games::a, level), clumsiness(clumsy) {
    child.next = [this](testing::ArrowChild& c) { return key(c); };
    child.afterMove = expectTowerShows;
  }
  Key key(testing::ArrowChild& c) {
    const int h = c.problem()[slot::previousAnswer], t = c.problem()[slot::answer];
    if (h == t) return std::nullopt;
    if (clumsiness > 0 && std::uniform_real_distribution<>(0, 1)(random) < clumsiness) {
      static constexpr std::uint8_t kArrows[] = {kLeft, kRight, kUp, kDown};
      return kArrows[random() % 4];
    }
    if (t - h >= 10 && h < 91) return kRight;
    if (h - t >= 10) return kLeft;
    return t > h ? kUp : kDown;
  }
  testing::ArrowChild child;
  double clumsiness;
  std::mt19937 random{11};
};

TEST(BlockBuildingGame, QuickTowersRaiseTheLevelAndSlowOnesLowerIt) {
  for (int level : {1, 6}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Builder b(level);
    b.child.delays = {0, 0, 0, 0, 0, 25, 25, 25, 25, 25};
    play(b.child);
    const std::string up = std::to_string(level) + ">" + std::to_string(level + 1);
    EXPECT_EQ(levelChanges(b.child.g).substr(0, 7), up + " " + std::to_string(level + 1) + ">" +
                                                         std::to_string(level));
    EXPECT_EQ(b.child.g.count("judged", {{"right", false}}), 5) << "twenty seconds or more is wrong";
    EXPECT_GE(b.child.g.ctx.play.game.gameScore, 10) << "and still earns its point";
    EXPECT_EQ(b.child.g.count("banner", {{"mode", 10}}), 1);
  }
}

TEST(BlockBuildingGame, EveryMoveShowsOnTheTowerUpTo100) {
  Builder b(8, 0.4);
  play(b.child);
  const auto moves = eventsOf(b.child.g, "move");
  ASSERT_GT(moves.size(), 100u);
  int highest = 0, refused = 0;
  for (const testing::Event& m : moves) {
    highest = std::max(highest, m["height"].get<int>());
    refused += m["moved"] == false;
  }
  EXPECT_GE(highest, 95) << "the clumsy child got near the top";
  EXPECT_GT(refused, 0) << "some arrows could not move the tower";
  EXPECT_EQ(b.child.g.count("banner", {{"mode", 10}}), 1);
}

// --- e: sliding on the field -----------------------------------------------------------------

TEST(FieldRules, HalfCellStepsWithinTheField) {
  EXPECT_EQ(cellCorner(1), (MarkerPlace{150, 100}));
  EXPECT_EQ(cellCorner(47), (MarkerPlace{750, 500}));
  EXPECT_EQ(cellCorner(100), (MarkerPlace{1050, 1000}));
  struct Case {
    MarkerPlace at;
    Arrow arrow;
    MarkerPlace after;
  };
  const Case cases[] = {
      {kMarkerStart, Arrow::right, {50, 100}},  {kMarkerStart, Arrow::left, kMarkerStart},
      {kMarkerStart, Arrow::up, {0, 50}},       {{0, 50}, Arrow::up, {0, 50}},
      {{1150, 100}, Arrow::right, {1200, 100}}, {{1200, 100}, Arrow::right, {1200, 100}},
      {{0, 1100}, Arrow::down, {0, 1150}},      {{0, 1150}, Arrow::down, {0, 1150}},
      {{500, 500}, Arrow::none, {500, 500}},
  };
  for (const Case& c : cases) {
    const MarkerPlace after = markerAfter(c.at, c.arrow);
    EXPECT_EQ(after, c.after) << c.at.x << "," << c.at.y << " " << int(c.arrow);
  }
}

MarkerPlace markerOf(const testing::ArrowChild& c) {
  if (!c.lastMove().contains("x")) return kMarkerStart;
  return {c.lastMove()["x"], c.lastMove()["y"]};
}

Key towards(MarkerPlace at, MarkerPlace to) {
  if (at.x != to.x) return at.x < to.x ? kRight : kLeft;
  if (at.y != to.y) return at.y < to.y ? kDown : kUp;
  return std::nullopt;
}

// Slides the tile to the cell; at the first problem it stops half a cell short for 3 seconds.
// Every cell found before shows its boat.
struct Slider {
  explicit Slider(int level) : child(games::e, level) {
    child.next = [this](testing::ArrowChild& c) { return key(c); };
  }
  Key key(testing::ArrowChild& c) {
    const int asked = c.problem()[slot::answer];
    if (asked != current) {
      // A new series draws a new field.
      const GameState& gs = c.g.ctx.play.game;
      if (gs.rightStreak == 0 && gs.wrongStreak == 0) {
        found.clear();
      } else {
        found.push_back(current);
        ++foundInOneSeries;
      }
      current = asked;
      for (int n : found) expectBoat(c, n);
    }
    const MarkerPlace at = markerOf(c), target = cellCorner(asked);
    const MarkerPlace between{target.x - 50, target.y};
    if (c.problems() == 1 && !waited) {
      if (at == between) {
        if (arrivedBetween < 0) arrivedBetween = c.g.backend.elapsed();
        if (c.g.backend.elapsed() - arrivedBetween < 3) return std::nullopt;
        judgedWhileBetween = c.g.count("judged");
        waited = true;
      } else {
        return towards(at, between);
      }
    }
    return towards(at, target);
  }
  static void expectBoat(testing::ArrowChild& c, int n) {
    const MarkerPlace corner = cellCorner(n);
    const auto& s = c.screen();
    auto at = [&](int dx, int dy) {
      return s.attributeAt(s.toPixelX(corner.x + dx), s.toPixelY(corner.y + dy));
    };
    EXPECT_EQ(at(12, 15), 3) << "cell " << n << " is marked";
    EXPECT_EQ(at(62, 45), 15) << "cell " << n << " has its boat's sail";
  }
  testing::ArrowChild child;
  int current = 0;
  std::vector<int> found;
  int foundInOneSeries = 0;
  bool waited = false;
  double arrivedBetween = -1;
  int judgedWhileBetween = -1;
};

TEST(FieldSlidingGame, BetweenTwoCellsNeverCountsAndFoundCellsKeepTheirBoats) {
  for (int level : {1, 7}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Slider slider(level);
    play(slider.child);
    EXPECT_EQ(slider.judgedWhileBetween, 0) << "three seconds half a cell off the number";
    EXPECT_GE(slider.foundInOneSeries, 5);
    EXPECT_EQ(levelChanges(slider.child.g).substr(0, 3),
              std::to_string(level) + ">" + std::to_string(level + 1));
    EXPECT_GE(slider.child.g.count("reward"), 1);
    EXPECT_EQ(slider.child.g.count("banner", {{"mode", 10}}), 1);
  }
}

// --- h: sliding on the line ------------------------------------------------------------------

// The hint box right of the question panel and the way its arrow points.
std::string hintShown(testing::ArrowChild& c) {
  const auto& rows = device::textDump(c.screen());
  if (rows[15].substr(45, 7) != "Druk op") return "none";
  return c.screen().attributeAt(465, 209) == 15 ? "right" : "left";
}

// Walks the line to the number; a child who first walks the wrong way, past the end of the
// line, sees the hint.
struct Walker {
  explicit Walker(int level, int wrongWay = 0) : child(games::h, level), wrongWay(wrongWay) {
    child.next = [this](testing::ArrowChild& c) { return key(c); };
    child.afterMove = [this](testing::ArrowChild& c) {
      const int at = c.lastMove()["pointer"];
      if (at <= kLineStart + 1 || at >= kLineEnd - 1)
        hints += (hints.empty() ? "" : " ") + std::to_string(at) + ":" + hintShown(c);
    };
  }
  Key key(testing::ArrowChild& c) {
    const int at = c.problem()[slot::operand1], asked = c.problem()[slot::answer];
    if (wrongWay != 0 && c.problems() == 1) {
      if (at != wrongWay) return at < wrongWay ? kRight : kLeft;
      wrongWay = 0;
    }
    if (at == asked) {
      if (checked == asked) return std::nullopt;
      checked = asked;
      // The number asked is never labelled: the child counts from a labelled neighbour.
      const auto rows = device::textDump(c.screen());
      EXPECT_EQ(rows[8].substr(26, 3), "   ") << asked;
      EXPECT_NE(rows[8].find_first_of("0123456789"), std::string::npos) << "no label near " << asked;
      return std::nullopt;
    }
    return at < asked ? kRight : kLeft;
  }
  testing::ArrowChild child;
  int wrongWay;
  int checked = 0;
  std::string hints;  // "0:right -1:right": the hint at the pointer near either end
};

TEST(LineSlidingGame, PastEitherEndTheHintPointsBack) {
  // From 1 down to -2 and back: the hint comes at 0 and goes at 1.
  Walker start(1, -2);
  play(start.child);
  const std::string there = "0:right -1:right -2:right -1:right 0:right 1:none";
  EXPECT_EQ(start.hints.substr(0, there.size()), there);
  EXPECT_EQ(levelChanges(start.child.g).substr(0, 3), "1>2");

  // At level 8 up to 302 and back to the numbers asked, 220 to 250.
  Walker end(8, 302);
  play(end.child);
  EXPECT_EQ(end.hints, "299:none 300:left 301:left 302:left 301:left 300:left 299:none");
  EXPECT_GE(end.child.g.count("reward"), 1) << "level 8 still rewards";
  EXPECT_EQ(end.child.g.count("level"), 0) << "and stays at 8";
}

// --- all three -------------------------------------------------------------------------------

TEST(ArrowGames, AChildWhoNeverPressesRunsOutOfTimeAndSStopsAtOnce) {
  for (int game : {games::a, games::e, games::h}) {
    SCOPED_TRACE("game " + std::to_string(game));
    testing::ArrowChild idle(game, 2);
    idle.waitForever = true;
    play(idle);
    EXPECT_EQ(idle.g.count("banner", {{"mode", 10}}), 1) << "the banner of the time";
    EXPECT_EQ(idle.g.count("judged"), 0);
    EXPECT_GE(idle.g.ctx.play.game.elapsedSeconds, 300);
    EXPECT_LT(idle.g.backend.elapsed(), 310);

    testing::ArrowChild stopper(game, 2);
    stopper.stopNow = true;
    stopper.delays = {2};
    play(stopper);
    EXPECT_EQ(stopper.g.count("banner", {{"mode", 11}}), 1);
    EXPECT_EQ(stopper.g.count("judged"), 0);
    EXPECT_LT(stopper.g.backend.elapsed(), 10);
  }
}

}  // namespace
}  // namespace tov
