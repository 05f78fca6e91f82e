// The teacher's menu of the animation speed.
#pragma once

#include <filesystem>

#include "figures/stage.h"

namespace tov {

// Shows the speed while a block runs round at that speed; v and t change it, 2, 3 and 4 choose
// a standard value, and A stores it in the speed file of dataDir and returns.
void speedSettingMenu(Stage& stage, const std::filesystem::path& dataDir);

}  // namespace tov
