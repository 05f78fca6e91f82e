// The short cartoons after five right answers in a row and after the super-fast games.
#pragma once

#include "figures/stage.h"

namespace tov {

inline constexpr int kSceneCount = 77;

// sceneNumber 0 chooses a scene at random and is replaced by the choice. On return the screen
// is cleared with the standard palette and the standard window is in force.
void RewardScene(Stage& stage, int& sceneNumber);

}  // namespace tov
