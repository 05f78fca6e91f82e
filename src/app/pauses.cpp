/*
 * Turns counts into device pauses; a count or calibrationCount of zero or less gives no pause.
 */
#include "app/pauses.h"

namespace tov {

void machinePause(Context& ctx, int units) {
  if (ctx.calibrationCount > 0 && units > 0) ctx.dev.pause(units * kMachinePauseUnit);
}

void animationPause(Context& ctx) {
  if (ctx.animationSpeed > 0) ctx.dev.pause(ctx.animationSpeed * kAnimationPassSeconds);
}

}  // namespace tov
