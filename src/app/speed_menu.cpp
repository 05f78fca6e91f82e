/*
 * Lets the user change the animation speed with single keys while a figure moves one step for each
 * round, and saves it on leaving. The speed is changed in the shared context at once; the file is
 * written only when "a" is pressed. A higher number is slower.
 */
#include <fstream>

#include "app/events.h"
#include "app/pauses.h"
#include "app/program.h"
#include "device/text.h"
#include "games/figures.h"
#include "ui/textops.h"
#include "ui/toolkit.h"

namespace tov {

bool writeSpeedFile(Context& ctx, std::string& error) {
  const auto path = ctx.settings.dataDir / "tovtempo.dat";
  const auto temp = ctx.settings.dataDir / "tovtempo.dat.new";
  // Written beside the old file and renamed over it, so a failure never leaves half a file.
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << device::numberText(ctx.animationSpeed) << "\r\n";
    // Flushing brings a full disk to light while the stream can still be tested; left to the
    // destructor, the error would be lost. A failed open is caught by the same test.
    out.flush();
    if (!out) {
      error = "cannot write " + temp.string();
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // The message is built first because the remove below overwrites ec.
    error = "cannot replace " + path.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

namespace {

// A line in red on row 20 for a few seconds, then blanked again.
void flashMessage(Context& ctx, int column, std::string_view text, double seconds) {
  ctx.screen().setColor(12);
  textAt(ctx, 20, column, text);
  ctx.dev.delaySeconds(seconds);
  textAt(ctx, 20, column, device::spaces(static_cast<int>(text.size()) + 1));
}

}  // namespace

void speedSettingMenu(Context& ctx) {
  auto& s = ctx.screen();
  ctx.eraseColour = 7;
  clearInnerArea(ctx);
  drawFigures(ctx, 11, 11, 15, 8, 6, 10, 10, 50, 0, 10, 0, -1, 1);
  s.setColor(14);
  textAt(ctx, 8, 25, "De animatiesnelheid is nu:");
  s.setColor(15);
  textAt(ctx, 10, 28, "v = vlugger");
  textAt(ctx, 12, 28, "t = trager");
  textAt(ctx, 14, 28, "2 = standaardwaarde  286");
  textAt(ctx, 15, 28, "3 = standaardwaarde  386");
  textAt(ctx, 16, 28, "4 = standaardwaarde  486");
  textAt(ctx, 18, 28, "a = akkoord zo - stop");
  s.setColor(11);
  int cell = 11;
  for (;;) {
    s.moveCursor(8, 52);
    s.printFormatted("####", {static_cast<double>(ctx.animationSpeed)});
    // The figure goes round by way of 11, 20, 100 and 91 and back to 11. The loop then waits for a
    // key, so it makes one move a round.
    const int next = cell == 11 ? 20 : cell == 20 ? 100 : cell == 100 ? 91 : 11;
    moveFigure(ctx, cell, next, 10, 10, 50, 0, 50, 0, 10, 10, 0, 0);
    cell = next;
    const device::KeyCode key = ctx.dev.readKey();
    // Keys that piled up during the move are dropped, so a key held down does not keep changing
    // the speed after it is released.
    ctx.dev.discardKeys();
    // A key code that is not exactly one character becomes a null, which matches no case and only
    // starts another round.
    const char k = key.size() == 1 ? upperChar(key[0]) : '\0';
    switch (k) {
      case 'V':
        // Keeps the speed above zero: 10 goes to 5 and 6 goes to 1, but from 5 down the step is
        // refused.
        if (ctx.animationSpeed > 5) {
          ctx.animationSpeed -= 5;
        } else {
          flashMessage(ctx, 25, "IK kan niet sneller", 2);
          // flashMessage leaves its own colour set, and the number is printed in 11.
          s.setColor(11);
        }
        break;
      case 'T':
        // The test comes before the addition so that the int cannot overflow; 2147483641 is the
        // last value that still grows.
        if (ctx.animationSpeed < 2147483647 - 5) ctx.animationSpeed += 5;
        break;
      // The menu shows 286, 386 and 486, but the speeds set are 40, 100 and 1000.
      case '2': ctx.animationSpeed = 40; break;
      case '3': ctx.animationSpeed = 100; break;
      case '4': ctx.animationSpeed = 1000; break;
      case 'A': {
        std::string error;
        const bool written = writeSpeedFile(ctx, error);
        traceSpeed(ctx.dev, ctx.animationSpeed, written);
        // After a failed write the menu still closes, and the chosen speed stays in the context
        // for this run.
        if (!written) flashMessage(ctx, 20, "De snelheid kan niet worden bewaard.", 3);
        s.setColor(15);
        return;
      }
      default:
        break;
    }
  }
}

}  // namespace tov
