#include <cmath>

#include "app/events.h"
#include "app/pauses.h"
#include "app/program.h"
#include "device/text.h"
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

void walkerMove(Context& ctx, Walker& w) {
  const int k = 2 * w.x + w.y + static_cast<int>(std::floor(ctx.dev.random() * 6));
  for (const WalkerMove& m : kMoves) {
    if (k < m.kFrom || k > m.kTo) continue;
    int& moving = m.horizontal ? w.x : w.y;
    const int step = m.target < moving ? -10 : 10;
    for (int v = moving;; v += step) {
      ctx.screen().placePicture(m.horizontal ? v : w.x, m.horizontal ? w.y : v, ctx.pictures[2]);
      machinePause(ctx, 7);
      if (v == m.target) break;
    }
    moving = m.target;
    return;
  }
  machinePause(ctx, 7);  // off the network: wait a step rather than spin
}

}  // namespace

void startMenu(Context& ctx, int display) {
  auto& s = ctx.screen();
  s.setPalette(1, 24);
  filledBox(ctx, -10, 20, 1320, 1260, 1);
  ctx.dev.delaySeconds(0.3);
  s.setColor(4, 7);
  s.setPalette(11, 31);
  filledBox(ctx, -10, 20, 1320, 179, 1);
  drawPanel(ctx, -3, 180, 1330, 1205, 7, 11, 8);
  filledBox(ctx, -10, 20, -4, 1260, 1);
  filledBox(ctx, -10, 1206, 1320, 1260, 1);
  drawPanel(ctx, 210, 350, 870, 700, 1, 8, 11);
  drawPanel(ctx, 250, 305, 895, 660, 7, 11, 8);
  drawPanel(ctx, 320, 860, 1150, 1080, 1, 8, 11);
  drawPanel(ctx, 360, 825, 1189, 1040, 7, 11, 8);

  Walker walker;
  s.capturePicture(0, 180, 130, 300, ctx.pictures[2]);
  for (;;) {
    if (display == 1) {
      textAt(ctx, 10, 27, kTitle1);
      textAt(ctx, 19, 30, kTitle2);
      textAt(ctx, 23, 65, kTitle3);
      textAt(ctx, 5, 65, "versie 2.0");
    } else {
      textAt(ctx, 5, 65, device::spaces(12));
      textAt(ctx, 23, 65, device::spaces(14));
      textAt(ctx, 8, 25, "A - spelletjes spelen");
      textAt(ctx, 10, 25, "B - leerkrachtendeel");
      textAt(ctx, 12, 25, "S - programma stoppen");
      textAt(ctx, 19, 27, "  Wat kiest u ?  -  Druk op A, B of S  ");
    }
    ++display;
    ctx.dev.discardKeys();
    while (!ctx.dev.keyWaiting()) walkerMove(ctx, walker);
    // Of all keys typed while the walker moved, only the last one counts.
    const std::vector<device::KeyCode> typed = ctx.dev.takeWaitingKeys();
    const device::KeyCode last = typed.empty() ? device::KeyCode() : typed.back();
    ctx.startChoice = last.size() == 1 ? std::string(1, upperChar(last[0])) : std::string();
    if (ctx.startChoice == "A" || ctx.startChoice == "B" || ctx.startChoice == "S") {
      s.setPalette(11, 59);
      traceStartMenu(ctx.dev, ctx.startChoice);
      return;
    }
  }
}

}  // namespace tov
