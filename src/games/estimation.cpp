/*
 * Runs a guessing game: a random part of a grid is filled with blocks, the player types how many
 * there are, and the guess is judged by its distance from the count. drawBlockArea must come
 * first, because it works out the grid from the level and leaves it in the problem slots, where
 * the picture drawing and the falling blocks read it. The count goes into the answer slot, the
 * block colour into extra1. Picture buffers 1 and 2 hold the block and the empty cell, and
 * everything here draws in the 640 by 350 window.
 */
#include "games/estimation.h"

#include <functional>

#include "games/events.h"
#include "games/problem.h"
#include "games/sums.h"
#include "text/text.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

using device::LineStyle;

constexpr int kTries = 5;

void pixelWindow(device::Screen& s) { s.setWindow(0, 0, 640, 350, true); }

int grid(const GameContext& ctx, int which) { return ctx.problem[which]; }

// Picks the density and the colour, then decides cell by cell, row by row from the top left,
// whether it holds a block; the count goes into answer.
void makePicture(GameContext& ctx, const std::function<void(int x, int y, bool block)>& cell) {
  // The cell sizes must already be in the slots: with a width or height of 0 the loops below would
  // never advance.
  ProblemState& p = ctx.problem;
  const int density = drawFromList(ctx, 0, 2, 10);
  p[slot::previousAnswer] = static_cast<std::int16_t>(density);
  // Colours 1 to 5 keep a block's face different from 6, the colour of an empty cell, which
  // fallingBlocks relies on.
  p[slot::extra1] = static_cast<std::int16_t>(1 + randomBelow(ctx, 5));
  if (cell) cell(-1, -1, false);  // the colour is known: the pictures can be made
  const int w = grid(ctx, gridslot::blockWidth), h = grid(ctx, gridslot::blockHeight);
  int count = 0;
  for (int y = 7; y <= 340 - h; y += h) {
    for (int x = 10; x <= 400; x += w) {
      // The comparison is strict: with a draw of 1 to 10, density 4 is met by 1, 2 and 3, so about
      // three cells in ten get a block.
      const bool block = 1 + randomBelow(ctx, 10) < density;
      count += block;
      if (cell) cell(x, y, block);
    }
  }
  p[slot::answer] = static_cast<std::int16_t>(count);
}

// The empty cell into picture buffer 2 and the block into buffer 1, each one pixel smaller than
// its cell so that neighbours keep a gap.
void makeBlockPictures(GameContext& ctx) {
  auto& s = ctx.screen();
  const int w = grid(ctx, gridslot::blockWidth), h = grid(ctx, gridslot::blockHeight);
  const int c = ctx.problem[slot::extra1];
  // Drawn on the first cell of the field, which makePicture then covers with its real content. For
  // a cell of 50 by 35 the picture runs from 10 to 58 and from 7 to 40, 49 by 34 pixels.
  const int x1 = 10, y1 = 7, x2 = w + 8, y2 = h + 5;
  filledBox(s, x1, y1, x2, y2, 6);
  s.capturePicture(x1, y1, x2, y2, ctx.stage.pictures[2]);
  filledBox(s, x1, y1, x2, y2, c);
  filledBox(s, x1, y1, x1 + 1, y2, 8);
  s.drawLine(x1, y2, x2, y2, 8);
  filledBox(s, x2 - 1, y1, x2, y2, 8 + c);
  s.drawLine(x1 + 2, y1, x2, y1, 8 + c);
  s.capturePicture(x1, y1, x2, y2, ctx.stage.pictures[1]);
}

// Blocks fall into the empty cells below them, like sand, for about four seconds.
void fallingBlocks(GameContext& ctx) {
  auto& s = ctx.screen();
  const int w = grid(ctx, gridslot::blockWidth), h = grid(ctx, gridslot::blockHeight);
  const int columns = grid(ctx, gridslot::columns), rows = grid(ctx, gridslot::rows);
  const int bottom = grid(ctx, gridslot::bottomEdge);
  const double start = ctx.dev.secondsSinceMidnight();
  double passed = 0;
  do {
    const int x = w * randomBelow(ctx, columns) + 10;
    int y = h * randomBelow(ctx, rows) + 7;
    // The screen itself is the record of which cells are filled. The point 5 pixels in lies on the
    // face, clear of the coloured edges even in the smallest cell, 15 by 10. The first test stops
    // a block in the bottom row.
    while (y + h < bottom && s.pixelAt(x + 5, y + 5) != 6 && s.pixelAt(x + 5, y + h + 5) == 6) {
      s.placePicture(x, y, ctx.stage.pictures[2]);
      s.placePicture(x, y + h, ctx.stage.pictures[1]);
      ctx.dev.delaySeconds(0.1);
      y += h;
    }
    passed = ctx.dev.secondsSinceMidnight() - start;
    // A clearly negative time means that midnight passed, so a day is added. The time is looked at
    // between falls, so a fall under way is finished first.
    if (passed < -1) passed += 86400;
  } while (passed < 4);
}

// Starts right of the field, whose edge reaches 440 at most, and below the title box, so both
// stay.
void clearAnswerPanel(device::Screen& s) { filledBox(s, 442, 40, 650, 350, 0); }

}  // namespace

