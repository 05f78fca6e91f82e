#include "games/playfield.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "device/snapshot.h"
#include "support/harness.h"

namespace tov {
namespace {

// The palette resetScreen(15, 7) leaves: attribute 0 shows the background colour 7.
constexpr std::array<int, 16> kStandardPalette = {7,  1,  2,  3,  4,  5,  20, 7,
                                                  0, 57, 58, 59, 36, 61, 62, 63};

class PlayfieldTest : public ::testing::Test {
 protected:
  device::Screen& screen() { return h.ctx->screen(); }
  GameContext& ctx() { return h.ctx->play; }

  void draw(int game, int level = 1, int score = 0) {
    ctx().game.currentGame = static_cast<std::int16_t>(game);
    ctx().game.currentLevel = static_cast<std::int16_t>(level);
    ctx().game.gameScore = static_cast<std::int16_t>(score);
    drawPlayfield(ctx());
  }
  // The attribute at a point of the standard window.
  int at(double x, double y) { return screen().pixelAt(x, y); }
  int atPixel(int px, int py) { return screen().attributeAt(px, py); }
  bool pageBlank() {
    for (int y = 0; y < device::kScreenHeight; ++y)
      for (int x = 0; x < device::kScreenWidth; ++x)
        if (atPixel(x, y) != 0) return false;
    return true;
  }
  std::string row(int r) { return h.row(r); }
  bool standardWindow() {
    return screen().toPixelX(-10) == 0 && screen().toPixelX(1320) == 639 &&
           screen().toPixelY(20) == 0 && screen().toPixelY(1260) == 349;
  }

