// Game q, the clock: the face with its stand and digital panel, the hands, the Dutch phrase of a
// time, and the game that asks a time and lets the child turn the hands to it.
#pragma once

#include <string>

#include "games/game_context.h"
#include "games/outcome.h"

namespace tov {

// The clock's state lives in the problem slots, so clearing them at a game's end resets it.
namespace clockslot {
inline constexpr int dialMinutes = slot::answer;            // 0-720 on the dial; -99: not set
inline constexpr int previousDialMinutes = slot::previousAnswer;
inline constexpr int targetMinutes = slot::variant;         // the time asked, 1-719
inline constexpr int dayMinutes = slot::sign3;              // the dial's time of day, 0-1439
}  // namespace clockslot

inline constexpr int kDialUnset = -99;

// The face, the stand and the digital panel; the hands at the time of day.
void drawClockFace(GameContext& ctx);
// Erases the hands at the previous dial time, draws them at the dial time, and writes the
// digital time and the part of the day.
void drawClockHands(GameContext& ctx);
// "MAAK   " and the time in words: "MAAK    5 voor half 4".
std::string timePhrase(int targetMinutes);
// A time of the level's kind, 1 to 719 minutes on the dial, into the target slot.
int chooseClockTarget(GameContext& ctx);
// Minutes a press moves the hands at a distance from the target: large steps far away, single
// minutes close by, so that a step towards the target never passes it.
int clockStep(int distance);
// Asks times until the series ends.
SeriesEnd clockGame(GameContext& ctx);

}  // namespace tov
