// A child's turn: the list of games the child may play, the choice by letter, the banner and
// the game, until the child stops or the playing time is over.
#pragma once

#include <string>

#include "app/context.h"

namespace tov {

// gameMenu: game letters, no blanks; empty for free play (all games, six hours, nothing stored).
// minutesText: the playing time as number text. Ends with startChoice "5".
void gameChoiceMenu(Context& ctx, std::string gameMenu, const std::string& minutesText,
                    int pupilNumber);

}  // namespace tov
