// The common problem cycle of the sixteen sum games: setting up a problem, asking it, answer
// entry in big digits, and judging with praise, helps and the right answer.
#pragma once

#include "games/game_context.h"
#include "games/outcome.h"

namespace tov {

// A game lasts this long; the point games race for a shorter time of their own.
inline constexpr int kGameSeconds = 300;
inline constexpr int kRaceSeconds = 125;

void setUpProblem(GameContext& ctx);
// Shows the question of the current game and takes the answer.
AnswerEntry askProblem(GameContext& ctx);
// Judges givenAnswer: praise or help, the score and the series counters, and after the last
// attempt the right answer.
Verdict judgeAnswer(GameContext& ctx);
Verdict judgeEstimate(GameContext& ctx);
// x, y in pixels of the 640x350 page; reads digits into ctx.game.givenAnswer. Ends early on S,
// on the space bar, and when the game's time is up.
AnswerEntry enterAnswer(GameContext& ctx, int x, int y, int size, int colour, int shade,
                        int background);
// kind 1: value in digits; 2-10: glyph 8 + kind; 21: a field of three glyphs.
void drawNumber(GameContext& ctx, int kind, int value, int cached, int size, int x, int y,
                int colour, int shade, int background);
// Brings elapsedSeconds up to date; a game that runs past midnight keeps counting.
void updateElapsed(GameContext& ctx);

}  // namespace tov
