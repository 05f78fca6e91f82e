// Plays one game for one child: level, clock, series, rewards, the result and the closing banner.
#pragma once

#include "app/context.h"

namespace tov {

// The pupil number of a child; the end mark (32767) in free play, where nothing is stored.
inline constexpr int kNoPupil = 32767;

void runGame(Context& ctx, int pupilNumber);

}  // namespace tov
