// The rules the games steered with the arrow keys share (the clock, building blocks, sliding on
// the field and on the line): the key read from a key code and what it asks, the wait for a key
// within the game's time, the one-second hold on the target, the 20-second rule, and the trace
// of a solved problem.
#pragma once

#include <optional>

#include "games/game_context.h"

namespace tov {

// A problem solved in less than this counts as right, in this or more as wrong.
inline constexpr double kQuickSolveSeconds = 20;

// The last character of the key code in upper case: the arrows give "H" up, "P" down, "K"
// left and "M" right, and so do those letters and, with Num Lock on, the keypad's 8, 2, 4, 6.
char arrowKeyLetter(const device::KeyCode& key);

enum class Arrow { none, left, right, up, down, stop };

// What a key letter asks: K or 4 left, M or 6 right, H or 8 up, P or 2 down, S stop; any other
// key asks nothing.
Arrow arrowOf(char letter);

// Seconds from one clock reading to a later one, across midnight.
double secondsBetween(double from, double to);

// Throws away the keys typed ahead and waits for a key, keeping elapsedSeconds up to date;
// nothing when the game's time runs out first.
std::optional<device::KeyCode> waitForKeyInTime(GameContext& ctx);

// The key of a game that waits only while its target is not shown: waited for within the
// game's time (nothing when it runs out), or looked at once while the target stands.
std::optional<device::KeyCode> keyUnlessOnTarget(GameContext& ctx, bool onTarget);

// The letter of a key read (arrowKeyLetter), kept in lastKey as well; '\0' and "" for none.
char takeArrowKey(GameState& gs, const device::KeyCode& key);

// The target counts as reached once it has stayed reached for a second.
class HoldSecond {
 public:
  // True when the target has been shown for at least a second by now.
  bool held(bool onTarget, double now);

 private:
  std::optional<double> first_;
};

// A solved problem: a point, and right or wrong in the series by the time it took.
void scoreSolved(GameState& gs, double secondsTaken);

// Traces a problem solved at the value reached, once it is scored: right when it was quick.
void traceSolved(GameContext& ctx, int reached, double secondsTaken);

}  // namespace tov
