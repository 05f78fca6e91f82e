/*
 * Both pauses are skipped unless their pace count is positive; the calibration count only
 * switches, while the animation speed also scales.
 */
#include "figures/pauses.h"

namespace tov {

void machinePause(Stage& stage, int units) {
  if (stage.pace.calibrationCount > 0 && units > 0) stage.dev.pause(units * kMachinePauseUnit);
}

void animationPause(Stage& stage) {
  if (stage.pace.animationSpeed > 0) stage.dev.pause(stage.pace.animationSpeed * kAnimationPassSeconds);
}

}  // namespace tov
