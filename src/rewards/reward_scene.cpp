#include "rewards/reward_scene.h"

#include <cmath>
#include <cstdio>

#include "rewards/scenes/scenes.h"
#include "ui/toolkit.h"

namespace tov {

int chooseScene(device::Device& dev) {
  return 1 + static_cast<int>(std::floor(dev.random() * kSceneCount));
}

void traceScene(device::Device& dev, int scene, double seconds) {
  char fields[64];
  std::snprintf(fields, sizeof fields, "\"scene\":%d,\"seconds\":%.3f", scene, seconds);
  dev.trace("reward", fields);
}

void RewardScene(Stage& stage, int& sceneNumber) {
  auto& dev = stage.dev;
  const double called = scenes::clockMoment(dev);
  if (sceneNumber < 1 || sceneNumber > kSceneCount) sceneNumber = chooseScene(dev);
  const int eraseColour = stage.eraseColour;
  resetScreen(stage.screen(), 15, 7);
  setStandardWindow(stage.screen());
  if (const scenes::Scene* scene = scenes::findScene(sceneNumber)) {
    scenes::Kit kit(stage, scene->limit, scene->end());
    try {
      scene->play(kit);
    } catch (const scenes::TimeUp&) {
      // The scene ran into its end; what it shows stays for the closing pause.
    }
  }
  dev.delaySeconds(2);
  setStandardWindow(stage.screen());
  resetScreen(stage.screen(), 15, 7);
  // Whoever moves figures next finds the colour it set itself.
  stage.eraseColour = eraseColour;
  traceScene(dev, sceneNumber, scenes::clockMoment(dev) - called);
}

}  // namespace tov
