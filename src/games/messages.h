// The short messages of a game: notices in a box over the playfield and praise words.
#pragma once

#include "games/game_context.h"

namespace tov {

// Returns when a key is waiting (not read) or after 4 seconds; the screen under the box comes
// back. number is shown by code 5 only.
void showNotice(GameContext& ctx, int code, int number = 0);
// A random praise word at a text position in the current foreground.
void printPraise(GameContext& ctx, int row, int column);

}  // namespace tov
