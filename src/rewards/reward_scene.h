// The short cartoons after five right answers in a row and after the super-fast games.
#pragma once

#include "device/device.h"
#include "figures/stage.h"

namespace tov {

inline constexpr int kSceneCount = 77;

// sceneNumber 0 chooses a scene at random and is replaced by the choice. No key is read. On
// return the screen is cleared with the standard palette, the standard window is in force and
// eraseColour is what it was before.
void RewardScene(Stage& stage, int& sceneNumber);

// A scene number from 1 to 77, each as likely.
int chooseScene(device::Device& dev);

}  // namespace tov
