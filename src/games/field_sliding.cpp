#include "games/field_sliding.h"

#include <string>

#include "figures/figures.h"
#include "games/events.h"
#include "games/problem.h"
#include "games/sums.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

constexpr int kStep = 50;
constexpr int kMarkerWidth = 90, kMarkerHeight = 80;

// A new marker at the start square: the square's background into picture buffer 2, then the
// tile with the number on it into buffer 1. The number is printed first, so that the paint of
// the tile stops at its digits and the tile carries the number wherever it goes.
void newMarker(GameContext& ctx, int number) {
  auto& s = ctx.screen();
  const auto [x, y] = kMarkerStart;
  filledBox(s, x, y, x + kMarkerWidth, y + kMarkerHeight, 0);
  s.capturePicture(x, y, x + kMarkerWidth, y + kMarkerHeight, ctx.stage.pictures[2]);
  s.setColor(15);
  s.moveCursor(3, 2);
  s.printFormatted("###", {static_cast<double>(number)});
  s.drawLine(x, y, x + kMarkerWidth, y + kMarkerHeight, 15, device::LineStyle::Box);
  // Painted from below the digits; the paint cannot reach the holes of digits such as 4 or 8.
  s.paintArea(x + 45, y + kMarkerHeight - 6, 3, 15);
  for (int py = s.toPixelY(y) + 1; py < s.toPixelY(y + kMarkerHeight); ++py)
    for (int px = s.toPixelX(x) + 1; px < s.toPixelX(x + kMarkerWidth); ++px)
      if (s.attributeAt(px, py) == 0) s.setPixel(s.toLogicalX(px), s.toLogicalY(py), 3);
  s.drawLine(x, y + kMarkerHeight, x + kMarkerWidth, y + kMarkerHeight, 8);
  s.drawLine(x, y, x, y + kMarkerHeight, 8);
  s.capturePicture(x, y, x + kMarkerWidth, y + kMarkerHeight, ctx.stage.pictures[1]);
}

void moveMarker(GameContext& ctx, MarkerPlace from, MarkerPlace to) {
  auto& s = ctx.screen();
  s.placePicture(from.x, from.y, ctx.stage.pictures[2]);
  s.capturePicture(to.x, to.y, to.x + kMarkerWidth, to.y + kMarkerHeight, ctx.stage.pictures[2]);
  s.placePicture(to.x, to.y, ctx.stage.pictures[1]);
}

// A found cell: sunken in the tile's colour, with a little boat.
void markFound(GameContext& ctx, int n) {
  drawCells(ctx.stage, n, n, 1, 3, 8, 11, 0);
  const MarkerPlace at = cellCorner(n);
  drawFigures(ctx.stage, 1, 1, 8, 8, 24, 10, 10, at.x - 100, at.y - 100, 1, 0, -1, 1);
}

}  // namespace

MarkerPlace cellCorner(int n) { return {150 + 100 * ((n - 1) % 10), 100 + 100 * ((n - 1) / 10)}; }

MarkerPlace markerAfter(MarkerPlace at, Arrow arrow) {
  switch (arrow) {
    case Arrow::left: if (at.x > 20) at.x -= kStep; break;
    case Arrow::right: if (at.x < 1200) at.x += kStep; break;
    case Arrow::down: if (at.y < 1150) at.y += kStep; break;
    case Arrow::up: if (at.y > 60) at.y -= kStep; break;
    default: break;
  }
  return at;
}

SeriesEnd fieldSlidingGame(GameContext& ctx) {
  GameState& gs = ctx.game;
  for (;;) {
    generateProblem(ctx);
    const int asked = ctx.problem[slot::answer];
    const double start = ctx.dev.secondsSinceMidnight();
    newMarker(ctx, asked);
    traceProblemShown(ctx.dev, ctx.problem);
    const MarkerPlace target = cellCorner(asked);
    MarkerPlace at = kMarkerStart;

    HoldSecond hold;
    double solvedAt = 0;
    for (;;) {
      updateElapsed(ctx);
      if (gs.elapsedSeconds >= kGameSeconds) return SeriesEnd::timeUp;
      const char k = takeArrowKey(gs, ctx.dev.readKey());
      const Arrow arrow = arrowOf(k);
      if (arrow == Arrow::stop) return SeriesEnd::stopped;
      if (arrow != Arrow::none) {
        const MarkerPlace to = markerAfter(at, arrow);
        if (!(to == at)) moveMarker(ctx, at, to);
        traceArrowMove(ctx.dev, k, !(to == at), {{"x", to.x}, {"y", to.y}});
        at = to;
      }
      solvedAt = ctx.dev.secondsSinceMidnight();
      if (hold.held(at == target, solvedAt)) break;
    }

    const double taken = secondsBetween(start, solvedAt);
    scoreSolved(gs, taken);
    markFound(ctx, asked);
    traceSolved(ctx, asked, taken);
    if (gs.rightStreak >= 5) {
      ctx.dev.delaySeconds(0.5);
      return SeriesEnd::fiveRight;
    }
    if (gs.wrongStreak >= 5) return SeriesEnd::fiveWrong;
  }
}

}  // namespace tov
