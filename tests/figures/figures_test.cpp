#include "figures/figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <vector>

#include "device/headless/headless.h"
#include "device/snapshot.h"
#include "figures/figure_table.h"

namespace tov {
namespace {

using device::LineStyle;

class FiguresTest : public ::testing::Test {
 protected:
  FiguresTest()
      : quiet(std::cerr), stage(quiet.device) {
    screen().setGraphicsMode();
    standardWindow();
  }

  device::Screen& screen() { return dev.screen(); }
  void standardWindow() { screen().setWindow(-10, 20, 1320, 1260, true); }
  // The attribute at a point of the standard window.
  int at(double x, double y) { return screen().pixelAt(x, y); }
  int countPixels(int attribute) {
    int n = 0;
    for (int y = 0; y < device::kScreenHeight; ++y)
      for (int x = 0; x < device::kScreenWidth; ++x) n += screen().attributeAt(x, y) == attribute;
    return n;
  }
  bool pageBlank() { return countPixels(0) == device::kScreenWidth * device::kScreenHeight; }
  std::string textRow(int row) { return device::textDump(screen())[row - 1]; }
  void filled(double x1, double y1, double x2, double y2, int colour) {
    screen().drawLine(x1, y1, x2, y2, colour, LineStyle::FilledBox);
  }

