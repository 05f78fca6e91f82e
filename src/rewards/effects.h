// Two line and picture effects of the reward scenes, also shown by the wrong-password screen.
#pragma once

#include "figures/stage.h"

namespace tov {

// A turtle spiral with a shadow. Argument 0 picks a random line colour 1-4 and a random
// background colour; any other argument draws in colour 0 on the background as it is. Leaves
// the window (-10, 1260)-(1320, 20) in force.
void spiralEffect(Stage& stage, int argument);

// A looping band of stamped hundred-field cells. Variant 0 picks a random variant 1-4 (written
// back) and a random background colour; any other variant is used as it is.
void loopingCellEffect(Stage& stage, int& variant);

}  // namespace tov