  testing::Harness h;
};

struct Point {
  double x, y;
  int attribute;
};

struct SceneCase {
  int game;
  std::vector<std::pair<int, int>> palette;  // attribute -> display colour
  std::vector<Point> points;                 // standard window
};

// What each scene fixes: its palette entries and a point of each of its parts in its attribute.
TEST_F(PlayfieldTest, ScenesHaveTheirPalettesAndParts) {
  const SceneCase cases[] = {
      {1, {{0, 24}}, {{60, 500, 7}, {600, 1150, 0}, {1250, 625, 11}}},
      {2,
       {{0, 56}},
       {{650, 440, 0},      // the strip
        {500, 440, 12},     // a tick
        {1000, 900, 7},     // the lower panel
        {100 + 63, 305, 3}, // the left tyre
        {1200 + 63, 305, 3},  // the right tyre, a copy
        {465, 600, 3},      // the arrow, filled
        {465, 700, 3},      // ... down to the question panel
        {650, 790, 0}}},    // the question panel
      {3,
       {{0, 24}, {6, 28}, {9, 16}},
       {{100, 600, 6}, {650, 389, 1}, {485, 701, 1}, {826, 701, 1}, {650 + 75, 389, 0},
        {567, 545, 0}, {738, 545, 0}}},  // the two bars
      {4, {{0, 10}, {7, 35}, {10, 19}, {9, 27}}, {{600, 500, 7}, {50, 1100, 0}}},
      {7, {{0, 24}, {7, 23}}, {{1250, 1050, 7}, {655, 800, 4}, {655, 400, 0}}},
      {9,
       {{0, 0}, {6, 4}, {11, 24}, {1, 32}, {7, 35}, {3, 0}, {5, 0}},
       {{100, 100, 7}, {100, 900, 6}, {5, 1015, 3}, {35, 1015, 4}, {65, 1015, 5},
        {800, 600, 1}, {1145, 752, 11}}},
      {10, {{0, 7}, {11, 14}}, {{600, 1040, 8}, {600, 501, 8}, {600, 700, 0}}},
      {11,
       {{1, 2}, {13, 24}},
       {{218, 198, 14}, {600, 1080, 13}, {270, 800, 2}, {920, 800, 1}, {630, 600, 0}}},
      {12,
       {{4, 36}, {12, 4}, {0, 2}, {7, 14}},
       {{100, 500, 7}, {35, 1030, 12}, {1275, 1030, 12}, {1295, 1030, 0}, {560, 320, 0}}},
      {15, {{0, 24}, {1, 44}, {2, 23}}, {{600, 1078, 3}, {600, 500, 0}}},
      {21,
       {{13, 63}},
       {{600, 400, 3}, {650, 540, 8}, {229, 570, 9}, {894, 570, 15}}},
      {22,
       {{0, 24}, {5, 4}, {13, 4}, {15, 4}, {7, 4}},
       {{400, 500, 7}, {50, 500, 3}, {1000, 500, 3}, {600, 1021, 11}, {115, 500, 11}}},
      {23, {{0, 24}, {7, 24}, {6, 36}}, {{300, 590, 12}, {645, 1085, 12}, {200, 140, 7},
                                          {195, 100, 8}, {195, 180, 15}, {1100, 1040, 7}}},
      {24,
       {{0, 24}, {2, 0}, {11, 7}, {1, 9}, {10, 27}},
       {{600, 905, 2}, {600, 969, 2}, {600, 1100, 11}, {335, 700, 4}, {935, 700, 4}}},
      {25, {{4, 36}, {12, 4}, {0, 2}, {7, 14}}, {{35, 1030, 12}}},
  };
  for (const SceneCase& c : cases) {
    draw(c.game, 1, 1);
    for (auto [attribute, colour] : c.palette)
      EXPECT_EQ(screen().palette()[attribute], colour) << "game " << c.game << " attribute "
                                                        << attribute;
    for (const Point& p : c.points)
      EXPECT_EQ(at(p.x, p.y), p.attribute) << "game " << c.game << " at " << p.x << "," << p.y;
  }
}

TEST_F(PlayfieldTest, SumGamesWithoutSceneStartOnTheClearedStandardScreen) {
  for (int game : {6, 13, 16}) {
    draw(game);
    EXPECT_TRUE(pageBlank()) << game;
    for (int a = 0; a < 16; ++a) EXPECT_EQ(screen().palette()[a], kStandardPalette[a]) << game;
  }
  // Two games only change the palette.
  for (auto [game, changes] :
       {std::pair{18, std::vector<std::pair<int, int>>{{3, 12}, {6, 36}}},
        std::pair{20, std::vector<std::pair<int, int>>{{0, 24}, {2, 0}}}}) {
    draw(game);
    EXPECT_TRUE(pageBlank()) << game;
    auto expected = kStandardPalette;
    for (auto [a, colour] : changes) expected[a] = colour;
    for (int a = 0; a < 16; ++a) EXPECT_EQ(screen().palette()[a], expected[a]) << game;
  }
}

TEST_F(PlayfieldTest, EveryGameAndLevelEndsInTheStandardWindow) {
  for (int game = 1; game <= 25; ++game)
    for (int level : {1, 4, 7, 8}) {
      screen().setWindow(0, 0, 640, 350, true);
      draw(game, level);
      EXPECT_TRUE(standardWindow()) << game << " level " << level;
    }
}

TEST_F(PlayfieldTest, ArrowHintOnlyBeforeTheFirstScoredProblem) {
  const std::string hint = "druk op de pijltjes";
  for (int game : {5, 8, 17}) {
    draw(game, 1, 0);
    EXPECT_EQ(row(23).substr(31, hint.size()), hint) << game;
    EXPECT_EQ(screen().foreground(), 15) << game;
    draw(game, 1, 3);
    EXPECT_EQ(row(23).find("pijltjes"), std::string::npos) << game;
  }
  draw(1, 1, 0);
  EXPECT_EQ(row(2).substr(29, hint.size()), "Druk op de pijltjes");
  EXPECT_EQ(at(300, 100), 0);  // its black panel
  draw(1, 1, 2);
  EXPECT_EQ(row(2).find("pijltjes"), std::string::npos);
  EXPECT_EQ(at(300, 100), 7);
  // Game 2 shares the number line of game 8 but never the hint.
  draw(2, 1, 0);
  EXPECT_EQ(row(23).find("pijltjes"), std::string::npos);
}

TEST_F(PlayfieldTest, HundredFieldByLevel) {
  struct Case {
    int level, cells, numbers;
  };
  for (const Case c : {Case{1, 30, 12}, Case{2, 60, 15}, Case{3, 100, 19}, Case{4, 30, 0},
                       Case{5, 60, 0}, Case{6, 100, 0}, Case{7, 0, 0}, Case{8, 0, 0}}) {
    draw(5, c.level, 1);
    const auto text = h.screenText();
    int cells = 0;
    std::set<int> numbered;
    for (int n = 1; n <= 100; ++n) {
      const double x = 150 + 100 * ((n - 1) % 10), y = 100 + 100 * ((n - 1) / 10);
      // A cell: its face, light top and right edges, dark bottom and left edges.
      if (at(x + 85, y + 70) == 7 && at(x + 45, y) == 15 && at(x + 90, y + 40) == 15 &&
          at(x + 45, y + 80) == 8 && at(x, y + 40) == 8)
        ++cells;
      const std::string label = text[2 * ((n - 1) / 10) + 2].substr(10 + 6 * ((n - 1) % 10), 3);
      if (label != "   ") {
        EXPECT_EQ(std::stoi(label), n) << "level " << c.level;
        numbered.insert(n);
      }
    }
    EXPECT_EQ(cells, c.cells) << "level " << c.level;
    EXPECT_EQ(static_cast<int>(numbered.size()), c.numbers) << "level " << c.level;
    if (c.level == 3) {
      EXPECT_EQ(numbered, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 21, 31, 41, 51, 61,
                                         71, 81, 91}));
    }
    // The quarter bars stand at every level.
    EXPECT_EQ(at(300, 591), 12) << "level " << c.level;
    EXPECT_EQ(at(645, 1000), 12) << "level " << c.level;
    EXPECT_EQ(screen().palette()[0], 7);
  }
  // Level 7 is a blank panel six rows high, level 8 ten.
  draw(5, 7, 1);
  EXPECT_EQ(at(400, 650), 7);
  EXPECT_EQ(at(400, 750), 0);
  draw(5, 8, 1);
  EXPECT_EQ(at(400, 1000), 7);
}

