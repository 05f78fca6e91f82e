/*
 * Draws the parts that the screens share: panels, backdrop, list frame, prompt lines and text cut
 * at an edge. Boxes use the coordinates of the window that setStandardWindow sets, while text goes
 * by row and column, so that window must be in force for the two to line up. drawPanel is the base
 * of the backdrop, the list screen and the arrow hint, and filledBox serves to wipe areas. Colour
 * and cursor stay as the last call left them.
 */
#include "ui/toolkit.h"

#include <algorithm>

#include "text/text.h"

namespace tov {

using device::LineStyle;

void setStandardWindow(device::Screen& s) { s.setWindow(-10, 20, 1320, 1260, true); }

void textAt(device::Screen& s, int row, int column, std::string_view text) {
  s.moveCursor(row, column);
  s.printText(text);
}

void printToEdge(device::Screen& s, std::string_view text, int lastColumn) {
  // With the cursor at column 60 and lastColumn 72 there is room for 13 characters. A cursor
  // already past the edge gives 0, and nothing of the text is printed.
  const int room = std::max(0, std::min(lastColumn, device::kTextColumns) + 1 - s.cursorColumn());
  s.printText(text.substr(0, std::min(text.size(), static_cast<std::size_t>(room))));
}

void textToEdge(device::Screen& s, int row, int column, std::string_view text, int lastColumn) {
  s.moveCursor(row, column);
  printToEdge(s, text, lastColumn);
}

void filledBox(device::Screen& s, double x1, double y1, double x2, double y2, int colour) {
  s.drawLine(x1, y1, x2, y2, colour, LineStyle::FilledBox);
}

void resetScreen(device::Screen& s, int foreground, int background) {
  s.clearScreen();
  s.setColor(foreground, background);
  s.setPalette(8, 0);
  for (int a = 1; a <= 5; ++a) s.setPalette(a, a);
  s.setPalette(6, 20);
  s.setPalette(7, 7);
  for (int a = 9; a <= 15; ++a) s.setPalette(a, 48 + a);
  // This must come after the loop, which has just given entry 12 the value 60.
  s.setPalette(12, 36);
}

void drawPanel(device::Screen& s, double x1, double y1, double x2, double y2, int face,
               int topRight, int bottomLeft) {
  s.drawLine(x1 + 6, y1 + 1, x2 - 6, y2 - 4, face, LineStyle::FilledBox);
  // Ends at the lower left corner, because the bottom edge starts from there. The calls that
  // follow depend on this order: bottom, right side, then back along the top.
  s.drawLine(x1 + 5, y1, x1, y2, bottomLeft, LineStyle::FilledBox);
  // Each edge goes on from where the one before ended.
  s.drawLineTo(x2, y2 - 3, bottomLeft, LineStyle::FilledBox);
  s.drawLineTo(x2 - 2, y1, topRight, LineStyle::FilledBox);
  s.drawLineTo(x1 + 6, y1, topRight, LineStyle::Plain);
}

void drawBackdrop(device::Device& dev, int kind) {
  auto& s = dev.screen();
  // Replaces the value resetScreen gives entry 1, the colour that fills the area around the panel.
  s.setPalette(1, 24);
  filledBox(s, -10, 20, 1320, 1260, 1);
  dev.delaySeconds(0.3);
  drawPanel(s, 75, 90, 1200, 1210, 7, 11, 8);
  s.setColor(4, 7);
  // The heading's panel reaches from y 51 to 130 and overlaps the top of the main panel at 90, so
  // it has to be drawn after it.
  if (kind == 2) {
    drawPanel(s, 295, 51, 1000, 130, 7, 11, 8);
    s.setColor(4);
    textAt(s, 2, 25, "L E E R K R A C H T E N D E E L");
  }
}

// The box stays inside the main panel's edges and starts at y 185, below the heading's panel, so
// both survive the clearing.
void clearInnerArea(device::Screen& s) { filledBox(s, 87, 185, 1188, 1180, 7); }

// The middle panel runs from just under headerBottom to 1077, so headerBottom must lie well
// between 30 and 1077.
void drawListScreen(device::Screen& s, double headerBottom) {
  drawPanel(s, 0, 30, 1310, headerBottom, 0, 15, 8);
  drawPanel(s, 0, headerBottom + 2, 1310, 1077, 0, 15, 8);
  drawPanel(s, 0, 1080, 1310, 1210, 0, 15, 8);
}

void pressAnyKey(device::Device& dev) {
  auto& s = dev.screen();
  textAt(s, 23, 10, text::spaces(50));
  s.setColor(14);
  textAt(s, 23, 33, "DRUK EEN TOETS");
  // Keys typed earlier are thrown away, or one of them would end the wait before the prompt could
  // be read.
  dev.discardKeys();
  while (!dev.keyWaiting()) {
  }
}

void showPleaseWait(device::Screen& s) {
  s.setColor(14);
  // 22 + 11 + 22 characters cover columns 10 to 64, which also wipes the "DRUK EEN TOETS" prompt.
  textAt(s, 23, 10, text::spaces(22) + "even geduld" + text::spaces(22));
}

void showArrowHint(device::Screen& s, int n) {
  // Zero or less takes the hint away by filling the same rectangle with the panel's face colour.
  if (n <= 0) {
    filledBox(s, 720, 730, 1010, 840, 7);
    return;
  }
  drawPanel(s, 720, 730, 1010, 840, 0, 15, 8);
  s.setColor(15);
  textAt(s, 16, 46, "Druk op  ");
  // The two strings draw mirrored arrows: for 1 the shaft runs to the right, for any other
  // positive n to the left.
  s.drawString(n == 1 ? "C15 BM438,215 R33 NH6 G6 U12" : "C15 BM473,215 L33 NE6 F6 U12");
}

}  // namespace tov
