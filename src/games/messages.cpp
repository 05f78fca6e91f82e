/*
 * Shows a notice box over the playfield for a moment and prints random words of praise. A notice
 * saves the screen beneath it, draws a panel with the text chosen by its code, waits for a key or
 * the clock and puts the screen back. Praise stays until the caller wipes it.
 */
#include "games/messages.h"

#include <cmath>

#include "games/catalogue.h"
#include "games/events.h"
#include "ui/toolkit.h"

namespace tov {

void showNotice(GameContext& ctx, int code, int number) {
  auto& s = ctx.screen();
  // This overwrites picture buffer 1, so a caller that keeps a picture there must capture it again
  // after a notice.
  s.capturePicture(330, 900, 1000, 1080, ctx.stage.pictures[1]);
  s.setColor(ctx.game.currentGame == games::u ? 14 : 15);
  filledBox(s, 350, 914, 1000, 900, 12);
  s.drawLineTo(990, 1065, 12, device::LineStyle::FilledBox);
  s.drawLine(350, 900, 1000, 900, 15);
  s.drawLineTo(1000, 1065, 15);
  drawPanel(s, 330, 915, 985, 1080, 0, 15, 8);
  s.moveCursor(20, 23);
  switch (code) {
    case 1: s.printText("   het goede antwoord is omgekeerd"); break;
    case 4: s.printText("     dit getal is veel te groot"); break;
    case 5:
      s.printText(" ");
      s.printNumber(number);
      s.printText(" past niet op het 100 veld");
      break;
    case 6: s.printText("deze deling past niet op het 100 veld"); break;
    case 7: s.printText("     delen door    0    kan niet"); break;
    case 14: s.printText("   vergeet de beurtbriefjes niet"); break;
    case 16: s.printText("     druk op:    +   -   x   :"); break;
    case 17: s.printText("        druk  op  een  cijfer"); break;
    case 18: s.printText("   druk op:  een cijfer   of   ="); break;
    case 19: s.printText("           druk  op   ="); break;
    default: break;
  }
  traceNotice(ctx.dev, code);
  const double start = ctx.dev.secondsSinceMidnight();
  // Keys typed before the notice appeared would otherwise close it at once.
  ctx.dev.discardKeys();
  for (;;) {
    if (ctx.dev.keyWaiting()) break;
    double passed = ctx.dev.secondsSinceMidnight() - start;
    if (passed < 0) passed += 86400;  // across midnight
    if (passed > 4) break;
  }
  s.placePicture(330, 900, ctx.stage.pictures[1]);
}

void printPraise(GameContext& ctx, int row, int column) {
  static constexpr const char* kWords[4] = {"Goed zo", " Prima", " Gaaf", " Knap"};
  ctx.screen().moveCursor(row, column);
  // The floor gives an index from 0 to 3 for a random value from 0 up to but not including 1: 0.8
  // gives 3.2, so word 3.
  ctx.screen().printText(kWords[static_cast<int>(std::floor(ctx.dev.random() * 4))]);
}

}  // namespace tov
