// Two line and picture effects of the reward scenes, also shown by the wrong-password screen.
#pragma once

#include "figures/stage.h"

namespace tov {

// A turtle spiral with a shadow. Argument 0 picks a random line colour 1-4 and a random
// background colour; any other argument draws in colour 0 on the background as it is. Leaves
// the window (-10, 1260)-(1320, 20) in force. With seconds, the pause after each step is
// shortened so that the spiral takes about that long.
void spiralEffect(Stage& stage, int argument, double seconds = 0);

// A looping band of stamped hundred-field cells. Variant 0 picks a random variant 1-4 (written
// back) and a random background colour; any other variant is used as it is. Every stamp is
// followed by a machine pause of pauseUnits.
void loopingCellEffect(Stage& stage, int& variant, int pauseUnits = 7);

}  // namespace tov
