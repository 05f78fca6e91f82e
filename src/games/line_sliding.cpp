/*
 * Runs number-search problems on a line that slides under a pointer. For each problem it shows the
 * number asked, then reads keys in a loop, moving the line on left and right, until the hold test
 * accepts the pointer's place. The pointer's number lives in the operand1 slot, which the steps,
 * the end hints and the hold test share. Scoring follows, and the streaks decide whether another
 * problem comes.
 */
#include "games/line_sliding.h"

#include <string>

#include "games/arrow_keys.h"
#include "games/events.h"
#include "games/messages.h"
#include "games/number_line.h"
#include "games/problem.h"
#include "games/sums.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

// One number along: the line moves under the pointer and the wheels turn the other way.
void stepLine(GameContext& ctx, int by) {
  ProblemState& pr = ctx.problem;
  pr[slot::operand1] = static_cast<std::int16_t>(pr[slot::operand1] + by);
  // The two slots change by opposite amounts, so their sum stays the same: 41 and 7 become 42 and
  // 6 after a step right.
  pr[slot::extra1] = static_cast<std::int16_t>(pr[slot::extra1] - by);
  drawNumberLine(ctx);
}

void clearQuestionBox(device::Screen& s) { filledBox(s, 268, 733, 697, 837, 0); }

}  // namespace

SeriesEnd lineSlidingGame(GameContext& ctx) {
  auto& s = ctx.screen();
  GameState& gs = ctx.game;
  ProblemState& pr = ctx.problem;
  for (;;) {
    generateProblem(ctx);
    const int asked = pr[slot::answer];
    drawNumberLine(ctx);
    stepLine(ctx, 1);
    s.setColor(14);
    textAt(s, 16, 22, "Zoek");
    drawNumber(ctx, 1, asked, 0, 5, 180, 204, 3, 11, 0);
    traceProblemShown(ctx.dev, pr);
    const double start = ctx.dev.secondsSinceMidnight();

    HoldSecond hold;
    double solvedAt = 0;
    for (;;) {
      const auto key = keyUnlessOnTarget(ctx, pr[slot::operand1] == asked);
      if (!key) return SeriesEnd::timeUp;
      const char k = takeArrowKey(gs, *key);
      const Arrow arrow = arrowOf(k);
      if (arrow == Arrow::stop) return SeriesEnd::stopped;
      if (arrow == Arrow::left || arrow == Arrow::right) {
        stepLine(ctx, arrow == Arrow::left ? -1 : 1);
        const int at = pr[slot::operand1];
        // Beyond either end the hint points back; one step back inside removes it.
        if (arrow == Arrow::left && at == kLineStart) showArrowHint(s, 1);
        if (arrow == Arrow::right && at == kLineStart + 1) showArrowHint(s, 0);
        // Testing for equality draws the hint only on arrival: 299 to 300 shows it, 301 leaves it
        // standing, and 300 back to 299 removes it.
        if (arrow == Arrow::right && at == kLineEnd) showArrowHint(s, 2);
        if (arrow == Arrow::left && at == kLineEnd - 1) showArrowHint(s, 0);
        traceArrowMove(ctx.dev, k, true, {{"pointer", at}});
      }
      solvedAt = ctx.dev.secondsSinceMidnight();
      // Tested on every pass, with or without an arrow, against the time just taken.
      if (hold.held(pr[slot::operand1] == asked, solvedAt)) break;
    }

    const double taken = secondsBetween(start, solvedAt);
    scoreSolved(gs, taken);
    clearQuestionBox(s);
    s.setColor(14);
    printPraise(ctx, 16, 26);
    // The number found gets its label under the pointer for a while.
    s.setColor(11);
    s.moveCursor(9, 27);
    s.printFormatted("###", {static_cast<double>(asked)});
    traceSolved(ctx, asked, taken);
    ctx.dev.delaySeconds(2);
    clearQuestionBox(s);
    if (gs.rightStreak >= 5) return SeriesEnd::fiveRight;
    if (gs.wrongStreak >= 5) return SeriesEnd::fiveWrong;
  }
}

}  // namespace tov
