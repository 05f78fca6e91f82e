#include "games/arrow_keys.h"

#include "games/sums.h"
#include "ui/textops.h"

namespace tov {

char arrowKeyLetter(const device::KeyCode& key) { return key.empty() ? '\0' : upperChar(key.back()); }

double secondsBetween(double from, double to) {
  double d = to - from;
  if (d < -1) d += 86400;  // the clock passed midnight
  return d;
}

std::optional<device::KeyCode> waitForKeyInTime(GameContext& ctx) {
  ctx.dev.discardKeys();
  for (;;) {
    updateElapsed(ctx);
    if (ctx.game.elapsedSeconds >= kGameSeconds) return std::nullopt;
    if (ctx.dev.keyWaiting()) return ctx.dev.readKey();
  }
}

bool HoldSecond::held(bool onTarget, double now) {
  if (!onTarget) {
    first_.reset();
    return false;
  }
  if (!first_) {
    first_ = now;
    return false;
  }
  return secondsBetween(*first_, now) >= 1;
}

void scoreSolved(GameState& gs, double secondsTaken) {
  ++gs.gameScore;
  if (secondsTaken < kQuickSolveSeconds) {
    ++gs.rightStreak;
    gs.wrongStreak = 0;
  } else {
    gs.rightStreak = 0;
    ++gs.wrongStreak;
  }
}

}  // namespace tov
