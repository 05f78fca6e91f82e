#include "rewards/reward_scene.h"

#include <cmath>

#include "rewards/effects.h"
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
  ctx.dev.trace("reward", "\"scene\":" + std::to_string(sceneNumber));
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
