#include "games/block_building.h"

#include <array>
#include <string>

#include "figures/pauses.h"
#include "games/events.h"
#include "games/messages.h"
#include "games/problem.h"
#include "games/sums.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

// The tower is drawn in the pixel-like window (0, 0)-(640, 350), as the playfield drew it.
void pixelWindow(device::Screen& s) { s.setWindow(0, 0, 640, 350, true); }

constexpr int kColumns = 10;
// The line at the height of five blocks.
constexpr int kFiveLineY = 170;

std::int16_t& height(GameContext& ctx) { return ctx.problem[slot::previousAnswer]; }

// Block k (1-100): ten to a column, the tens from left to right, a wider gap after the fifth.
int blockX(int k) { return 120 + 36 * ((k - 1) / 10) + 9 * (k / 51); }
int blockY(int k) { return 280 - 22 * ((k - 1) % 10 + 1); }
int columnOf(int k) { return (k - 1) / 10; }

// Redraws the positions between two heights one at a time, so that the tower grows and shrinks
// block by block. Where blocks are taken away the line at five blocks comes back.
void rebuild(GameContext& ctx, int from, int to) {
  auto& s = ctx.screen();
  const auto& block = ctx.stage.pictures[1];
  const auto& empty = ctx.stage.pictures[2];
  pixelWindow(s);
  if (to > from) {
    for (int k = from + 1; k <= to; ++k) {
      s.placePicture(blockX(k), blockY(k), block);
      machinePause(ctx.stage, 4);
    }
  } else {
    std::array<bool, kColumns> lineCovered{};
    for (int k = from; k > to; --k) {
      s.placePicture(blockX(k), blockY(k), empty);
      // The empty pictures of blocks 5 and 6 of a column cover the line.
      const int inColumn = (k - 1) % 10 + 1;
      if (inColumn == 5 || inColumn == 6) lineCovered[columnOf(k)] = true;
      machinePause(ctx.stage, 4);
    }
    for (int c = 0; c < kColumns; ++c) {
      if (!lineCovered[c]) continue;
      const int x = blockX(10 * c + 1);
      s.drawLine(x, kFiveLineY, x + 35, kFiveLineY, 11);
    }
    // The new top block lost its upper edge to the empty picture.
    if (to > 0) s.placePicture(blockX(to), blockY(to), block);
  }
  setStandardWindow(s);
}

void clearPrompt(device::Screen& s) {
  pixelWindow(s);
  filledBox(s, 110, 300, 480, 340, 0);
  setStandardWindow(s);
}

// The tower flashes through five light colours, half a second each.
void flashTower(GameContext& ctx) {
  for (int colour = 58; colour <= 62; ++colour) {
    ctx.screen().setPalette(14, colour);
    ctx.dev.delaySeconds(0.5);
  }
}

}  // namespace

int chooseTowerNumber(GameContext& ctx) {
  ProblemState& p = ctx.problem;
  generateProblem(ctx);
  const int tower = height(ctx);  // the number asked before, which the tower holds
  if (p[slot::answer] != tower) return p[slot::answer];
  if (tower != kInsteadOfHeight) {
    p[slot::answer] = kInsteadOfHeight;
  } else {
    // That problem is not asked; another one of the level is.
    do {
      p.untraced.reset();
      generateProblem(ctx);
    } while (p[slot::answer] == tower);
  }
  // The trace tells the number asked.
  if (p.untraced) p.untraced->slots = p.slots;
  return p[slot::answer];
}

int towerAfter(int height, Arrow arrow) {
  switch (arrow) {
    case Arrow::right: return height < 91 ? height + 10 : height;
    case Arrow::left: return height > 9 ? height - 10 : height;
    case Arrow::up: return height < kTallestTower ? height + 1 : height;
    case Arrow::down: return height > 0 ? height - 1 : height;
    default: return height;
  }
}

SeriesEnd blockBuildingGame(GameContext& ctx) {
  auto& s = ctx.screen();
  GameState& gs = ctx.game;
  for (;;) {
    const int asked = chooseTowerNumber(ctx);
    const double start = ctx.dev.secondsSinceMidnight();
    s.setColor(15);
    textAt(s, 23, 30, " Maak");
    drawNumber(ctx, 1, asked, 1, 5, 260, 308, 11, 8, 0);
    traceProblemShown(ctx.dev, ctx.problem);
    pixelWindow(s);
    s.capturePicture(20, 20, 50, 42, ctx.stage.pictures[2]);
    setStandardWindow(s);

    ctx.dev.discardKeys();
    HoldSecond hold;
    double solvedAt = 0;
    for (;;) {
      updateElapsed(ctx);
      if (gs.elapsedSeconds >= kGameSeconds) return SeriesEnd::timeUp;
      const char k = takeArrowKey(gs, ctx.dev.readKey());
      const Arrow arrow = arrowOf(k);
      if (arrow == Arrow::stop) return SeriesEnd::stopped;
      if (arrow != Arrow::none) {
        const int from = height(ctx);
        const int to = towerAfter(from, arrow);
        ctx.problem[slot::variant] = static_cast<std::int16_t>(from);
        height(ctx) = static_cast<std::int16_t>(to);
        if (to != from) rebuild(ctx, from, to);
        traceArrowMove(ctx.dev, k, to != from, {{"height", to}});
      }
      solvedAt = ctx.dev.secondsSinceMidnight();
      if (hold.held(height(ctx) == asked, solvedAt)) break;
    }

    // The child's time ends when the tower has held the number; the flash is the program's.
    const double taken = secondsBetween(start, solvedAt);
    scoreSolved(gs, taken);
    clearPrompt(s);
    s.setColor(14);
    printPraise(ctx, 23, 33);
    traceSolved(ctx, asked, taken);
    flashTower(ctx);
    clearPrompt(s);
    if (gs.rightStreak >= 5) {
      ctx.dev.delaySeconds(0.5);
      return SeriesEnd::fiveRight;
    }
    if (gs.wrongStreak >= 5) return SeriesEnd::fiveWrong;
  }
}

}  // namespace tov
