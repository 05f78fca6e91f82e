// The moving part of the number line of games b and h: the turning wheels and the thirteen
// labels around the number under the pointer.
#pragma once

#include "games/game_context.h"

namespace tov {

// Redraws the wheels (phase in extra1, brought into 1 to 8) and the labels around operand1,
// every multiple of the step operand2 labelled; in game b the asked number shows " ? ".
void drawNumberLine(GameContext& ctx);

}  // namespace tov
