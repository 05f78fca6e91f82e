// Lists the problems of one series of a game, for checking the generator from the command line.
#pragma once

#include <ostream>
#include <string_view>

#include "games/game_context.h"

namespace tov {

// Prints count problems of one series of game (a letter or a number 1-25) at level (1-8), one
// JSON object of the twelve slots a line, starting from a fresh problem state. The first problem
// starts the series (both series counters 0), the others follow a right answer. The clock
// lists its target times (variant), the block estimation its densities (previousAnswer) and
// counts (answer) with the grid of the level. Returns 0, or 2 after a message on err for a bad
// game, level or count.
int inspectProblems(GameContext& ctx, std::string_view game, std::string_view level,
                    std::string_view count, std::ostream& out, std::ostream& err);

}  // namespace tov
