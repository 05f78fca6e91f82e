// The problem generator: the numbers of every problem of every game, level by level, and the
// draw lists that hand out numbers without quick repetition.
#pragma once

#include <string>

#include "games/game_context.h"
#include "games/problem_state.h"

namespace tov {

// floor(random x n): 0 to n - 1 for a positive n, 0 for 0, and for a negative n the floor of a
// negative number (the monkey game relies on that).
int randomBelow(GameContext& ctx, int n);

// A number of the sequence from, from + step, ... not beyond to, taken from draw list listIndex
// (0 to 2) so that a number just drawn stays away for about half the list. The list is rebuilt
// and shuffled at the first problem of a series (both series counters 0), and also whenever it
// does not hold exactly that sequence, so a draw never answers from another range. The numbers
// must lie in 0 to 999; from > to gives from.
int drawFromList(GameContext& ctx, int listIndex, int from, int to, int step = 1);

// Fills ctx.problem for ctx.game.currentGame and currentLevel. Games without a rule of their own
// (q, t, or a number that is no game) only get the first three slots renewed. A level outside 1
// to 8 counts as the nearest of them. The problem's trace event waits for its picture (see
// traceProblemShown); one still waiting is written first, for a problem shown without a scene
// of its own (the riders of the lift) is on the page when the next one is made.
void generateProblem(GameContext& ctx);

// Writes the trace event of the problem last generated, once its picture is on the page; does
// nothing when it was written already.
void traceProblemShown(device::Device& dev, ProblemState& problem);

}  // namespace tov
