// The common problem cycle of the sixteen sum games: setting up a problem, asking it, answer
// entry in big digits, and judging with praise, helps and the right answer.
#pragma once

#include "app/context.h"

namespace tov {

void setUpProblem(Context& ctx);
void askProblem(Context& ctx);
void judgeAnswer(Context& ctx);
void judgeEstimate(Context& ctx);
// x, y in pixels of the 640x350 page; reads digits into ctx.game.givenAnswer.
void enterAnswer(Context& ctx, int x, int y, int size, int colour, int shade, int background);
// kind 1: value in digits; 2-10: glyph 8 + kind; 21: a field of three glyphs.
void drawNumber(Context& ctx, int kind, int value, int cached, int size, int x, int y, int colour,
                int shade, int background);
// Brings elapsedSeconds up to date; a game that runs past midnight keeps counting.
void updateElapsed(Context& ctx);
// A random praise word at a text position in the current foreground.
void printPraise(Context& ctx, int row, int column);

}  // namespace tov
