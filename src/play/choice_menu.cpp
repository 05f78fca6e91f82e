#include "play/choice_menu.h"

#include <cmath>
#include <cstdlib>

#include "games/catalogue.h"
#include "figures/figures.h"
#include "play/banners.h"
#include "play/events.h"
#include "play/runner.h"
#include "ui/dialogs.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

// Seconds from one clock reading to the next, across midnight.
double secondsBetween(double from, double to) {
  double d = to - from;
  if (d < -1) d += 86400;
  return d;
}

// The top of the menu's figure reaches above the inner area: the next screen shows none of it.
void clearFigureTop(device::Screen& s) { filledBox(s, 87, 100, 1188, 185, 7); }

}  // namespace

void gameChoiceMenu(GameContext& ctx, DataStore& data, std::string gameMenu,
                    const std::string& minutesText, int pupilNumber) {
  auto& s = ctx.screen();
  GameState& gs = ctx.game;
  const double turnStart = std::nearbyint(ctx.dev.secondsSinceMidnight());
  double turnLength = 0;
  if (gameMenu.empty()) {
    gs.pupilName.clear();
    gameMenu = std::string(gameLetters);
    turnLength = 21600;
    for (RecordEntry& r : gs.fastRecords) r = RecordEntry{};
  } else {
    turnLength = std::nearbyint(60.0 * std::atof(minutesText.c_str()));
  }
  std::string allowed;
  for (char c : gameMenu) allowed += upperChar(c);
  allowed += 'S';
  for (;;) {
    clearInnerArea(s);
    drawFigures(ctx.stage, 1, 1, 7, 7, 27, 30, 30, -100, 80, 10, 0, -1, 1);
    int row = 11, column = 13;
    for (char letter : gameMenu) {
      const int game = gameNumber(letter);
      if (game <= 0) continue;
      textAt(s, row, column, gameTitles[game]);
      if (++row > 20) {
        row = 6;
        column = 46;
      }
    }
    s.setColor(14);
    textAt(s, 23, 25, "Druk op de letter van het spelletje");
    gs.lastKey = std::string(1, keyFromSet(ctx.dev, allowed));
    if (gs.lastKey == "S") break;
    const int game = gameNumber(lowerChar(gs.lastKey[0]));
    if (game > 0) {
      gs.currentGame = static_cast<std::int16_t>(game);
      traceChoice(ctx.dev, game);
      // The banner clears only the inner area; the top of the menu's figure stands above it.
      clearFigureTop(s);
      showBanner(ctx, 9);
      gs.lastKey = std::string(1, keyFromSet(ctx.dev, ""));
      if (gs.lastKey != "S") runGame(ctx, data, pupilNumber);
    }
    // The playing time counts between games only: a game is never cut off.
    if (secondsBetween(turnStart, ctx.dev.secondsSinceMidnight()) >= turnLength) break;
  }
  clearInnerArea(s);
  clearFigureTop(s);
}

}  // namespace tov
