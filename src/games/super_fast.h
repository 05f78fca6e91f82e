// Games l and z, super snel: a race of 125 seconds in which every right answer plants a flag and
// raises the score. The routine plays the whole game; it has no levels and no series.
#pragma once

#include "games/game_context.h"
#include "games/outcome.h"

namespace tov {

// Tries a sum gets before the next one is shown.
inline constexpr int kRaceTries = 3;
// Flags stand fifteen to a row, in as many rows as the field above the time bar holds; the
// points beyond them are counted in the score only.
inline constexpr int kFlagsPerRow = 15;
inline constexpr int kFlagRows = 7;

// Where the flag of the n-th right answer puts its design point (0, 0).
struct FlagPlace {
  int x = 0;
  int y = 0;
};
FlagPlace flagPlace(int score);

// Asks sums until the child stops or the race's time is over. Raises gameScore.
RaceEnd superFastGame(GameContext& ctx);

}  // namespace tov
