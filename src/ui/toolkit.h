// The shared look of every screen: the standard palette, bevelled panels, the backdrop with its
// grey main panel, and the prompt and wait lines on row 23.
#pragma once

#include "app/context.h"

namespace tov {

// The standard playfield window, in force on every screen unless a screen changes it.
void setStandardWindow(Context& ctx);

void resetScreen(Context& ctx, int foreground, int background);
void drawPanel(Context& ctx, double x1, double y1, double x2, double y2, int face, int topRight,
               int bottomLeft);
void drawBackdrop(Context& ctx, int kind);
void clearInnerArea(Context& ctx);
void drawListScreen(Context& ctx, double headerBottom);
// Waits until a key is waiting; the key stays for whoever reads next.
void pressAnyKey(Context& ctx);
void showPleaseWait(Context& ctx);
void showArrowHint(Context& ctx, int n);

// Text at a row and column in the current foreground.
void textAt(Context& ctx, int row, int column, std::string_view text);
void filledBox(Context& ctx, double x1, double y1, double x2, double y2, int colour);

}  // namespace tov
