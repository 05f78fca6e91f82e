#include "rewards/reward_scene.h"

#include <cmath>

#include "rewards/events.h"
#include "rewards/scenes/scenes.h"
#include "ui/toolkit.h"

namespace tov {

int chooseScene(device::Device& dev) {
  return 1 + static_cast<int>(std::floor(dev.random() * kSceneCount));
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
    // A short sequence leaves its last picture standing, so that every cartoon is a reward of
    // the same length: with the closing pause at least 12 seconds.
    if (kit.elapsed() < scenes::kLeastShow) dev.delaySeconds(scenes::kLeastShow - kit.elapsed());
  }
  dev.delaySeconds(2);
  setStandardWindow(stage.screen());
  resetScreen(stage.screen(), 15, 7);
  // Whoever moves figures next finds the colour it set itself.
  stage.eraseColour = eraseColour;
  traceReward(dev, sceneNumber, scenes::clockMoment(dev) - called);
}

}  // namespace tov
