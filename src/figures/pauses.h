// The two pauses of moving pictures. Both are real-time pauses: machinePause counts units of
// the start-up calibration, animationPause the animation speed the teacher sets.
#pragma once

#include "figures/stage.h"

namespace tov {

// One machinePause unit; seven of them follow each step of the start-menu walker, which then
// crosses the screen in about two seconds.
inline constexpr double kMachinePauseUnit = 0.003;
// One pass of the animation pause; at the speed 1000 the speed-menu block takes about a second
// for each side of its rectangle.
inline constexpr double kAnimationPassSeconds = 0.000055;

void machinePause(Stage& stage, int units);
void animationPause(Stage& stage);

}  // namespace tov
