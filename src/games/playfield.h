// The playfield of every game: the screen cleared and the game's background drawn at the start of
// every series of problems.
#pragma once

#include <filesystem>
#include <ostream>

#include "games/game_context.h"

namespace tov {

// Clears the screen and draws the background of ctx.game.currentGame at currentLevel, with the
// arrow-key hint while gameScore is 0. May generate a problem (game 1) and uses picture buffers
// 1 and 2. Returns with the standard window in force.
void drawPlayfield(GameContext& ctx);

// Writes playfield-NN.png (and playfield-NN-level-L.png where a level changes the field) for
// every game as a first series shows it, into dir (created when missing). 0 when every file was
// written, 1 when one could not be (the reason goes to err).
int writePlayfieldSheets(const std::filesystem::path& dir, std::ostream& err);

}  // namespace tov
