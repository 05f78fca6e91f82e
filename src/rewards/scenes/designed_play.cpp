/*
 * Supplies an empty list, so it adds no scenes.
 */
#include "rewards/scenes/scenes.h"

namespace tov::scenes {

std::vector<Scene> playScenes() { return {}; }

}  // namespace tov::scenes
