#include "ui/toolkit.h"

#include "device/text.h"

namespace tov {

using device::LineStyle;

void setStandardWindow(Context& ctx) { ctx.screen().setWindow(-10, 20, 1320, 1260, true); }

void textAt(Context& ctx, int row, int column, std::string_view text) {
  ctx.screen().moveCursor(row, column);
  ctx.screen().printText(text);
}

void filledBox(Context& ctx, double x1, double y1, double x2, double y2, int colour) {
  ctx.screen().drawLine(x1, y1, x2, y2, colour, LineStyle::FilledBox);
}

void resetScreen(Context& ctx, int foreground, int background) {
  auto& s = ctx.screen();
  s.clearScreen();
  s.setColor(foreground, background);
  s.setPalette(8, 0);
  for (int a = 1; a <= 5; ++a) s.setPalette(a, a);
  s.setPalette(6, 20);
  s.setPalette(7, 7);
  for (int a = 9; a <= 15; ++a) s.setPalette(a, 48 + a);
  s.setPalette(12, 36);
}

void drawPanel(Context& ctx, double x1, double y1, double x2, double y2, int face, int topRight,
               int bottomLeft) {
  auto& s = ctx.screen();
  s.drawLine(x1 + 6, y1 + 1, x2 - 6, y2 - 4, face, LineStyle::FilledBox);
  s.drawLine(x1 + 5, y1, x1, y2, bottomLeft, LineStyle::FilledBox);
  // Each edge goes on from where the one before ended.
  s.drawLineTo(x2, y2 - 3, bottomLeft, LineStyle::FilledBox);
  s.drawLineTo(x2 - 2, y1, topRight, LineStyle::FilledBox);
  s.drawLineTo(x1 + 6, y1, topRight, LineStyle::Plain);
}

void drawBackdrop(Context& ctx, int kind) {
  auto& s = ctx.screen();
  s.setPalette(1, 24);
  filledBox(ctx, -10, 20, 1320, 1260, 1);
  ctx.dev.delaySeconds(0.3);
  drawPanel(ctx, 75, 90, 1200, 1210, 7, 11, 8);
  s.setColor(4, 7);
  if (kind == 2) {
    drawPanel(ctx, 295, 51, 1000, 130, 7, 11, 8);
    s.setColor(4);
    textAt(ctx, 2, 25, "L E E R K R A C H T E N D E E L");
  }
}

void clearInnerArea(Context& ctx) { filledBox(ctx, 87, 185, 1188, 1180, 7); }

void drawListScreen(Context& ctx, double headerBottom) {
  drawPanel(ctx, 0, 30, 1310, headerBottom, 0, 15, 8);
  drawPanel(ctx, 0, headerBottom + 2, 1310, 1077, 0, 15, 8);
  drawPanel(ctx, 0, 1080, 1310, 1210, 0, 15, 8);
}

void pressAnyKey(Context& ctx) {
  auto& s = ctx.screen();
  textAt(ctx, 23, 10, device::spaces(50));
  s.setColor(14);
  textAt(ctx, 23, 33, "DRUK EEN TOETS");
  ctx.dev.discardKeys();
  while (!ctx.dev.keyWaiting()) {
  }
}

void showPleaseWait(Context& ctx) {
  ctx.screen().setColor(14);
  textAt(ctx, 23, 10, device::spaces(22) + "even geduld" + device::spaces(22));
}

void showArrowHint(Context& ctx, int n) {
  auto& s = ctx.screen();
  if (n <= 0) {
    filledBox(ctx, 720, 730, 1010, 840, 7);
    return;
  }
  drawPanel(ctx, 720, 730, 1010, 840, 0, 15, 8);
  s.setColor(15);
  textAt(ctx, 16, 46, "Druk op  ");
  s.drawString(n == 1 ? "C15 BM438,215 R33 NH6 G6 U12" : "C15 BM473,215 L33 NE6 F6 U12");
}

}  // namespace tov
