// The game choice menu of one turn: the games a child may play, chosen by letter, until S or the
// end of the playing time.
#pragma once

#include <string>

#include "data/data_store.h"
#include "games/game_context.h"

namespace tov {

// gameMenu: game letters in the order listed; empty for free play (every game for six hours,
// no name and no records). minutesText: the playing time in minutes. pupilNumber: kNoPupil in
// free play, where nothing is stored.
void gameChoiceMenu(GameContext& ctx, DataStore& data, std::string gameMenu,
                    const std::string& minutesText, int pupilNumber);

}  // namespace tov
