/*
 * Paints a patterned page with a goodbye panel, redraws two figures in six passes that shift by
 * two units each, then shows a closing notice between two waits.
 */
#include "app/program.h"
#include "figures/figures.h"
#include "games/messages.h"
#include "ui/toolkit.h"

namespace tov {

void exitScreen(GameContext& ctx) {
  auto& s = ctx.screen();
  s.clearScreen();
  s.setColor(4);
  // A fine pattern of attribute 8 on every odd pixel over the whole page.
  static const char kTile[4] = {0, 0, 0, 85};
  s.paintTile(600, 300, std::string_view(kTile, 4), 8);
  drawPanel(s, 90, 1000, 1220, 1190, 0, 1, 15);
  textAt(s, 21, 23, "Tot de volgende keer, dag allemaal");
  for (int k = 1; k <= 11; k += 2) {
    const double start = ctx.dev.secondsSinceMidnight();
    drawFigures(ctx.stage, 1, 1, 15, 9, 150, 30, 60, -190 - k, 120 + k, 5, 0, -1, 1);
    drawFigures(ctx.stage, 1, 1, 8, 9, 150, 30, 60, -190 - k, 126 + k, 5, 0, -1, 1);
    // Drawing time counts towards the 0.4 seconds of a pass: 0.15 spent drawing leaves a wait of
    // 0.25. A negative difference means midnight passed.
    double passed = ctx.dev.secondsSinceMidnight() - start;
    if (passed < 0) passed += 86400;
    if (passed < 0.4) ctx.dev.delaySeconds(0.4 - passed);
  }
  ctx.dev.delaySeconds(2);
  showNotice(ctx, 14);
  ctx.dev.delaySeconds(2);
}

}  // namespace tov
