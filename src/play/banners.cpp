#include "play/banners.h"

#include <cmath>

#include "device/text.h"
#include "games/catalogue.h"
#include "games/figures.h"
#include "play/events.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

// A row of five equal figures (one of 8 to 17) across the top of the inner area.
void drawDecoration(Context& ctx) {
  const int figure = 8 + static_cast<int>(std::floor(ctx.dev.random() * 10));
  drawFigureRow(ctx, figure, 12, 20, 2, 10, 10, 10, 0, 0, 0, 4, 12);
}

// The information pages of the teacher's part: what the program is and where it comes from.
constexpr std::string_view kInformation[6][6] = {
    {"TOVERTAL is een rekenprogramma voor de", "basisschool: vijfentwintig rekenspelletjes,",
     "van blokken tellen tot de tafels en de klok.", "", "Elk spel past zijn nivo aan (1 tot 8)",
     "aan de antwoorden van het kind."},
    {"De kinderen van een groep komen om de beurt", "aan de computer. Het programma roept elk",
     "kind bij naam en bewaart na elk spel de", "score en het bereikte nivo.", "",
     "Vijf keer goed levert een tekenfilmpje op."},
    {"In het leerkrachtendeel houdt U groepen en", "leerlingen bij, stelt U per groep of per",
     "kind de spelletjes en de speeltijd in,", "en drukt U overzichten en beurtbriefjes af.",
     "", ""},
    {"Alle gegevens staan in vier bestanden in de", "map van het programma: tovgroep.dat,",
     "tovll.dat, tovres.dat en tovtempo.dat.", "", "Maak er af en toe een kopie van.", ""},
    {"Het wachtwoord van het leerkrachtendeel", "stelt U in bij de installatie, of U geeft",
     "het mee bij het starten van het programma.", "", "Vrij spelen (A in het startmenu)",
     "bewaart geen scores."},
    {"Vragen over het programma, een nieuwe", "versie of meer exemplaren?", "",
     "Neem contact op met de leverancier van", "dit programma.", "Veel rekenplezier!"},
};

}  // namespace

