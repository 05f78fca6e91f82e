#include "rewards/reward_scene.h"

#include <cmath>

#include "rewards/effects.h"
#include "rewards/events.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

// The scenes that exist so far; a random choice takes one of them.
constexpr int kBuiltScenes[] = {54, 66};

bool built(int scene) {
  for (int s : kBuiltScenes)
    if (s == scene) return true;
  return false;
}

}  // namespace

void RewardScene(Context& ctx, int& sceneNumber) {
  if (sceneNumber == 0 || !built(sceneNumber)) {
    const int count = static_cast<int>(std::size(kBuiltScenes));
    sceneNumber = kBuiltScenes[static_cast<int>(std::floor(ctx.dev.random() * count))];
  }
  traceReward(ctx.dev, sceneNumber);
  resetScreen(ctx, 15, 7);
  setStandardWindow(ctx);
  switch (sceneNumber) {
    case 54: {
      int variant = 0;
      loopingCellEffect(ctx, variant);
      break;
    }
    case 66:
      spiralEffect(ctx, 0);
      break;
    default:
      break;
  }
  ctx.dev.delaySeconds(2);
  setStandardWindow(ctx);
  resetScreen(ctx, 15, 7);
}

}  // namespace tov
