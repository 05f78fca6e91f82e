// Plays one game for one child: level, clock, series, rewards, the result and the closing banner.
#pragma once

#include "data/data_store.h"
#include "games/game_context.h"

namespace tov {

// The pupil number of a child; the end mark (32767) in free play, where nothing is stored.
inline constexpr int kNoPupil = 32767;

// Plays ctx.game.currentGame; a result is stored in data for a pupil number other than 0 and
// kNoPupil.
void runGame(GameContext& ctx, DataStore& data, int pupilNumber);

}  // namespace tov
