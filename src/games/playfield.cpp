#include "games/playfield.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "figures/figures.h"
#include "games/catalogue.h"
#include "games/clock.h"
#include "games/estimation.h"
#include "games/monkey.h"
#include "games/problem.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

using device::LineStyle;

void palette(GameContext& ctx, std::initializer_list<std::pair<int, int>> entries) {
  for (auto [attribute, colour] : entries) ctx.screen().setPalette(attribute, colour);
}

void line(GameContext& ctx, double x1, double y1, double x2, double y2, int colour) {
  ctx.screen().drawLine(x1, y1, x2, y2, colour);
}

void pixelWindow(GameContext& ctx) { ctx.screen().setWindow(0, 0, 640, 350, true); }

// One copy of a figure with its design point (0, 0) at (x, y).
void figureAt(GameContext& ctx, int figure, int sx, int sy, int x, int y, int colour, int fill) {
  drawFigures(ctx.stage, 1, 1, colour, fill, figure, sx, sy, x - 10 * sx, y - 100, 1, 0, -1, 1);
}

// One copy turned by 0 degrees, so that its middle, design point (5, 5), lies at (x, y).
void figureCentredAt(GameContext& ctx, int figure, int scale, int x, int y, int colour, int fill) {
  drawFigures(ctx.stage, 1, 1, colour, fill, figure, scale, scale, x - 10 * scale, y - 100, 1, 0, 0,
              1);
}

// Spokes of a wheel or rays of the sun: a draw string from a pixel centre, turned every 15 or
// 45 degrees.
void spokes(GameContext& ctx, int px, int py, int everyDegrees, int count,
            const std::string& stroke) {
  auto& s = ctx.screen();
  for (int k = 0; k < count; ++k) {
    s.drawString("BM" + std::to_string(px) + "," + std::to_string(py) + " TA" +
                 std::to_string(everyDegrees * k) + " " + stroke);
  }
  s.drawString("TA0");
}

// Block building: the tower of the current number, and the block picture in buffer 1 that the
// game stamps while the tower grows.
void blockBuildingField(GameContext& ctx) {
  auto& s = ctx.screen();
  palette(ctx, {{0, 24}});
  drawPanel(ctx.screen(), -10, 20, 1320, 1260, 7, 11, 8);
  drawPanel(ctx.screen(), 200, 1020, 1030, 1260, 0, 11, 8);
  // The line at the height of five blocks.
  line(ctx, -10, 625, 1320, 625, 11);
  generateProblem(ctx);
  const int height = ctx.problem[slot::answer];
  if (height > 0) {
    drawBlocks(ctx.stage, 1, height, 120, 280, 30, 14, 15, 8, 0);
  } else {
    // No tower yet; the block picture is made all the same and the place cleared again.
    drawBlocks(ctx.stage, 1, 1, 120, 280, 30, 14, 15, 8, 0);
    pixelWindow(ctx);
    filledBox(ctx.screen(), 120, 258, 150, 280, 7);
    setStandardWindow(ctx.screen());
  }
  s.setColor(14);
}

// The number line of games 2 and 8: a strip of ticks between two wheels, the pointer below it.
void numberLineField(GameContext& ctx) {
  auto& s = ctx.screen();
  palette(ctx, {{0, 56}});
  drawPanel(ctx.screen(), -10, 20, 1320, 395, 7, 15, 8);
  filledBox(ctx.screen(), -10, 400, 1320, 480, 0);
  s.drawLine(-10, 400, 1320, 480, 12, LineStyle::Box);
  for (int x = 100; x <= 1200; x += 100) line(ctx, x, 405, x, 475, 12);
  drawPanel(ctx.screen(), -10, 485, 1320, 1100, 7, 15, 8);
  // Posts at both ends.
  drawPanel(ctx.screen(), -10, 300, 0, 530, 3, 3, 3);
  drawPanel(ctx.screen(), 1300, 300, 1330, 530, 3, 3, 3);
  drawPanel(ctx.screen(), -10, 250, 200, 350, 4, 15, 8);
  drawPanel(ctx.screen(), 1110, 250, 1330, 350, 4, 15, 8);
  // The left wheel: a tyre around a dark hub with its spokes.
  s.drawCircle(100, 305, 70, 11);
  s.paintArea(100, 305, 3, 11);
  s.drawCircle(100, 305, 55, 0);
  s.paintArea(100, 305, 0, 0);
  s.drawCircle(100, 305, 58, 8);
  spokes(ctx, 53, 80, 45, 8, "C3 U17");
  // The right wheel is the same picture.
  s.capturePicture(30, 210, 170, 395, ctx.stage.pictures[1]);
  s.placePicture(1130, 210, ctx.stage.pictures[1]);
  drawPanel(ctx.screen(), 265, 730, 700, 840, 0, 8, 15);
  // The pointer: its tip at the fifth label of the strip, the number under it.
  figureAt(ctx, 900, 20, 47, 365, 505, 11, 3);
}

