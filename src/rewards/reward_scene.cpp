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

void RewardScene(Stage& stage, int& sceneNumber) {
  if (sceneNumber == 0 || !built(sceneNumber)) {
    const int count = static_cast<int>(std::size(kBuiltScenes));
    sceneNumber = kBuiltScenes[static_cast<int>(std::floor(stage.dev.random() * count))];
  }
  traceReward(stage.dev, sceneNumber);
  resetScreen(stage.screen(), 15, 7);
  setStandardWindow(stage.screen());
  switch (sceneNumber) {
    case 54: {
      int variant = 0;
      loopingCellEffect(stage, variant);
      break;
    }
    case 66:
      spiralEffect(stage, 0);
      break;
    default:
      break;
  }
  stage.dev.delaySeconds(2);
  setStandardWindow(stage.screen());
  resetScreen(stage.screen(), 15, 7);
}

}  // namespace tov
