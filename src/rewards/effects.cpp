/*
 * Draws two animations on the stage: a turtle spiral with a shadow, and a cell picture moved along
 * a path and back. Both take their random choices from the device's own generator, so a seeded
 * device repeats them. The spiral picks its turn and variant first, may walk the whole path once
 * without drawing to fix its pause, then walks it again with lines.
 */
#include "rewards/effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "figures/pauses.h"
#include "figures/figures.h"

namespace tov {

namespace {

// Gives 0 to count - 1, as long as random() stays below 1.
int randomBelow(Stage& stage, int count) {
  return static_cast<int>(std::floor(stage.dev.random() * count));
}

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int toInt(double v) { return static_cast<int>(std::nearbyint(v)); }

// Turning steps of the spiral in degrees; the first twelve draw all three variants, the rest
// only the two that follow the turtle.
constexpr std::array<int, 30> kSpiralTurns = {83,  89,  103, 118, 119, 121, 131, 149, 154, 166,
                                              178, 179, 20,  75,  80,  96,  100, 108, 126, 135,
                                              140, 144, 150, 160, 162, 165, 168, 170, 171, 176};

}  // namespace

void spiralEffect(Stage& stage, int argument, double seconds) {
  auto& screen = stage.screen();
  screen.setWindow(-10, 20, 1600, 1260, true);
  int c = 0;
  if (argument == 0) {
    c = 1 + randomBelow(stage, 4);
    screen.setPalette(0, 8 * randomBelow(stage, 8));
  }
  const int index = 1 + randomBelow(stage, 30);
  const int turn = kSpiralTurns[index - 1];
  // The index counts from 1, so 1 to 12 may give variant 0, 1 or 2 and 13 to 30 only 1 or 2.
  const int variant = index > 12 ? 1 + randomBelow(stage, 2) : randomBelow(stage, 3);
  // Variant 2 starts further left to leave room for its second spiral, 680 to the right.
  const int startX = variant == 2 ? 430 : 800, startY = 630;
  // The colour eight places on, wrapped to 0-15: 1 gives 9, and 0 gives 8.
  const int shadow = (c - 8) & 15;
  // The turtle's walk, step by step, until its next point leaves the area.
  struct Walk {
    int x, y, heading = 90;
    double length = 5;
    // Only computes the next point; advance must follow, or the walk stays where it is.
    bool next(int turn, int& nx, int& ny) {
      const double h = heading * std::numbers::pi / 180;
      nx = toInt(x + length * std::cos(h));
      ny = toInt(y - length * std::sin(h));
      return nx > 50 && nx <= 1400 && ny > 50 && ny <= 1400;
    }
    void advance(int turn, int nx, int ny) {
      x = nx;
      y = ny;
      // Each step is longer than the last (turn 83 adds 0.83), so the walk is bound to leave the
      // area.
      length += turn / 100.0;
      heading = (heading + turn) % 360;
    }
  };
  int units = 10;
  if (seconds > 0) {
    // Counted beforehand, so that every spiral takes about the time asked.
    Walk dry{startX, startY};
    long steps = 0;
    for (int nx, ny; dry.next(turn, nx, ny); ++steps) dry.advance(turn, nx, ny);
    if (steps > 0)
      units = std::clamp(toInt(seconds / (steps * kMachinePauseUnit)), 1, 10);
  }
  Walk walk{startX, startY};
  auto line = [&](int x1, int y1, int x2, int y2, int colour, int shadowColour) {
    // The shadow goes first, so that the line itself lies on top where they overlap.
    screen.drawLine(x1 + 6, y1 + 6, x2 + 6, y2 + 6, shadowColour);
    screen.drawLine(x1, y1, x2, y2, colour);
  };
  for (int nx, ny; walk.next(turn, nx, ny);) {
    const int x = walk.x, y = walk.y;
    switch (variant) {
      case 0:
        line(startX, startY, nx, ny, c, shadow);
        break;
      case 1:
        line(x, y, nx, ny, c, shadow);
        break;
      default:
        line(x, y, nx, ny, c, shadow);
        line(x + 680, y, nx + 680, ny, shadow, c);
        break;
    }
    walk.advance(turn, nx, ny);
    machinePause(stage, units);
  }
  screen.setWindow(-10, 1260, 1320, 20, true);
}

void loopingCellEffect(Stage& stage, int& variant, int pauseUnits) {
  auto& screen = stage.screen();
  // The choice is written back, so a caller passing the same variable again keeps its colour.
  if (variant == 0) {
    variant = 1 + randomBelow(stage, 4);
    screen.setPalette(0, 8 * randomBelow(stage, 8));
  }
  const double rx = 150 + 100 * stage.dev.random();
  const double ry = 100 + 200 * stage.dev.random();
  // Both passes use the same radii; the second path runs the first one's range backwards, 24 to 0.
  for (int pass = 0; pass < 2; ++pass) {
    drawCells(stage, 40, 40, 1, 8 + variant, 8, 2, 0);
    screen.capturePicture(1050, 400, 1139, 480, stage.pictures[2]);
    moveAlongPath(stage, 3, 2, 0, 24, 0.1, rx, ry, 1050 - rx, 400, pauseUnits);
    moveAlongPath(stage, 4, 2, 24, 0, -0.1, rx, ry, 570 - rx, 760, pauseUnits);
  }
}

}  // namespace tov
