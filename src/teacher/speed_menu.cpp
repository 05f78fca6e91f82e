/*
 * Lets the teacher judge the animation speed by eye. Each pass of the loop prints the speed, moves
 * a block one step along its round of four cells and reads one key, so a change shows in the very
 * next move. The menu works directly on the stage's own speed, so the chosen value stays in force
 * there even when the speed file cannot be written. Only A leaves the loop.
 */
#include "teacher/speed_menu.h"

#include "data/speed_file.h"
#include "figures/figures.h"
#include "teacher/trace.h"
#include "text/text.h"
#include "ui/textops.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

// A line in red on row 20 for a few seconds, then blanked again.
void flashMessage(device::Device& dev, int column, std::string_view text, double seconds) {
  // Colour 12 stays set afterwards, so a caller that goes on drawing must set its own again.
  dev.screen().setColor(12);
  textAt(dev.screen(), 20, column, text);
  dev.delaySeconds(seconds);
  textAt(dev.screen(), 20, column, text::spaces(static_cast<int>(text.size()) + 1));
}

}  // namespace

void speedSettingMenu(Stage& stage, const DataDirectory& where) {
  auto& s = stage.screen();
  std::int32_t& speed = stage.pace.animationSpeed;
  stage.eraseColour = 7;
  clearInnerArea(s);
  drawFigures(stage, 11, 11, 15, 8, 6, 10, 10, 50, 0, 10, 0, -1, 1);
  s.setColor(14);
  textAt(s, 8, 25, "De animatiesnelheid is nu:");
  s.setColor(15);
  textAt(s, 10, 28, "v = vlugger");
  textAt(s, 12, 28, "t = trager");
  textAt(s, 14, 28, "2 = standaardwaarde  286");
  textAt(s, 15, 28, "3 = standaardwaarde  386");
  textAt(s, 16, 28, "4 = standaardwaarde  486");
  textAt(s, 18, 28, "a = akkoord zo - stop");
  s.setColor(11);
  int cell = 11;
  for (;;) {
    s.moveCursor(8, 52);
    s.printFormatted("####", {static_cast<double>(speed)});
    // The round is 11, 20, 100, 91; the last branch takes 91 back to 11.
    const int next = cell == 11 ? 20 : cell == 20 ? 100 : cell == 100 ? 91 : 11;
    moveFigure(stage, cell, next, 10, 10, 50, 0, 50, 0, 10, 10, 0, 0);
    cell = next;
    const device::KeyCode key = stage.dev.readKey();
    stage.dev.discardKeys();
    // An empty key, or one of several characters, becomes character 0. No case matches that, so
    // the block just moves on.
    const char k = key.size() == 1 ? upperChar(key[0]) : '\0';
    switch (k) {
      case 'V':
        // A smaller value is faster. The test keeps the speed above zero: 6 still becomes 1, but 5
        // is refused.
        if (speed > 5) {
          speed -= 5;
        } else {
          flashMessage(stage.dev, 25, "IK kan niet sneller", 2);
          s.setColor(11);
        }
        break;
      case 'T':
        // The field shows four digits, and a slower value would make every move last minutes.
        if (speed <= kSlowestAnimationSpeed - 5) {
          speed += 5;
        } else {
          flashMessage(stage.dev, 25, "IK kan niet trager", 2);
          s.setColor(11);
        }
        break;
      case '2': speed = 40; break;
      case '3': speed = 100; break;
      case '4': speed = 1000; break;
      case 'A': {
        std::string error;
        const bool written = writeSpeedFile(where, speed, error);
        traceSpeed(stage.dev, speed, written);
        if (!written) flashMessage(stage.dev, 20, "De snelheid kan niet worden bewaard.", 3);
        s.setColor(15);
        return;
      }
      default:
        break;
    }
  }
}

}  // namespace tov
