#include <cmath>

#include "app/events.h"
#include "figures/pauses.h"
#include "app/program.h"
#include "text/text.h"
#include "ui/textops.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

// The title of the first display, in three pieces that the menu lines later cover exactly.
constexpr std::string_view kTitle1 = " T O V E R T A L ";                     // row 10 column 27
constexpr std::string_view kTitle2 = "rekenspelletjes voor de basisschool";  // row 19 column 30
constexpr std::string_view kTitle3 = "veel plezier !";                       // row 23 column 65
static_assert(kTitle1.size() + kTitle2.size() + kTitle3.size() == 66);

struct WalkerMove {
  int kFrom, kTo;  // range of 2x + y + a random 0-5
  bool horizontal;
  int target;
};

// The walker's network of eight nodes, chosen by the position and a random number.
constexpr WalkerMove kMoves[] = {
    {180, 182, true, 900},   {183, 185, false, 700},  {700, 701, true, 900},
    {702, 703, false, 180},  {704, 705, false, 1080}, {1080, 1082, true, 850},
    {1083, 1085, false, 700}, {1980, 1982, true, 0},  {1983, 1985, false, 700},
    {2500, 2501, true, 1190}, {2502, 2503, true, 0},  {2504, 2505, false, 180},
    {2780, 2785, true, 0},   {3080, 3082, true, 900}, {3083, 3085, false, 920},
    {3300, 3305, false, 700},
};

struct Walker {
  int x = 0, y = 180;
};

void walkerMove(Stage& stage, Walker& w) {
  const int k = 2 * w.x + w.y + static_cast<int>(std::floor(stage.dev.random() * 6));
  for (const WalkerMove& m : kMoves) {
    if (k < m.kFrom || k > m.kTo) continue;
    int& moving = m.horizontal ? w.x : w.y;
    const int step = m.target < moving ? -10 : 10;
    for (int v = moving;; v += step) {
      stage.screen().placePicture(m.horizontal ? v : w.x, m.horizontal ? w.y : v, stage.pictures[2]);
      machinePause(stage, 7);
      if (v == m.target) break;
    }
    moving = m.target;
    return;
  }
  machinePause(stage, 7);  // off the network: wait a step rather than spin
}

}  // namespace

std::string startMenu(Stage& stage, int display) {
  auto& s = stage.screen();
  s.setPalette(1, 24);
  filledBox(s, -10, 20, 1320, 1260, 1);
  stage.dev.delaySeconds(0.3);
  s.setColor(4, 7);
  s.setPalette(11, 31);
  filledBox(s, -10, 20, 1320, 179, 1);
  drawPanel(s, -3, 180, 1330, 1205, 7, 11, 8);
  filledBox(s, -10, 20, -4, 1260, 1);
  filledBox(s, -10, 1206, 1320, 1260, 1);
  drawPanel(s, 210, 350, 870, 700, 1, 8, 11);
  drawPanel(s, 250, 305, 895, 660, 7, 11, 8);
  drawPanel(s, 320, 860, 1150, 1080, 1, 8, 11);
  drawPanel(s, 360, 825, 1189, 1040, 7, 11, 8);

  Walker walker;
  s.capturePicture(0, 180, 130, 300, stage.pictures[2]);
  for (;;) {
    if (display == 1) {
      textAt(s, 10, 27, kTitle1);
      textAt(s, 19, 30, kTitle2);
      textAt(s, 23, 65, kTitle3);
      textAt(s, 5, 65, "versie 2.0");
    } else {
      textAt(s, 5, 65, text::spaces(12));
      textAt(s, 23, 65, text::spaces(14));
      textAt(s, 8, 25, "A - spelletjes spelen");
      textAt(s, 10, 25, "B - leerkrachtendeel");
      textAt(s, 12, 25, "S - programma stoppen");
      textAt(s, 19, 27, "  Wat kiest u ?  -  Druk op A, B of S  ");
    }
    ++display;
    stage.dev.discardKeys();
    while (!stage.dev.keyWaiting()) walkerMove(stage, walker);
    // Of all keys typed while the walker moved, only the last one counts.
    const std::vector<device::KeyCode> typed = stage.dev.takeWaitingKeys();
    const device::KeyCode last = typed.empty() ? device::KeyCode() : typed.back();
    const std::string choice = last.size() == 1 ? std::string(1, upperChar(last[0])) : std::string();
    if (choice == "A" || choice == "B" || choice == "S") {
      s.setPalette(11, 59);
      traceStartMenu(stage.dev, choice);
      return choice;
    }
  }
}

}  // namespace tov