// One bar of the splitting template, from the rim of one disc to the rim of another.
void templateBar(GameContext& ctx, double x1, double y1, double x2, double y2) {
  auto& s = ctx.screen();
  // The discs are ellipses in window units: 80 across and 80 / 0.8043 down.
  const double rx = 77, ry = 77 * 1.2435;
  const double halfWidth = 16;
  auto rimParameter = [&](double sx, double sy, double cx, double cy, double dx, double dy) {
    // Smallest t > 0 where (sx, sy) + t (dx, dy) leaves the ellipse around (cx, cy).
    const double ux = (sx - cx) / rx, uy = (sy - cy) / ry, vx = dx / rx, vy = dy / ry;
    const double a = vx * vx + vy * vy, b = 2 * (ux * vx + uy * vy), c = ux * ux + uy * uy - 1;
    return (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
  };
  const double dx = x2 - x1, dy = y2 - y1;
  for (double off : {-halfWidth, halfWidth}) {
    const double t1 = rimParameter(x1 + off, y1, x1, y1, dx, dy);
    const double t2 = rimParameter(x2 + off, y2, x2, y2, -dx, -dy);
    line(ctx, x1 + off + t1 * dx, y1 + t1 * dy, x2 + off - t2 * dx, y2 - t2 * dy, 11);
  }
  s.paintArea((x1 + x2) / 2, (y1 + y2) / 2, 0, 11);
}

// The splitting template: three connected discs, the whole on top.
void splittingField(GameContext& ctx) {
  auto& s = ctx.screen();
  palette(ctx, {{0, 24}, {6, 28}, {9, 16}});
  drawPanel(ctx.screen(), 0, 30, 1310, 1090, 6, 8, 11);
  s.drawCircle(650, 389, 80, 11);
  s.paintArea(650, 389, 0, 11);
  s.drawCircle(650, 389, 70, 11);
  s.paintArea(650, 389, 1, 11);
  s.capturePicture(570, 281, 730, 497, ctx.stage.pictures[2]);
  s.placePicture(405, 593, ctx.stage.pictures[2]);
  s.placePicture(745, 593, ctx.stage.pictures[2]);
  templateBar(ctx, 650, 389, 485, 701);
  templateBar(ctx, 650, 389, 826, 701);
}

// The hundred field of game 5: fewer cells and fewer printed numbers as the level rises.
void hundredField(GameContext& ctx, int level) {
  palette(ctx, {{0, 7}});
  if (level <= 6) {
    const int band = (level - 1) % 3;  // 0, 1, 2: three, six or ten rows
    const int cells = band == 0 ? 30 : band == 1 ? 60 : 100;
    const bool numbered = level <= 3;
    for (int n = 1; n <= cells; ++n) {
      const bool withNumber = numbered && (n <= 11 || n % 10 == 1);
      drawCells(ctx.stage, n, n, 1, 7, 15, 8, withNumber ? 103 : 0);
    }
  } else {
    drawPanel(ctx.screen(), 150, 100, 1140, level == 7 ? 700 : 1080, 7, 15, 8);
  }
  filledBox(ctx.screen(), 150, 590, 1140, 592, 12);
  filledBox(ctx.screen(), 644, 100, 646, 1080, 12);
}

void bagField(GameContext& ctx) {
  palette(ctx, {{0, 24}, {7, 23}});
  line(ctx, -10, 1050, 1320, 1050, 7);
  figureAt(ctx, 202, 105, 105, -30, -105, 7, 4);
}

// The loading scene of game 9: a platform on the left, a lorry with its driver, a striped road.
// Attributes 3, 4 and 5 take turns in the road and the hubs, so that a palette change moves both.
void loadingField(GameContext& ctx) {
  auto& s = ctx.screen();
  palette(ctx, {{0, 0}, {6, 4}, {11, 24}, {1, 32}, {7, 35}, {3, 0}, {5, 0}});
  filledBox(ctx.screen(), -10, 20, 1320, 990, 7);
  s.drawLine(-10, 805, 405, 807, 6);
  s.drawLineTo(330, 900, 6);
  s.drawLineTo(330, 990, 6);
  s.drawLineTo(-10, 990, 6);
  s.drawLineTo(-10, 805, 6);
  s.paintArea(100, 900, 6, 6);
  for (int x = -10; x < 1320; x += 90) {
    filledBox(ctx.screen(), x, 1000, x + 30, 1030, 3);
    filledBox(ctx.screen(), x + 30, 1000, x + 60, 1030, 4);
    filledBox(ctx.screen(), x + 60, 1000, x + 90, 1030, 5);
  }
  figureAt(ctx, 60, 85, 85, 550, 310, 10, 11);
  for (int hub : {343, 575}) {
    auto& screen = ctx.screen();
    for (int k = 0; k < 25; ++k) {
      screen.drawString("BM" + std::to_string(hub) + ",256 TA" + std::to_string(15 * k) +
                        " BU8 C" + std::to_string(3 + k % 3) + " U5");
    }
    screen.drawString("TA0");
  }
  figureAt(ctx, 27, 10, 10, 1140, 570, 8, 6);
  s.drawLine(550, 350, 1100, 800, 10, LineStyle::Box);
  filledBox(ctx.screen(), 555, 355, 1095, 798, 1);
  line(ctx, 545, 640, 545, 805, 8);
}

void floorsField(GameContext& ctx) {
  palette(ctx, {{0, 7}, {11, 14}});
  filledBox(ctx.screen(), -10, 994, 1400, 1094, 8);
  filledBox(ctx.screen(), -10, 500, 1400, 503, 8);
}

// A sunny landscape with a cloud on either side, where the parts of the whole are flashed.
void flashSplitField(GameContext& ctx) {
  auto& s = ctx.screen();
  palette(ctx, {{1, 2}, {13, 24}});
  spokes(ctx, 110, 50, 15, 25, "BU26 C14 U14");
  s.drawCircle(218, 198, 60, 14);
  s.paintArea(218, 198, 14, 14);
  filledBox(ctx.screen(), -10, 900, 1320, 1094, 13);
  figureCentredAt(ctx, 64, 100, 500, 660, 10, 2);
  figureCentredAt(ctx, 64, 100, 1150, 660, 10, 1);
  ctx.dev.delaySeconds(1);
}

// The super-fast games: a field for the sums, the time bar of 125 seconds, the score.
void superFastField(GameContext& ctx) {
  auto& s = ctx.screen();
  palette(ctx, {{4, 36}, {12, 4}, {0, 2}, {7, 14}});
  drawPanel(ctx.screen(), -10, 20, 1320, 981, 7, 15, 8);
  for (int x = 30; x <= 1270; x += 10) {
    filledBox(ctx.screen(), x, 1010, x + 10, 1050, 12);
    s.drawLine(x, 1010, x + 10, 1050, 4, LineStyle::Box);
  }
  drawPanel(ctx.screen(), 520, 240, 781, 350, 0, 15, 8);
  s.setColor(15);
  textAt(ctx.screen(), 6, 35, "score:  0");
}

// The unnumbered line from 0 to 100 of game 14; its ticks thin out as the level rises.
void estimationLineField(GameContext& ctx, int level) {
  auto& s = ctx.screen();
  palette(ctx, {{0, 14}, {7, 14}});
  filledBox(ctx.screen(), -10, 100, 1390, 146, 1);
  s.drawLine(-10, 100, 1390, 146, 8, LineStyle::Box);
  if (level <= 6) {
    for (int k = 0; k <= 100; ++k) {
      const int x = 46 + 12 * k;
      int length = 20, colour = 8;
      if (k % 5 == 0 && level <= 4) length = 30, colour = 12;
      if (k % 10 == 0 && level <= 2) length = 40, colour = 15;
      line(ctx, x, 740, x, 740 - length, colour);
    }
  }
  filledBox(ctx.screen(), -10, 742, 1390, 750, 8);
  // The end labels stand where the guesses are labelled: copy g at (12 g, 1000).
  drawFigures(ctx.stage, 0, 0, 8, 7, 100, 10, 10, 0, 900, 100, 0, -1, 1);
  drawFigures(ctx.stage, 100, 100, 8, 7, 100, 10, 10, -8800, 900, 100, 0, -1, 1);
}

void fishField(GameContext& ctx) {
  palette(ctx, {{0, 24}, {1, 44}, {2, 23}});
  drawPanel(ctx.screen(), 30, 1055, 1280, 1100, 3, 15, 8);
}

// Two lorries in front of a skyline, a monkey driving each.
void carSplitField(GameContext& ctx) {
  auto& s = ctx.screen();
  palette(ctx, {{13, 63}});
  figureAt(ctx, 501, 100, 100, -10, -600, 14, 15);
  line(ctx, -10, 540, 1320, 540, 14);
  s.paintArea(600, 400, 3, 14);
  line(ctx, -10, 540, 1320, 540, 8);
  figureAt(ctx, 60, 70, 70, 5, 360, 15, 9);
  figureAt(ctx, 60, 70, 70, 670, 360, 9, 15);
  figureAt(ctx, 27, 10, 10, 480, 550, 8, 6);
  figureAt(ctx, 27, 10, 10, 1150, 550, 8, 6);
}

// The lift shaft of game 22 with its three cabin windows and two floors.
void liftField(GameContext& ctx) {
  auto& s = ctx.screen();
  palette(ctx, {{0, 24}, {5, 4}, {13, 4}, {15, 4}, {7, 4}});
  filledBox(ctx.screen(), 121, 0, 672, 1020, 7);
  filledBox(ctx.screen(), -10, 0, 108, 1020, 3);
  filledBox(ctx.screen(), 685, 0, 1300, 1020, 3);
  filledBox(ctx.screen(), -10, 1020, 1400, 1023, 11);
  filledBox(ctx.screen(), 110, 0, 121, 1023, 11);
  filledBox(ctx.screen(), 672, 0, 683, 1023, 11);
  for (int y : {261, 161, 61})
    s.drawString("BM345," + std::to_string(y) + " C11 R90 U30 L90 D30 BE4 P0,11");
  s.drawString("BM65,193 C11 R261 U12 L261 D12 BE5 P3,11");
  s.drawString("BM65,95 C11 R261 U12 L261 D12 BE5 P3,11");
  s.setColor(15);
}

void monkeyField(GameContext& ctx) {
  palette(ctx, {{0, 24}, {7, 24}, {6, 36}});
  drawMonkeyField(ctx, 0, 0);  // every square unwalked, no monkey yet
}

// The double sum: two bags above a framed strip for the two linked sums.
void doubleSumField(GameContext& ctx) {
  palette(ctx, {{0, 24}, {2, 0}, {11, 7}, {1, 9}, {10, 27}});
  filledBox(ctx.screen(), -10, 900, 1320, 910, 2);
  filledBox(ctx.screen(), -10, 1250, 1320, 1260, 2);
  filledBox(ctx.screen(), -10, 900, -6, 1260, 2);
  filledBox(ctx.screen(), 1310, 900, 1320, 1260, 2);
  filledBox(ctx.screen(), -10, 965, 1320, 973, 2);
  filledBox(ctx.screen(), -2, 975, 1308, 1248, 11);
  figureAt(ctx, 202, 85, 95, -200, -150, 7, 4);
  figureAt(ctx, 202, 85, 95, 400, -150, 7, 4);
}

void drawBackground(GameContext& ctx, int game, int level) {
  switch (game) {
    case games::a: blockBuildingField(ctx); break;
    case games::b:
    case games::h: numberLineField(ctx); break;
    case games::c: splittingField(ctx); break;
    case games::d:
      palette(ctx, {{0, 10}, {7, 35}, {10, 19}, {9, 27}});
      drawPanel(ctx.screen(), 100, 165, 1080, 976, 7, 8, 10);
      break;
    case games::e: hundredField(ctx, level); break;
    case games::g: bagField(ctx); break;
    case games::i: loadingField(ctx); break;
    case games::j: floorsField(ctx); break;
    case games::k: flashSplitField(ctx); break;
    case games::l:
    case games::z: superFastField(ctx); break;
    case games::n: estimationLineField(ctx, level); break;
    case games::o: fishField(ctx); break;
    case games::r: palette(ctx, {{3, 12}, {6, 36}}); break;
    case games::u: palette(ctx, {{0, 24}, {2, 0}}); break;
    case games::v: carSplitField(ctx); break;
    case games::w: liftField(ctx); break;
    case games::q: drawClockFace(ctx); break;
    case games::t: drawBlockArea(ctx); break;
    case games::x: monkeyField(ctx); break;
    case games::y: doubleSumField(ctx); break;
    default: break;  // f, m, p
  }
}

// The hint of the arrow-key games, until the first problem of the game is scored.
void arrowKeyHint(GameContext& ctx, int game) {
  auto& s = ctx.screen();
  if (game == games::e || game == games::h || game == games::q) {
    s.setColor(11);
    textAt(ctx.screen(), 23, 32, "druk op de pijltjes");
    s.setColor(15);
  } else if (game == games::a) {
    drawPanel(ctx.screen(), 200, 30, 1030, 160, 0, 11, 8);
    s.setColor(15);
    textAt(ctx.screen(), 2, 30, "Druk op de pijltjes");
  }
}

}  // namespace

void drawPlayfield(GameContext& ctx) {
  const int game = ctx.game.currentGame;
  const int level = std::clamp<int>(ctx.game.currentLevel, 1, 8);
  resetScreen(ctx.screen(), 15, 7);
  setStandardWindow(ctx.screen());
  drawBackground(ctx, game, level);
  setStandardWindow(ctx.screen());
  if (ctx.game.gameScore == 0) arrowKeyHint(ctx, game);
  // The block-building field shows its first problem.
  traceProblemShown(ctx.dev, ctx.problem);
}

}  // namespace tov