  device::QuietDevice quiet;
  device::HeadlessBackend& backend = quiet.backend;
  device::Device& dev = quiet.device;
  Stage stage;
};

// ------------------------------------------------------------------ grid places and transforms

TEST(GridPlace, ColumnsCountFromOneRowsFromZero) {
  struct Case {
    int n, sx, sy, x0, y0, perRow, rowGap, x, y;
  };
  const Case cases[] = {
      {1, 10, 10, 50, 0, 10, 0, 150, 100},     // one design width right of the origin
      {10, 10, 10, 50, 0, 10, 0, 1050, 100},   // end of the first row
      {11, 10, 10, 50, 0, 10, 0, 150, 200},    // next row
      {20, 10, 10, 0, 0, 10, 0, 1000, 200},    // the banner row
      {0, 10, 10, 50, 0, 10, 0, 50, 100},      // copy 0: (-1) mod 10 = -1 and (-1) \ 10 = 0
      {7, 30, 60, -191, 121, 5, 0, 409, 821},  // second row of a five-wide grid
      {4, 5, 8, 0, 0, 3, 7, 50, 187},          // the row gap adds to each row
  };
  for (const Case& c : cases) {
    const GridPlace p = gridPlace(c.n, c.sx, c.sy, c.x0, c.y0, c.perRow, c.rowGap);
    EXPECT_EQ(p.x, c.x) << "copy " << c.n;
    EXPECT_EQ(p.y, c.y) << "copy " << c.n;
  }
}

TEST(FigureTransform, TurningAndMirroring) {
  // Design point (2, 3) of a copy at (500, 600), scale 10 across and 20 down; it lies 3 left of
  // and 2 above the middle (5, 5).
  struct Case {
    int angle, mirror;
    double x, y;
  };
  const Case cases[] = {
      {-1, 1, 520, 660},   // plain: scaled and moved
      {-1, -1, -520, 660}, // unturned mirroring negates the whole x
      {0, 1, 470, 560},    // turning by 0 puts the middle at the place
      {0, -1, 530, 560},   // left to right about the middle
      {180, 1, 530, 640},  // upside down and left to right
      {180, -1, 470, 640}, // upside down only
  };
  for (const Case& c : cases) {
    const FigureTransform t({500, 600}, 10, 20, c.angle, c.mirror);
    EXPECT_NEAR(t.x(2, 3), c.x, 1.0) << c.angle << "/" << c.mirror;
    EXPECT_NEAR(t.y(2, 3), c.y, 1.0) << c.angle << "/" << c.mirror;
  }
  // 0.0174 radians a degree: 90 degrees is a little less than a quarter turn.
  const FigureTransform quarter({0, 0}, 10, 10, 90, 1);
  EXPECT_NEAR(quarter.x(5, 15), -100 * std::sin(0.0174 * 90), 1e-9);
}

// ------------------------------------------------------------------ the interpreter

TEST_F(FiguresTest, ColourNinetyNineMeansTheCallsColoursAndUnknownCodesReadNothing) {
  // 42 is no command: were it to take operands, the outline would be lost.
  const std::vector<double> program = {42, 1, 1, 1, 8, 8, 99, 5, 4, 4, 99, 99, 2, 6, 6, 7, 7, 5, 99};
  drawFigureProgram(stage, program, 1, 1, 12, 3, 10, 10, 50, 0, 10, 0, -1, 1);
  // Copy 1 stands at (150, 100).
  EXPECT_EQ(at(160, 150), 12);  // outline in the call's colour
  EXPECT_EQ(at(200, 140), 3);   // filled with the call's fill up to that outline
  EXPECT_EQ(at(215, 165), 5);   // a fixed colour stays itself
  EXPECT_EQ(at(140, 150), 0);   // the fill stayed inside
  EXPECT_EQ(screen().foreground(), 15);
}

TEST_F(FiguresTest, NinetyNineEndsTheShapeAndEyesOrPupilsEndItToo) {
  for (double end : {99.0, 66.0, 67.0}) {
    screen().clearScreen();
    drawFigureProgram(stage, std::vector<double>{end, 2, 0, 0, 9, 9, 4}, 1, 1, 12, 3, 10, 10, 50, 0,
                      10, 0, -1, 1);
    EXPECT_EQ(countPixels(4), 0) << end;
  }
}

TEST_F(FiguresTest, EyesAreNeitherTurnedNorMirrored) {
  // Mirrored without turning, a shape would land at negative x; the eyes stay at the copy.
  dev.seedRandom(7);
  drawFigureProgram(stage, std::vector<double>{66}, 1, 1, 12, 3, 20, 20, 0, 0, 10, 0, -1, -1);
  // Eye circles of radius 1.5 around design (3, 2) and (6, 2) of the copy at (200, 100).
  for (double ex : {260.0, 320.0}) {
    bool eye = false;
    for (double dx = -25; dx <= 25; dx += 5) eye = eye || at(ex + dx, 140) == 15;
    EXPECT_TRUE(eye) << ex;
  }
}

// Figures 61 to 63 are a bar or a pair of glasses with two pupils: drawn plainly, turned or
// mirrored, the pupils (outlined in 8, filled with 0) land on the bar and nowhere else.
TEST_F(FiguresTest, PupilsSitOnTheirBarTurnedOrNot) {
  struct Way {
    int angle, mirror;
  };
  const Way ways[] = {{-1, 1}, {0, 1}, {0, -1}, {180, 1}, {90, 1}};
  for (int figure : {61, 62, 63})
    for (const Way& way : ways)
      for (std::uint64_t seed : {1, 2, 3}) {
        dev.seedRandom(seed);
        // A page of attribute 5, so that the pupils' 0 and 8 are theirs alone.
        filled(-10, 20, 1320, 1260, 5);
        const int x0 = way.mirror == -1 && way.angle == -1 ? -900 : 200, y0 = 300;
        drawFigures(stage, 1, 1, 12, 4, figure, 40, 40, x0, y0, 1, 0, way.angle, way.mirror);
        // The bar's design box, a little wider, through the copy's own transform.
        const FigureTransform t(gridPlace(1, 40, 40, x0, y0, 1, 0), 40, 40, way.angle, way.mirror);
        const double xs[] = {t.x(3.3, 0.7), t.x(5.6, 0.7), t.x(3.3, 2), t.x(5.6, 2)};
        const double ys[] = {t.y(3.3, 0.7), t.y(5.6, 0.7), t.y(3.3, 2), t.y(5.6, 2)};
        const int left = screen().toPixelX(*std::min_element(std::begin(xs), std::end(xs)));
        const int right = screen().toPixelX(*std::max_element(std::begin(xs), std::end(xs)));
        const int top = screen().toPixelY(*std::min_element(std::begin(ys), std::end(ys)));
        const int bottom = screen().toPixelY(*std::max_element(std::begin(ys), std::end(ys)));
        int on = 0, off = 0;
        for (int y = 0; y < device::kScreenHeight; ++y)
          for (int x = 0; x < device::kScreenWidth; ++x) {
            const int a = screen().attributeAt(x, y);
            if (a != 0 && a != 8) continue;
            (x >= left && x <= right && y >= top && y <= bottom ? on : off) += 1;
          }
        EXPECT_GE(on, 8) << "figure " << figure << " angle " << way.angle << " mirror "
                         << way.mirror;
        EXPECT_EQ(off, 0) << "figure " << figure << " angle " << way.angle << " mirror "
                          << way.mirror;
      }
}

// Figure 64 is a cloud: on the flash-splitting meadow each is filled in its fill colour and
// rounded below as well as above, narrow at its foot where a bush would stand wide on the ground.
TEST_F(FiguresTest, TheCloudIsRoundBelow) {
  filled(-10, 900, 1320, 1094, 13);
  for (int middle : {500, 1150})
    drawFigures(stage, 1, 1, 10, 2, 64, 100, 100, middle - 1000, 560, 1, 0, 0, 1);
  for (int middle : {500, 1150}) {
    const int from = screen().toPixelX(middle - 500), to = screen().toPixelX(middle + 50);
    int top = -1, bottom = -1, fill = 0, widest = 0, topWidth = 0, bottomWidth = 0;
    for (int y = 0; y < device::kScreenHeight; ++y) {
      int width = 0;
      for (int x = from; x <= to; ++x) {
        const int a = screen().attributeAt(x, y);
        fill += a == 2;
        width += a == 2 || a == 10;
      }
      if (width > 0) {
        if (top < 0) {
          top = y;
          topWidth = width;
        }
        bottom = y;
        bottomWidth = width;
      }
      widest = std::max(widest, width);
    }
    EXPECT_GT(fill, 15000) << middle;
    EXPECT_LT(3 * bottomWidth, widest) << "flat below like a bush at " << middle;
    EXPECT_LT(3 * topWidth, widest) << middle;
    EXPECT_GT(bottom - top, 60) << middle;
  }
}

TEST_F(FiguresTest, CopyTextPositionTruncatesTheRowAndRoundsTheColumn) {
  const std::vector<double> number = {6, 99}, question = {7, 99};
  // Copy 7 of a grid of ten from (50, -40): X0 = 750, Y0 = 60, so the row is
  // (60 - 100) \ 50 + 3 = 3 (truncated towards zero) and the column 0.06 * 750 + 2 = 47.
  drawFigureProgram(stage, number, 7, 7, 14, 0, 10, 10, 50, -40, 10, 0, -1, 1);
  EXPECT_EQ(textRow(3).substr(46, 3), "  7");
  // Copy 3 of a grid from (30, 200): X0 = 330, Y0 = 300: row 7, column 21.8 rounds to 22.
  drawFigureProgram(stage, question, 3, 3, 14, 0, 10, 10, 30, 200, 10, 0, -1, 1);
  EXPECT_EQ(textRow(7).substr(21, 4), "  ? ");
  EXPECT_EQ(screen().foreground(), 15);
}

TEST_F(FiguresTest, CopiesRunDownwardsWhenFirstIsAboveLast) {
  // The cursor ends behind the number printed last.
  drawFigureProgram(stage, std::vector<double>{6, 99}, 3, 1, 14, 0, 10, 10, 50, 0, 10, 0, -1, 1);
  EXPECT_EQ(textRow(3).substr(10, 3), "  1");
  EXPECT_EQ(textRow(3).substr(22, 3), "  3");
  EXPECT_EQ(screen().cursorColumn(), 14);
}

TEST_F(FiguresTest, NothingFigureDrawsNothingAndTextFiguresOnlyPrint) {
  drawFigures(stage, 1, 12, 15, 4, 106, 10, 10, 50, 0, 10, 0, -1, 1);
  EXPECT_TRUE(pageBlank());
  drawFigures(stage, 12, 12, 15, 4, 103, 10, 10, 50, 0, 10, 0, -1, 1);
  drawFigures(stage, 14, 14, 15, 4, 104, 10, 10, 50, 0, 10, 0, -1, 1);
  // Copies 12 and 14 stand at (250, 200) and (450, 200): row 5, columns 17 and 29.
  EXPECT_EQ(textRow(5).substr(16, 3), " 12");
  EXPECT_EQ(textRow(5).substr(28, 4), "  ? ");
  // Nothing but those seven text cells is drawn.
  int outside = 0;
  for (int y = 0; y < device::kScreenHeight; ++y)
    for (int x = 0; x < device::kScreenWidth; ++x) {
      const bool inText = y >= 4 * 14 && y < 5 * 14 && ((x >= 16 * 8 && x < 19 * 8) ||
                                                       (x >= 28 * 8 && x < 32 * 8));
      outside += !inText && screen().attributeAt(x, y) != 0;
    }
  EXPECT_EQ(outside, 0);
}

// ------------------------------------------------------------------ the figure table

// Every fill of every figure stays inside its border: drawn on a cleared page, the page's edges
// stay untouched. Rows cover the plain scales and the ways the screens draw their figures.
TEST_F(FiguresTest, NoFillEscapesItsFigure) {
  struct Way {
    int sx, sy, angle, mirror;
  };
  std::vector<std::pair<int, Way>> draws;
  for (const FigureShape& f : figureTable())
    for (int scale : {5, 10, 30}) draws.push_back({f.number, {scale, scale, -1, 1}});
  const std::pair<int, Way> screens[] = {
      {150, {30, 60, -1, 1}}, {101, {10, 18, -1, 1}}, {900, {20, 47, -1, 1}},
      {202, {85, 95, -1, 1}}, {17, {50, 50, 0, 1}},   {17, {14, 14, 0, 1}},
      {64, {100, 100, 0, 1}}, {65, {80, 80, 0, 1}},   {66, {80, 80, 0, 1}},
      {300, {10, 10, 0, -1}}, {300, {10, 10, 180, 1}}, {300, {10, 10, 180, -1}},
      {301, {10, 10, 0, -1}}, {301, {10, 10, 180, 1}}, {302, {10, 10, 180, -1}},
      {13, {8, 8, -1, 1}},    {27, {35, 35, -1, 1}},   {60, {85, 85, -1, 1}},
  };
  for (const auto& d : screens)
    if (!figureProgram(d.first).empty()) draws.push_back(d);
  const std::pair<int, int> colours[] = {{15, 4}, {8, 7}, {7, 7}, {12, 12}, {1, 14}};
  for (const auto& [figure, way] : draws)
    for (const auto& [colour, fill] : colours) {
      screen().clearScreen();
      // Design point (0, 0) at (40, 80), or the middle (5, 5) at the page's middle when turned.
      const int x0 = way.angle == -1 ? 40 - 10 * way.sx : 655 - 10 * way.sx;
      const int y0 = way.angle == -1 ? -20 : 540;
      drawFigures(stage, 1, 1, colour, fill, figure, way.sx, way.sy, x0, y0, 1, 0, way.angle,
                  way.mirror);
      bool edgesClean = true;
      for (int x = 0; x < device::kScreenWidth; ++x)
        edgesClean = edgesClean && screen().attributeAt(x, 0) == 0 &&
                     screen().attributeAt(x, device::kScreenHeight - 1) == 0;
      for (int y = 0; y < device::kScreenHeight; ++y)
        edgesClean = edgesClean && screen().attributeAt(0, y) == 0 &&
                     screen().attributeAt(device::kScreenWidth - 1, y) == 0;
      EXPECT_TRUE(edgesClean) << "figure " << figure << " scale " << way.sx << "x" << way.sy
                              << " angle " << way.angle << " mirror " << way.mirror
                              << " colours " << colour << "/" << fill;
    }
}

// The monkey's head is brown inside a dark outline of its own in every colours its callers give,
// the grey-on-grey of the game choice menu included, so it never dissolves into the page.
TEST_F(FiguresTest, TheMonkeyHasAHeadOfItsOwn) {
  struct Way {
    int colour, fill, page;
    const char* who;
  };
  const Way ways[] = {{7, 7, 7, "choice menu"}, {8, 6, 3, "playfield"}, {8, 8, 3, "cars"},
                      {15, 4, 0, "review sheet"}};
  for (const Way& way : ways)
    for (int scale : {10, 30}) {
      screen().setWindow(-10, 20, 1320, 1260, true);
      screen().drawLine(-10, 20, 1320, 1260, way.page, LineStyle::FilledBox);
      const int x0 = 300, y0 = 200;
      drawFigures(stage, 1, 1, way.colour, way.fill, 27, scale, scale, x0, y0, 1, 0, -1, 1);
      // Design point (px, py) of the copy.
      auto pixelX = [&](double px) { return screen().toPixelX(scale * px + x0 + 10 * scale); };
      const int row = screen().toPixelY(scale * 5.5 + y0 + 100);
      SCOPED_TRACE(std::string(way.who) + " at scale " + std::to_string(scale));
      // The cheeks between the head's edge (x 0.99 and 8.01) and the muzzle (1.94 and 7.06).
      for (double cheek : {1.45, 7.55}) {
        const int x = pixelX(cheek);
        EXPECT_EQ(screen().attributeAt(x, row), 6) << "cheek at " << cheek;
        // Outwards from the cheek: brown, then the dark outline, then the page.
        const int out = cheek < 5 ? -1 : 1;
        int k = x;
        while (screen().attributeAt(k, row) == 6) k += out;
        EXPECT_EQ(screen().attributeAt(k, row), 8) << "outline beside " << cheek;
        while (screen().attributeAt(k, row) == 8) k += out;
        EXPECT_EQ(screen().attributeAt(k, row), way.page) << "page beside " << cheek;
      }
    }
}

// The large digits and signs are drawn in the pixel window with their design point (0, 0) at
// (x + 10 size, y); each must stay inside its cell (x + 12 size, y)-(x + 17 size, y + 5 size).
TEST_F(FiguresTest, DigitsAndSignsFitTheirCells) {
  for (int size : {3, 5, 8}) {
    for (int glyph = 0; glyph <= 15; ++glyph) {
      screen().clearScreen();
      screen().setWindow(0, 0, 640, 350, true);
      const int x = 100, y = 100;
      drawFigures(stage, 1, 1, 4, 12, 800 + glyph, size, size, x, y - 100, 1, 0, -1, 1);
      int inside = 0, outside = 0;
      for (int py = 0; py < device::kScreenHeight; ++py)
        for (int px = 0; px < device::kScreenWidth; ++px) {
          if (screen().attributeAt(px, py) == 0) continue;
          const bool inCell = px >= x + 12 * size && px <= x + 17 * size && py >= y &&
                              py <= y + 5 * size;
          (inCell ? inside : outside) += 1;
        }
      EXPECT_GT(inside, 0) << "glyph " << glyph << " size " << size;
      EXPECT_EQ(outside, 0) << "glyph " << glyph << " size " << size;
    }
  }
}

TEST(FigureTable, HoldsTheFiguresTheScreensDraw) {
  for (int n : {6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 103, 104, 106, 150}) {
    const auto program = figureProgram(n);
    ASSERT_FALSE(program.empty()) << n;
    EXPECT_TRUE(program.back() == 99 || program.back() == 66 || program.back() == 67) << n;
  }
  EXPECT_TRUE(figureProgram(7777).empty());
}

// ------------------------------------------------------------------ rows, cells and blocks

TEST_F(FiguresTest, FigureRowStampsTheFirstCopyAtEveryStep) {
  // The banner row: places 12, 14, ... 20 of a grid of ten from (0, 0).
  drawFigureRow(stage, 6, 20, 12, 2, 10, 10, 10, 0, 0, 0, 4, 12);
  auto region = [&](int n) {
    const GridPlace p = gridPlace(n, 10, 10, 0, 0, 10, 0);
    device::PictureBuffer b;
    screen().capturePicture(p.x, p.y, p.x + 90, p.y + 80, b);
    return b.pixels;
  };
  const auto first = region(20);
  EXPECT_GT(std::count(first.begin(), first.end(), 4), 0);
  for (int n : {18, 16, 14, 12}) EXPECT_EQ(region(n), first) << n;
  const auto gap = region(13);
  EXPECT_EQ(std::count(gap.begin(), gap.end(), 0), static_cast<long>(gap.size()));
}

TEST_F(FiguresTest, CellsStandWhereTheFigureGridPutsItsCopies) {
  for (int n = 1; n <= 100; ++n) {
    const GridPlace p = gridPlace(n, 10, 10, 50, 0, 10, 0);
    EXPECT_EQ(p.x, 150 + 100 * ((n - 1) % 10));
    EXPECT_EQ(p.y, 100 + 100 * ((n - 1) / 10));
  }
  drawCells(stage, 37, 35, 1, 7, 8, 15, 0);
  for (int n : {35, 36, 37}) {
    const GridPlace p = gridPlace(n, 10, 10, 50, 0, 10, 0);
    EXPECT_EQ(at(p.x + 45, p.y + 40), 7) << n;  // face
    EXPECT_EQ(at(p.x + 45, p.y), 8) << n;       // top edge
    EXPECT_EQ(at(p.x + 90, p.y + 40), 8) << n;  // right edge
    EXPECT_EQ(at(p.x + 45, p.y + 80), 15) << n; // bottom edge
    EXPECT_EQ(at(p.x, p.y + 40), 15) << n;      // left edge
  }
  EXPECT_EQ(at(150 + 100 * 7 + 45, 440), 0);  // cell 38 was not asked for
}

TEST_F(FiguresTest, CellWithTheMonkeyEndsTheRun) {
  drawCells(stage, 5, 7, 1, 0, 8, 15, 27);
  // Cell 5 at (550, 100) got its face and the monkey but no edges; cells 6 and 7 nothing.
  EXPECT_GT(countPixels(6) + countPixels(8) + countPixels(15), 0);
  EXPECT_NE(at(595, 100), 8);
  for (double x = 650; x < 850; x += 5)
    for (double y = 100; y <= 180; y += 5) ASSERT_EQ(at(x, y), 0) << x << "," << y;
}

TEST_F(FiguresTest, TowerOfFiftySevenBlocks) {
  // size 20: blocks 20 by 15, columns 24 apart, 6 more from the sixth column, loose units 15 on.
  drawBlocks(stage, 1, 57, 100, 300, 20, 5, 15, 8, 15);
  // The standard window is back.
  EXPECT_EQ(screen().toPixelX(-10), 0);
  EXPECT_EQ(screen().toPixelY(1260), 349);
  screen().setWindow(0, 0, 640, 350, true);
  auto px = [&](int x, int y) { return screen().pixelAt(x, y); };
  auto blockAt = [&](int x, int y) { return px(x + 10, y + 7) == 5; };
  for (int column = 0; column < 5; ++column)
    for (int k = 1; k <= 10; ++k) EXPECT_TRUE(blockAt(100 + 24 * column, 300 - 15 * k)) << column;
  for (int k = 1; k <= 7; ++k) EXPECT_TRUE(blockAt(100 + 120 + 6 + 15, 300 - 15 * k)) << k;
  EXPECT_FALSE(blockAt(100 + 120 + 6 + 15, 300 - 15 * 8));
  // Between the fifth column (ending at 216) and the loose units (from 241) there is nothing:
  // without either shift a block would cover x = 238.
  EXPECT_EQ(px(238, 300 - 7), 0);
  EXPECT_EQ(px(242, 300 - 7), 5);
  // The bevel: light top and right, dark bottom and left (a block's top is covered by the bottom
  // of the block above, so the top edge shows on the column's top block).
  EXPECT_EQ(px(110, 150), 15);
  EXPECT_EQ(px(120, 292), 15);
  EXPECT_EQ(px(110, 300), 8);
  EXPECT_EQ(px(100, 292), 8);
}

TEST_F(FiguresTest, LooseUnitsSixToNineStandHigherWhenRaised) {
  for (bool raised : {false, true}) {
    screen().clearScreen();
    drawBlocks(stage, 1, 17, 100, 300, 20, 5, 15, 8, 0, raised);
    screen().setWindow(0, 0, 640, 350, true);
    auto block = [&](int y) { return screen().pixelAt(134, y); };
    // Loose unit 15 (the fifth) rests on four blocks; unit 16 stands 10 higher when raised.
    EXPECT_EQ(block(300 - 5 * 15 + 7), 5) << raised;
    EXPECT_EQ(block(300 - 6 * 15 + 7 - (raised ? 10 : 0)), 5) << raised;
    EXPECT_EQ(block(300 - 6 * 15 + 8), raised ? 0 : 5) << raised;
  }
}

// ------------------------------------------------------------------ movers

TEST_F(FiguresTest, MoveFigureCarriesTheCellAndLeavesTheEraseColour) {
  stage.eraseColour = 3;
  stage.pace.animationSpeed = 1000;
  // A block in cell 1 of a grid of ten from (50, 0), moved to cell 13.
  screen().drawLine(160, 110, 230, 170, 12, LineStyle::FilledBox);
  const double before = backend.elapsed();
  moveFigure(stage, 1, 13, 10, 10, 50, 0, 50, 0, 10, 10, 0, 0);
  EXPECT_EQ(at(200, 140), 3);   // erased where it stood
  EXPECT_EQ(at(400, 240), 12);  // arrived at (350, 200)
  EXPECT_EQ(at(280, 180), 0);   // no trail on the way
  // Four steps of 50 in x (the first two also in y), an animation pause after each.
  EXPECT_NEAR(backend.elapsed() - before, 4 * 1000 * 0.000055, 1e-6);
}

// A cell filled to its edges, carried across and down in steps of 50 from places that round
// to the pixels in different ways: every row and column it passes is given back.
TEST_F(FiguresTest, MovedFiguresLeaveNoTrailWhereverTheyStart) {
  for (int y0 = 0; y0 < 40; y0 += 3) {
    SCOPED_TRACE("grid at y " + std::to_string(y0));
    screen().clearScreen();
    standardWindow();
    stage.eraseColour = 0;
    screen().drawLine(350, y0 + 100, 395, y0 + 145, 12, LineStyle::FilledBox);
    const int cell = countPixels(12);
    moveFigure(stage, 1, 1, 5, 5, 600, 650 + y0, 300, y0, 1, 10, 0, 0);
    EXPECT_EQ(countPixels(12), cell);
  }
}

TEST_F(FiguresTest, PathRunsFromT0DownToT1WhenT0IsLarger) {
  stage.pace.calibrationCount = 1;
  // Buffer 2: a picture wider than a step, its leftmost column marked in 1, the rest in 2.
  screen().drawLine(0, 500, 20, 540, 2, LineStyle::FilledBox);
  screen().drawLine(0, 500, 0, 540, 1);
  screen().capturePicture(0, 500, 20, 540, stage.pictures[2]);
  screen().clearScreen();
  const double before = backend.elapsed();
  moveAlongPath(stage, -11, 2, 300, 100, 10, 0, 0, 0, 700);
  // Stamped downwards, each copy covers the marked column of the one before: only the last
  // copy, at x = 100, keeps it. Upwards every copy would keep it.
  EXPECT_EQ(at(100, 710), 1);
  for (double x = 110; x <= 300; x += 10) EXPECT_NE(at(x, 710), 1) << x;
  EXPECT_EQ(at(95, 710), 0);   // nothing before 100
  EXPECT_EQ(at(310, 710), 2);  // the copy at 300 is there
  // 21 positions, both ends included, a machine pause of 7 after each.
  EXPECT_NEAR(backend.elapsed() - before, 21 * 7 * 0.003, 1e-9);
}

TEST_F(FiguresTest, PathModeOneLeavesNoTrace) {
  stage.pace.calibrationCount = 1;
  screen().drawLine(-10, 20, 1320, 1260, 7, LineStyle::FilledBox);
  screen().drawLine(0, 500, 90, 600, 12, LineStyle::FilledBox);
  screen().capturePicture(0, 500, 90, 600, stage.pictures[1]);
  screen().drawLine(0, 500, 90, 600, 7, LineStyle::FilledBox);
  moveAlongPath(stage, 0, 1, 100, 900, 50, 0, 0, 400, 0);
  EXPECT_EQ(countPixels(12), 0);
}

// In mode 1 the figure stays in sight through every pause: it travels, it does not blink.
TEST(MovingPictures, PathModeOneShowsTheFigureThroughEveryPause) {
  struct Watch : device::HeadlessBackend {
    using HeadlessBackend::HeadlessBackend;
    void sleep(double seconds, device::Device& d) override {
      HeadlessBackend::sleep(seconds, d);
      int figure = 0;
      for (int y = 0; y < device::kScreenHeight; ++y)
        for (int x = 0; x < device::kScreenWidth; ++x) figure += d.screen().attributeAt(x, y) == 12;
      (figure > 0 ? shown : hidden) += 1;
    }
    int shown = 0, hidden = 0;
  };
  std::ostringstream messages;
  Watch backend(0, std::nullopt, ".", messages);
  device::Device dev(backend);
  Stage stage(dev);
  stage.pace = {1, 1000};
  auto& s = dev.screen();
  s.setGraphicsMode();
  s.setWindow(-10, 20, 1320, 1260, true);
  s.drawLine(-10, 20, 1320, 1260, 7, LineStyle::FilledBox);
  s.drawLine(0, 500, 90, 600, 12, LineStyle::FilledBox);
  s.capturePicture(0, 500, 90, 600, stage.pictures[1]);
  s.drawLine(0, 500, 90, 600, 7, LineStyle::FilledBox);
  moveAlongPath(stage, 10, 1, 0, 6.2832, 0.1, 1, 2, 0, 0);
  EXPECT_EQ(backend.shown, 2 * 63) << "an animation pause and a machine pause at every place";
  EXPECT_EQ(backend.hidden, 0);
}

TEST_F(FiguresTest, SpiralPathShrinksAndDriftingCentresMove) {
  // Type 5 loses one unit of radius per position; type 3 drifts 2 left and 1.5 down.
  screen().drawLine(0, 500, 4, 510, 9, LineStyle::FilledBox);
  screen().capturePicture(0, 500, 4, 510, stage.pictures[2]);
  screen().clearScreen();
  moveAlongPath(stage, 5, 2, 0, 0, 1, 200, 100, 600, 600);
  EXPECT_EQ(at(600 + 199, 600), 9);
  screen().clearScreen();
  moveAlongPath(stage, 3, 2, 0, 0, 1, 200, 100, 600, 600);
  EXPECT_EQ(at(798, 602), 9);
  screen().clearScreen();
  // Types 3 and 4 keep the caller's sign: a positive step from 24 down to 0 moves nothing.
  moveAlongPath(stage, 4, 2, 24, 0, 0.1, 200, 100, 600, 600);
  EXPECT_TRUE(pageBlank());
}

}  // namespace
}  // namespace tov