TEST_F(PlayfieldTest, EstimationLineTicksThinOutWithTheLevel) {
  // Marks rise from y = 740: mark 10 stands at x = 166, mark 5 at 106, mark 1 at 58. The
  // columns give the attribute at 35, 25 and 15 units above the line's top.
  struct Case {
    int level, tenthHigh, tenthMiddle, tenthLow, fifthMiddle, singleLow;
  };
  for (const Case c : {Case{1, 15, 15, 15, 12, 8}, Case{2, 15, 15, 15, 12, 8},
                       Case{3, 0, 12, 12, 12, 8}, Case{4, 0, 12, 12, 12, 8},
                       Case{5, 0, 0, 8, 0, 8}, Case{6, 0, 0, 8, 0, 8}, Case{7, 0, 0, 0, 0, 0},
                       Case{8, 0, 0, 0, 0, 0}}) {
    draw(14, c.level);
    EXPECT_EQ(at(166, 705), c.tenthHigh) << "level " << c.level;
    EXPECT_EQ(at(166, 715), c.tenthMiddle) << "level " << c.level;
    EXPECT_EQ(at(166, 725), c.tenthLow) << "level " << c.level;
    EXPECT_EQ(at(106, 715), c.fifthMiddle) << "level " << c.level;
    EXPECT_EQ(at(58, 725), c.singleLow) << "level " << c.level;
    EXPECT_EQ(at(600, 746), 8) << "the line, level " << c.level;
    // The end labels stand where the guesses get theirs: 0 under the left end, 100 under the
    // right one.
    EXPECT_EQ(row(21).substr(1, 3), "  0") << "level " << c.level;
    EXPECT_EQ(row(21).substr(73, 3), "100") << "level " << c.level;
  }
}

TEST_F(PlayfieldTest, BlockBuildingDrawsTheTowerOfTheNewNumber) {
  for (int level : {1, 8}) {
    h.trace.str("");
    draw(1, level);
    // One problem generated, traced with the field drawn.
    EXPECT_EQ(h.count("problem", {{"game", 1}, {"level", level}}), 1) << level;
    EXPECT_EQ(h.count("problem"), 1) << level;
    const int height = ctx().problem[slot::answer];
    ASSERT_GT(height, 0) << level;
    // Block k of the tower, in pixels.
    auto block = [&](int k) {
      const int x = 120 + 36 * ((k - 1) / 10) + 9 * (k / 51);
      const int y = 280 - 22 * ((k - 1) % 10 + 1);
      return atPixel(x + 15, y + 11);
    };
    for (int k = 1; k <= height; ++k) EXPECT_EQ(block(k), 14) << "block " << k;
    if (height < 100) {
      EXPECT_EQ(block(height + 1), 7) << "above the tower";
    }
    EXPECT_EQ(ctx().stage.pictures[1].width, 31) << "the block picture";
    EXPECT_EQ(screen().palette()[0], 24);
  }
}

TEST_F(PlayfieldTest, FlashSplittingWaitsASecondAfterItsScene) {
  const double before = h.backend->elapsed();
  draw(11);
  EXPECT_GE(h.backend->elapsed() - before, 1.0);
}

// The figures drawn big in the scenes leave room for what the games draw into them later.
TEST_F(PlayfieldTest, FiguresFitTheirScenes) {
  // Every point of a box lies in one attribute.
  auto filled = [&](double x1, double y1, double x2, double y2, int attribute) {
    for (double x = x1; x <= x2; x += 10)
      for (double y = y1; y <= y2; y += 10)
        if (at(x, y) != attribute) return false;
    return true;
  };
  // Game g flashes its blocks in a red box that the bag must hide.
  draw(7);
  EXPECT_TRUE(filled(380, 515, 880, 1047, 4));
  EXPECT_EQ(at(655, 1056), 0) << "the bag stands on the line";
  // The double sum's scale pans stand inside the two bags.
  draw(24);
  EXPECT_TRUE(filled(200, 400, 500, 890, 4));
  EXPECT_TRUE(filled(800, 400, 1100, 890, 4));
  // Flash splitting refills its side areas with the side's attribute: the clouds hold them,
  // and the whole in the middle stays clear of both.
  draw(11);
  EXPECT_TRUE(filled(70, 660, 475, 986, 2));
  EXPECT_TRUE(filled(720, 660, 1125, 986, 1));
  EXPECT_TRUE(filled(570, 550, 690, 645, 0));
  // The pointer of the number line runs from under the strip down to the question panel, not
  // through it.
  draw(2);
  EXPECT_EQ(at(465, 535), 3);
  EXPECT_EQ(at(465, 720), 3);
  EXPECT_TRUE(filled(275, 745, 690, 825, 0));
  // The skyline stands on the street line.
  draw(21, 1, 1);
  for (double x = -10; x <= 1320; x += 5) ASSERT_NE(at(x, 550), 14) << x;
}

}  // namespace
}  // namespace tov
