// Game e, sliding on the field: the child moves a tile with the number asked over the hundred
// field with the arrow keys, half a cell a step, onto that number's cell.
#pragma once

#include "games/arrow_keys.h"
#include "games/game_context.h"
#include "games/outcome.h"

namespace tov {

// Where the marker stands: the top-left corner of its 90 by 80 box, in the standard window.
struct MarkerPlace {
  int x = 0, y = 0;
  bool operator==(const MarkerPlace&) const = default;
};

inline constexpr MarkerPlace kMarkerStart{0, 100};

// The top-left corner of cell n (1-100) of the hundred field.
MarkerPlace cellCorner(int n);
// The place after an arrow: half a cell (50 units) a step, within the field's area.
MarkerPlace markerAfter(MarkerPlace at, Arrow arrow);

// Asks numbers until the series ends; the found cells stay marked with a boat.
SeriesEnd fieldSlidingGame(GameContext& ctx);

}  // namespace tov
