// Game k, flash splitting: a whole is shown, one part of it is flashed as a group of mice in a
// bush, and the child types that part and then the other, which is not flashed.
#pragma once

#include "games/game_context.h"
#include "games/outcome.h"

namespace tov {

// Seconds the first flash of a part lasts; every wrong try makes the next flash a second longer.
inline constexpr int kFlashSeconds = 2;

// Asks splits until the series ends. A problem is right only when both parts were right at the
// first try; each part gets three tries.
SeriesEnd flashSplitGame(GameContext& ctx);

}  // namespace tov
