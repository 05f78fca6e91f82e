// Game t, estimating blocks: a field filled at random with blocks, and up to five tries to say
// how many there are, within a tenth of the count.
#pragma once

#include <string_view>

#include "games/game_context.h"
#include "games/outcome.h"

namespace tov {

// The grid of a series lives in problem slots 5 to 10, where the playfield and the game share it.
namespace gridslot {
inline constexpr int blockWidth = slot::operand2;
inline constexpr int blockHeight = slot::operand3;
inline constexpr int columns = slot::operand4;
inline constexpr int rows = slot::sign1;
inline constexpr int rightEdge = slot::sign2;
inline constexpr int bottomEdge = slot::sign3;
}  // namespace gridslot

// Sets the palette and the pixel window, works out the grid of the level and draws the empty
// field and the title box. Leaves the pixel window in force.
void drawBlockArea(GameContext& ctx);
// A new picture as the game would make it, without drawing it: the density in previousAnswer,
// the block colour in extra1 and the count in answer. For listings.
void chooseBlockPicture(GameContext& ctx);
// The verdict on an answer: within a tenth of the count (rounded down) is a good estimate.
std::string_view estimationVerdict(int answer, int count);
// Whether the verdict accepts the answer ("precies goed" or "goed geschat"): what the series and
// the score count.
bool goodEstimate(int answer, int count);
// Pictures until the series ends; returns with the standard window in force.
SeriesEnd estimationGame(GameContext& ctx);

}  // namespace tov
