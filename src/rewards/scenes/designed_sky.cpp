/*
 * Returns no scenes: the caller receives an empty vector.
 */
#include "rewards/scenes/scenes.h"

namespace tov::scenes {

std::vector<Scene> skyScenes() { return {}; }

}  // namespace tov::scenes
