/*
 * Draws one frame of the moving number line: two wheels whose white spoke follows the phase, then
 * thirteen labels from operand1 - 4 to operand1 + 8. The caller steps operand1 and the phase
 * between frames. Of the problem slots this code writes the phase alone, brought back into its
 * range.
 */
#include "games/number_line.h"

#include <string>

#include "figures/pauses.h"
#include "games/problem_state.h"

namespace tov {

namespace {

constexpr int kGuessingGame = 2;

void spoke(GameContext& ctx, int hubX, int hubY, int angle, int colour) {
  ctx.screen().drawString("BM" + std::to_string(hubX) + "," + std::to_string(hubY) + " TA" +
                          std::to_string(angle) + " C" + std::to_string(colour) + " U17");
}

}  // namespace

void drawNumberLine(GameContext& ctx) {
  auto& s = ctx.screen();
  ProblemState& pr = ctx.problem;
  int phase = pr[slot::extra1];
  // A phase stepped past either end wraps, 9 to 1 and 0 to 8, so a caller can simply add or
  // subtract one.
  if (phase >= 9) phase = 1;
  if (phase <= 0) phase = 8;
  pr[slot::extra1] = static_cast<std::int16_t>(phase);
  const int white = 45 * phase;
  // The spoke behind the white one: at phase 1 that is the upright spoke, which phase 8 left
  // white (0 and 360 degrees are the same spoke).
  const int before = 45 * (phase - 1);
  const int after = phase == 8 ? 45 : 45 * (phase + 1);
  for (int hubX : {53, 582}) {
    spoke(ctx, hubX, 80, before, 3);
    spoke(ctx, hubX, 80, after, 3);
    spoke(ctx, hubX, 80, white, 15);
  }
  s.drawString("TA0");

  const int position = pr[slot::operand1];
  const int step = pr[slot::operand2];
  const int answer = pr[slot::answer];
  const bool guessing = ctx.game.currentGame == kGuessingGame;
  s.setColor(11);
  for (int k = 0; k <= 12; ++k) {
    const int m = position - 4 + k;
    s.moveCursor(9, 3 + 6 * k);
    if (guessing && m == answer) {
      s.printText(" ? ");
    } else if (step > 0 && m % step == 0 && m > -100 && m < 999) {
      s.printFormatted("###", {static_cast<double>(m)});
    } else {
      // The blanks wipe the label that the last frame left at this place.
      s.printText("   ");
    }
  }
  machinePause(ctx.stage, 20);
}

}  // namespace tov
