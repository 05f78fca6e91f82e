/*
 * Draws a cleared frame with a row of figures, then writes text over it, either rows handed in by
 * the caller or the fixed wording of a game's start, end or stop. Both ways share one frame
 * routine and rely on the colour it leaves behind. The closing banner also changes state: it
 * compares the score with the group's best and may replace that record in the game state. The
 * trace goes out once the text stands, before any wait for a key.
 */
#include "play/banners.h"

#include <cmath>

#include "figures/figures.h"
#include "games/catalogue.h"
#include "play/events.h"
#include "ui/toolkit.h"

namespace tov {

void drawBannerFrame(Stage& stage, bool freshScreen) {
  auto& s = stage.screen();
  if (freshScreen) {
    resetScreen(s, 4, 7);
    drawBackdrop(stage.dev, 1);
  } else {
    clearInnerArea(s);
  }
  // Five equal figures, one of 8 to 17, across the top of the inner area.
  const int figure = 8 + static_cast<int>(std::floor(stage.dev.random() * 10));
  drawFigureRow(stage, figure, 12, 20, 2, 10, 10, 10, 0, 0, 0, 4, 12);
  s.setColor(14);
  s.moveCursor(9, 19);
}

void showTextBanner(Stage& stage, int mode, std::string_view header,
                    std::span<const BannerRow> rows, bool pressKey) {
  auto& s = stage.screen();
  drawBannerFrame(stage, false);
  // No colour is set here: the header takes the 14 that the frame left.
  if (!header.empty()) textAt(s, 9, 19, header);
  for (const BannerRow& row : rows) {
    s.setColor(row.colour);
    textAt(s, row.row, row.column, row.text);
  }
  traceBanner(stage.dev, mode);
  if (pressKey) pressAnyKey(stage.dev);
  s.setColor(15);
}

void showBanner(GameContext& ctx, int mode) {
  auto& s = ctx.screen();
  GameState& gs = ctx.game;
  const int game = gs.currentGame;
  // After a game the whole page is redrawn; the announcement clears the inner area only.
  drawBannerFrame(ctx.stage, mode == 10 || mode == 11);
  std::string nameSuffix;
  bool newRecord = false;
  if (mode < 11) {
    if (isGame(game)) textAt(s, 11, 19, gameTitle(game).substr(titleLength - 21));
    // Free play has an empty name, so it neither shows nor changes a record, and the sentences
    // below end without a name.
    if (!gs.pupilName.empty()) {
      s.setColor(15);
      s.moveCursor(15, 19);
      // The group's best score of the two point games, and a new record at the end of a game.
      const int record = gameInfo(game).recordSlot;
      if (record >= 0) {
        RecordEntry& entry = gs.fastRecords[record];
        // The old best is printed before the update below, and only from 6 points up.
        if (entry.bestScore > 5) {
          s.printText(entry.holderName + " haalde ");
          s.printNumber(entry.bestScore);
          s.printText(" punten.");
        }
        // An equal score also takes the record: with a best of 12, a score of 12 puts this pupil's
        // name there.
        if (mode == 10 && gs.gameScore >= entry.bestScore) {
          entry.holderName = gs.pupilName;
          entry.bestScore = gs.gameScore;
          s.setColor(11);
          textAt(s, 20, 33, "een nieuw record ! ! !");
          newRecord = true;
        }
      }
      nameSuffix = ", " + gs.pupilName;
    }
  }
  s.setColor(15);
  s.moveCursor(13, 19);
  switch (mode) {
    case 9:
      textAt(s, 18, 33, "kan jij dat ook" + nameSuffix + " ?");
      s.setColor(14);
      textAt(s, 23, 33, "DRUK OP EEN TOETS");
      break;
    case 10:
      textAt(s, 13, 19, ".......de tijd is op" + nameSuffix + ".");
      s.moveCursor(17, 19);
      if (isRecordGame(game)) {
        s.printText("Jij haalde ");
        s.printNumber(gs.gameScore);
        s.printText(" punten.");
      } else {
        s.printText("je kwam op nivo ");
        s.printNumber(gs.currentLevel);
        s.printText(" en je hebt ");
        s.printNumber(gs.gameScore);
        s.printText(" punten.");
      }
      // Either is enough: 21 points at level 1, or level 7 with few points.
      if (gs.gameScore > 20 || gs.currentLevel > 6) {
        // Under a new record, not over it.
        s.setColor(11);
        textAt(s, newRecord ? 21 : 20, 33, "goed gedaan ! ! !");
      }
      break;
    case 11:
      textAt(s, 15, 33, ".......de S van STOP.");
      textAt(s, 17, 33, "jammer dat je het spel");
      textAt(s, 19, 33, "niet hebt afgemaakt.");
      break;
    default:
      break;
  }
  // Traced as the banner stands on the page, before it waits for a key.
  traceBanner(ctx.dev, mode);
  // Mode 9 returns without waiting, because gameChoiceMenu reads that key itself and skips the
  // game on S.
  if (mode == 10 || mode == 11) pressAnyKey(ctx.dev);
  s.setColor(15);
}

}  // namespace tov
