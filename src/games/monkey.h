// Game x, aapje vangen: on the hundred field the child stands on a square and the monkey sits on
// another; the child makes a sum that starts from the own square and moves to its result.
// Reaching the monkey catches it, and the monkey jumps to a new square.
#pragma once

#include "games/game_context.h"
#include "games/outcome.h"

namespace tov {

// The two squares live in the problem slots, where the generator walks the monkey on.
namespace monkeyslot {
inline constexpr int monkey = slot::answer;
inline constexpr int own = slot::previousAnswer;
}  // namespace monkeyslot

// How a hundred-field square of the game looks.
enum class SquareLook {
  normal,         // not yet walked
  trail,          // below the own square
  own,            // the trail's colours with the square's number
  monkey,         // the monkey's face on black
  monkeyOnTrail,  // the monkey's face on a square of the trail
};

void drawSquare(GameContext& ctx, int square, SquareLook look);
// Every square by the own square, then the monkey on its square.
void drawMonkeyField(GameContext& ctx, int own, int monkey);

struct ChosenSum {
  enum class End { reached, stopped, timeUp };
  End end = End::reached;
  int square = 0;  // the sum's result, 1 to 100
};

// Lets the child make a sum from the own square: an operator, a number up to 999 and "=". Wrong
// keys and sums that leave the field are refused with a notice. The result also goes into
// givenAnswer; a stop sets lastKey to "S". The game's time running out ends the sum too.
ChosenSum chooseSum(GameContext& ctx);

// The monkey drops from its square to the bottom, bounces over to the new square's column and
// climbs to it, with a tone at each bounce.
void jumpMonkey(GameContext& ctx, int from, int to);

// Moves until the series ends or the game's 300 seconds are over, also half-way a sum.
SeriesEnd monkeyGame(GameContext& ctx);

}  // namespace tov