void showBanner(Context& ctx, int mode) {
  auto& s = ctx.screen();
  if (mode == 10 || mode == 11) {
    resetScreen(ctx, 4, 7);
    drawBackdrop(ctx, 1);
  } else {
    clearInnerArea(ctx);
  }
  drawDecoration(ctx);
  s.setColor(14);
  s.moveCursor(9, 19);
  GameState& gs = ctx.game;
  std::string nameSuffix;
  if (mode < 11) {
    const int game = gs.currentGame;
    if (game >= 1 && game <= numberOfGames)
      textAt(ctx, 11, 19, gameTitles[game].substr(gameTitles[game].size() - 21));
    if (!gs.pupilName.empty()) {
      s.setColor(15);
      s.moveCursor(15, 19);
      // The group's best score of the two point games, and a new record at the end of a game.
      const int record = game == 12 ? 0 : game == 25 ? 1 : -1;
      if (record >= 0) {
        RecordEntry& entry = gs.fastRecords[record];
        if (entry.bestScore > 5) {
          s.printText(entry.holderName + " haalde ");
          s.printNumber(entry.bestScore);
          s.printText(" punten.");
        }
        if (mode == 10 && gs.gameScore >= entry.bestScore) {
          entry.holderName = gs.pupilName;
          entry.bestScore = gs.gameScore;
          s.setColor(11);
          textAt(ctx, 20, 33, "een nieuw record ! ! !");
        }
      }
      nameSuffix = ", " + gs.pupilName;
    }
  } else if (mode >= 15 && mode <= 24) {
    textAt(ctx, 9, 19, "TOVERTAL");
  } else if (mode == 26) {
    textAt(ctx, 9, 19, "PROGRAMMA INSTELLINGEN VERANDEREN");
  } else if (mode == 28) {
    textAt(ctx, 9, 19, "LEERLINGGEGEVENS VERANDEREN");
  } else if (mode == 29) {
    textAt(ctx, 9, 19, "GROEPSGEGEVENS VERANDEREN");
  } else if (mode == 30) {
    textAt(ctx, 9, 19, "LEERLINGADMINISTRATIE");
  }
  s.setColor(15);
  s.moveCursor(13, 19);
  // Traced once, when the banner stands on the page and the program first waits.
  bool traced = false;
  auto shown = [&] {
    if (!traced) traceBanner(ctx.dev, mode);
    traced = true;
  };
  switch (mode) {
    case 9:
      textAt(ctx, 18, 33, "kan jij dat ook" + nameSuffix + " ?");
      s.setColor(14);
      textAt(ctx, 23, 33, "DRUK OP EEN TOETS");
      break;
    case 10: {
      s.setColor(15);
      textAt(ctx, 13, 19, ".......de tijd is op" + nameSuffix + ".");
      s.moveCursor(17, 19);
      if (gs.currentGame == 12 || gs.currentGame == 25) {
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
      if (gs.gameScore > 20 || gs.currentLevel > 6) {
        s.setColor(11);
        textAt(ctx, 20, 33, "goed gedaan ! ! !");
      }
      break;
    }
    case 11:
      s.setColor(15);
      textAt(ctx, 15, 33, ".......de S van STOP.");
      textAt(ctx, 17, 33, "jammer dat je het spel");
      textAt(ctx, 19, 33, "niet hebt afgemaakt.");
      break;
    case 21:
      s.setColor(4);
      textAt(ctx, 13, 19, "Staat de printer aan ?");
      textAt(ctx, 15, 19, "Zit het papier er goed in ?");
      textAt(ctx, 17, 19, "Heeft U op ");
      s.setColor(14);
      s.printText("on line");
      s.setColor(4);
      s.printText(" gedrukt ?");
      break;
    case 15:
      for (int page = 0; page < 6; ++page) {
        s.setColor(15);
        for (int line = 0; line < 6; ++line) textAt(ctx, 12 + 2 * line, 19, kInformation[page][line]);
        if (page < 5) {
          shown();
          pressAnyKey(ctx);
          ctx.dev.readKey();
          filledBox(ctx, 87, 490, 1188, 1180, 0);
        }
      }
      break;
    case 24:
      textAt(ctx, 16, 33, "Wat is het wachtwoord ?");
      s.setColor(11);
      textAt(ctx, 18, 40, device::repeatChar(static_cast<int>(ctx.teacherPassword.size()), '?'));
      break;
    case 26:
      textAt(ctx, 13, 19, "a - keuzemenu's per groep samenstellen");
      textAt(ctx, 15, 19, "b - keuzemenu's per kind samenstellen");
      textAt(ctx, 17, 19, "c - overzicht keuzemenu's per groep");
      textAt(ctx, 19, 19, "s - stop");
      break;
    case 28:
      textAt(ctx, 13, 19, "a - nieuwe leerlingen invoeren");
      textAt(ctx, 15, 19, "b - aanwezige leerlinggegevens veranderen");
      textAt(ctx, 17, 19, "c - een leerling en al zijn scores verwijderen");
      textAt(ctx, 19, 19, "s - stop");
      break;
    case 29:
      textAt(ctx, 13, 19, "a - nieuwe groepen invoeren");
      textAt(ctx, 15, 19, "b - groepsnamen veranderen");
      textAt(ctx, 17, 19, "c - een groep verwijderen en daarmee");
      textAt(ctx, 19, 19, "    ook alle scores van de groepsleden");
      textAt(ctx, 21, 19, "s - stop");
      break;
    default:
      break;
  }
  shown();
  if (mode > 9 && mode < 21) pressAnyKey(ctx);
  s.setColor(15);
}

void showNotice(Context& ctx, int code, int number) {
  auto& s = ctx.screen();
  s.capturePicture(330, 900, 1000, 1080, ctx.pictures[1]);
  s.setColor(ctx.game.currentGame == 20 ? 14 : 15);
  filledBox(ctx, 350, 914, 1000, 900, 12);
  s.drawLineTo(990, 1065, 12, device::LineStyle::FilledBox);
  s.drawLine(350, 900, 1000, 900, 15);
  s.drawLineTo(1000, 1065, 15);
  drawPanel(ctx, 330, 915, 985, 1080, 0, 15, 8);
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
  ctx.dev.discardKeys();
  for (;;) {
    if (ctx.dev.keyWaiting()) break;
    double passed = ctx.dev.secondsSinceMidnight() - start;
    if (passed < 0) passed += 86400;  // across midnight
    if (passed > 4) break;
  }
  s.placePicture(330, 900, ctx.pictures[1]);
}

}  // namespace tov
