// Game h, sliding on the line: the child moves the number line under its pointer with the arrow
// keys until the pointer shows the number asked. Only multiples of the step carry a label.
#pragma once

#include "games/game_context.h"
#include "games/outcome.h"

namespace tov {

// Past these the pointer goes on, but a hint shows the way back.
inline constexpr int kLineStart = 0;
inline constexpr int kLineEnd = 300;

// Asks numbers until the series ends; the pointer's number carries over from problem to problem
// and from series to series.
SeriesEnd lineSlidingGame(GameContext& ctx);

}  // namespace tov
