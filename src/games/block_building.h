// Game a, building blocks: the child changes a tower of blocks with the arrow keys, a ten at a
// time sideways and one block at a time up and down, until it holds the number asked.
#pragma once

#include "games/arrow_keys.h"
#include "games/game_context.h"
#include "games/outcome.h"

namespace tov {

inline constexpr int kTallestTower = 100;
// Asked instead of a number the tower already holds.
inline constexpr int kInsteadOfHeight = 35;

// The height after an arrow: right adds a ten below 91, left takes one away above 9, up and
// down add or take a block within 0 to 100; other keys change nothing.
int towerAfter(int height, Arrow arrow);

// Generates the next number to build: never the height the tower has, which is replaced by 35
// (and when the tower holds 35, another number of the level is drawn).
int chooseTowerNumber(GameContext& ctx);

// Asks numbers until the series ends. The tower stands from the playfield and carries over
// from problem to problem.
SeriesEnd blockBuildingGame(GameContext& ctx);

}  // namespace tov
