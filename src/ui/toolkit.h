// The shared look of every screen: the standard palette, bevelled panels, the backdrop with its
// grey main panel, and the prompt and wait lines on row 23.
#pragma once

#include <string_view>

#include "device/device.h"

namespace tov {

// The standard playfield window, in force on every screen unless a screen changes it.
void setStandardWindow(device::Screen& s);

void resetScreen(device::Screen& s, int foreground, int background);
void drawPanel(device::Screen& s, double x1, double y1, double x2, double y2, int face,
               int topRight, int bottomLeft);
void drawBackdrop(device::Device& dev, int kind);
void clearInnerArea(device::Screen& s);
void drawListScreen(device::Screen& s, double headerBottom);
// Waits until a key is waiting; the key stays for whoever reads next.
void pressAnyKey(device::Device& dev);
void showPleaseWait(device::Screen& s);
void showArrowHint(device::Screen& s, int n);

// Text at a row and column in the current foreground.
void textAt(device::Screen& s, int row, int column, std::string_view text);
// The last text column on the grey face that clearInnerArea clears; text beyond it stands on the
// backdrop's frame and stays there.
inline constexpr int kInnerLastColumn = 72;
// Text at the cursor, or at a row and column, cut at lastColumn: a long name neither runs onto the
// frame nor onto the next row.
void printToEdge(device::Screen& s, std::string_view text, int lastColumn = kInnerLastColumn);
void textToEdge(device::Screen& s, int row, int column, std::string_view text, int lastColumn = kInnerLastColumn);
void filledBox(device::Screen& s, double x1, double y1, double x2, double y2, int colour);

}  // namespace tov
