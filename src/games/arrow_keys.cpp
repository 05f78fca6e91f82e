/*
 * Turns key codes into arrow moves, times a problem and keeps its score. A game passes each key
 * through takeArrowKey and arrowOf, then asks HoldSecond whether the target has stood long enough.
 * scoreSolved must run before traceSolved, which reports the streaks and score it leaves behind.
 */
#include "games/arrow_keys.h"

#include "games/events.h"
#include "games/sums.h"
#include "ui/textops.h"

namespace tov {

char arrowKeyLetter(const device::KeyCode& key) { return key.empty() ? '\0' : upperChar(key.back()); }

Arrow arrowOf(char letter) {
  switch (letter) {
    case 'K': case '4': return Arrow::left;
    case 'M': case '6': return Arrow::right;
    case 'H': case '8': return Arrow::up;
    case 'P': case '2': return Arrow::down;
    case 'S': return Arrow::stop;
    default: return Arrow::none;
  }
}

double secondsBetween(double from, double to) {
  double d = to - from;
  // A step back of up to one second stays negative instead of counting as midnight; 86399 to 1
  // gives -86398 + 86400 = 3 - 1 = 2.
  if (d < -1) d += 86400;  // the clock passed midnight
  return d;
}

std::optional<device::KeyCode> waitForKeyInTime(GameContext& ctx) {
  ctx.dev.discardKeys();
  for (;;) {
    updateElapsed(ctx);
    // Checked before the key, so a key that is waiting when time runs out stays unread.
    if (ctx.game.elapsedSeconds >= kGameSeconds) return std::nullopt;
    if (ctx.dev.keyWaiting()) return ctx.dev.readKey();
  }
}

std::optional<device::KeyCode> keyUnlessOnTarget(GameContext& ctx, bool onTarget) {
  if (onTarget) return ctx.dev.readKey();
  return waitForKeyInTime(ctx);
}

char takeArrowKey(GameState& gs, const device::KeyCode& key) {
  const char k = arrowKeyLetter(key);
  gs.lastKey = k ? std::string(1, k) : std::string();
  return k;
}

bool HoldSecond::held(bool onTarget, double now) {
  if (!onTarget) {
    // One look off the target makes the second start again.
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

void traceSolved(GameContext& ctx, int reached, double secondsTaken) {
  const GameState& gs = ctx.game;
  traceArrowJudged(ctx.dev, gs.currentGame, reached, secondsTaken < kQuickSolveSeconds,
                   static_cast<int>(secondsTaken), gs.rightStreak, gs.wrongStreak, gs.gameScore);
}

}  // namespace tov
