// The teacher's menu of the animation speed.
#pragma once

#include "data/record_file.h"
#include "figures/stage.h"

namespace tov {

// Shows the speed while a block runs round at that speed; v and t change it, 2, 3 and 4 choose
// a standard value, and A stores it in the speed file of the data directory and returns.
void speedSettingMenu(Stage& stage, const DataDirectory& where);

}  // namespace tov
