// The pictures of the problem-by-problem games: the scene drawn before each problem and the two
// helps after a first and a second wrong answer.
#pragma once

#include "games/game_context.h"

namespace tov {

// The scene of the current game's new problem, drawn after the problem was generated (game u
// generates its problem itself, in the middle of its scene).
void drawProblemScene(GameContext& ctx);
void firstHelp(GameContext& ctx);
void secondHelp(GameContext& ctx);

// Game g: shows count blocks in the bag for the given seconds (modes 0, 1, 2).
void flashBlocks(GameContext& ctx, int mode, int count, double seconds);
// Game o: the fish table; mode 0 the scene, mode 1 the help rows.
void showFishTable(GameContext& ctx, int mode);
// Game i: the car shows its load, opens its tailgate and takes in or gives out operand2 in
// groups of ten; after a problem right at once a new car comes first.
void showCar(GameContext& ctx);
// Game j: operand1 men, each with a sack of operand2 balls; mode 1 the scene, mode 2 the
// opened sacks.
void showMen(GameContext& ctx, int mode);
// Game w: the lift rises one floor with operand1 as its new rider; the numbers show unless the
// lift is being filled (extra1 = 1).
void showLift(GameContext& ctx);

}  // namespace tov