void drawBlockArea(GameContext& ctx) {
  auto& s = ctx.screen();
  for (auto [attribute, colour] : {std::pair{0, 14}, {7, 14}, {8, 0}, {12, 36}, {6, 7}})
    s.setPalette(attribute, colour);
  pixelWindow(s);
  // The clamp keeps the cell width between 50 and 15. Level 3 gives cells of 40 by 28, 10 columns
  // and 11 rows, with the bottom edge at 315.
  const int level = std::clamp<int>(ctx.game.currentLevel, 1, 8);
  const int w = 55 - 5 * level, h = w * 5 / 7;
  // These must agree with the loops in makePicture, which step x up to 400 and y up to 340 less
  // the cell height.
  const int columns = 390 / w + 1, rows = 333 / h;
  const int right = columns * w + 10, bottom = rows * h + 7;
  ProblemState& p = ctx.problem;
  p[gridslot::blockWidth] = static_cast<std::int16_t>(w);
  p[gridslot::blockHeight] = static_cast<std::int16_t>(h);
  p[gridslot::columns] = static_cast<std::int16_t>(columns);
  p[gridslot::rows] = static_cast<std::int16_t>(rows);
  p[gridslot::rightEdge] = static_cast<std::int16_t>(right);
  p[gridslot::bottomEdge] = static_cast<std::int16_t>(bottom);
  // The field, sunken: light along the left and the bottom, dark along the right and the top.
  const int fx = right + 10, fy = bottom + 7;
  filledBox(s, 0, 0, fx, fy, 6);
  filledBox(s, 0, 0, 2, fy, 14);
  filledBox(s, 0, fy - 2, fx, fy, 14);
  s.drawLine(fx, 0, fx, fy, 8);
  s.drawLine(0, 0, fx, 0, 8);
  // The title box: light top and right, dark bottom and left.
  s.drawLine(445, 5, 630, 5, 14);
  s.drawLine(630, 5, 630, 35, 14);
  s.drawLine(445, 35, 630, 35, 8);
  s.drawLine(445, 5, 445, 35, 8);
  s.setColor(15);
  textAt(s, 2, 59, "SCHAT EENS HOEVEEL");
}

// Makes the same draws in the same order as the game does, but puts nothing on the screen.
void chooseBlockPicture(GameContext& ctx) { makePicture(ctx, nullptr); }

std::string_view estimationVerdict(int answer, int count) {
  // A tenth of the count, rounded down: for 47 blocks 43 to 51 is good, and below 10 blocks just
  // the exact number is.
  const int tolerance = count / 10;
  if (answer < count - tolerance) return "te weinig";
  if (answer > count + tolerance) return "te veel  ";
  return answer == count ? "precies goed" : "goed geschat";
}

// Both wrong verdicts begin with "te " and the good ones don't, so a new verdict text must keep to
// that.
bool goodEstimate(int answer, int count) { return estimationVerdict(answer, count).rfind("te ", 0) != 0; }

SeriesEnd estimationGame(GameContext& ctx) {
  auto& s = ctx.screen();
  GameState& gs = ctx.game;
  SeriesEnd end = SeriesEnd::fiveRight;
  pixelWindow(s);
  for (;;) {
    clearAnswerPanel(s);
    makePicture(ctx, [&](int x, int y, bool block) {
      if (x < 0)
        makeBlockPictures(ctx);
      else
        s.placePicture(x, y, ctx.stage.pictures[block ? 1 : 2]);
    });
    traceOwnProblem(ctx.dev, ctx.game.currentGame, ctx.game.currentLevel, ctx.problem.slots);
    const int count = ctx.problem[slot::answer];
    bool right = false;
    for (int attempt = 0; attempt < kTries && !right; ++attempt) {
      gs.lastKey.clear();
      const AnswerEntry entry = enterAnswer(ctx, 383, 305, 5, 12, 4, 0);
      pixelWindow(s);
      updateElapsed(ctx);
      // Comes before the judging, so an answer completed after the time ran out is not scored.
      if (entry.end == AnswerEntry::End::stopped || gs.elapsedSeconds >= kGameSeconds) {
        end = entry.end == AnswerEntry::End::stopped ? SeriesEnd::stopped : SeriesEnd::timeUp;
        setStandardWindow(s);
        return end;
      }
      const int a = entry.value;
      const std::string_view verdict = estimationVerdict(a, count);
      right = goodEstimate(a, count);
      s.setColor(15);
      textAt(s, 23, 68, verdict);
      // Traced before the scores change: the streaks and the score are those from before this
      // problem.
      traceEstimateJudged(ctx.dev, gs.currentGame, a, verdict, attempt, gs.rightStreak,
                          gs.wrongStreak, gs.gameScore);
      if (right) {
        fallingBlocks(ctx);
        ctx.dev.delaySeconds(1);
      } else {
        // The try and its verdict move up; the entry's place is free for the next one.
        s.scrollTextRect(true, 4, 4, 55, 23, 78);
      }
    }
    // A good guess on any of the five tries counts as one right problem, and five misses together
    // as one wrong. Each outcome clears the other streak, so both can't reach five at once.
    if (right) {
      ++gs.rightStreak;
      gs.wrongStreak = 0;
      ++gs.gameScore;
    } else {
      ++gs.wrongStreak;
      gs.rightStreak = 0;
      clearAnswerPanel(s);
      s.setColor(15);
      textAt(s, 21, 60, "Het moest zijn:");
      drawNumber(ctx, 1, count, 0, 5, 430, 305, 4, 12, 0);
      pixelWindow(s);
      ctx.dev.delaySeconds(3);
    }
    if (gs.rightStreak >= 5 || gs.wrongStreak >= 5) {
      setStandardWindow(s);
      return gs.rightStreak >= 5 ? SeriesEnd::fiveRight : SeriesEnd::fiveWrong;
    }
  }
}

}  // namespace tov
