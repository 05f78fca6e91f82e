// Pictures with their texts: the vehicles on their strips (1-3), the garage
// (4), the shop (31), the scrolling heart (46), the night sky (65), the row of monkeys (72) and
// the shrinking hearts (77).
#include <algorithm>
#include <cmath>

#include "device/screen.h"
#include "figures/figures.h"
#include "rewards/scenes/scenes.h"
#include "ui/toolkit.h"

namespace tov::scenes {

namespace {

// ------------------------------------------------------------------ 1-3: vehicles on a strip

// The vehicle drives from x = 0 to 530 and back in steps of 10, three times, a tone of 250 Hz for
// one tick at every turn; then right to 1110 in steps of 20, a tone as it passes 530; and the
// last position is blanked.
void thereAndBackThenAway(Kit& k, Actor& vehicle, double y) {
  k.show(vehicle, 0, y);
  for (int round = 0; round < 3; ++round) {
    for (int x = 10; x <= 530; x += 10) {
      k.show(vehicle, x, y);
      k.travel(10);
    }
    k.tone(250, 1);
    for (int x = 520; x >= 0; x -= 10) {
      k.show(vehicle, x, y);
      k.travel(10);
    }
    k.tone(250, 1);
  }
  bool passed = false;
  for (int x = 20; x <= 1110; x = x == 1110 ? 1111 : std::min(x + 20, 1110)) {
    k.show(vehicle, x, y);
    if (!passed && x >= 530) {
      passed = true;
      k.tone(250, 1);
    }
    k.travel(20);
  }
  k.hide(vehicle);
}

// A lorry on a grey road.
void scene01(Kit& k) {
  Actor lorry = k.figureActor(60, 20, 20, 8, 12);
  k.palette(0, 11);
  k.box(-10, 1000, 1320, 1260, 7);
  for (int x = 0; x < 1320; x += 120) k.box(x, 1070, x + 60, 1080, 15);
  thereAndBackThenAway(k, lorry, 835);
}

// A car on a green strip with a raised step on the right.
void scene02(Kit& k) {
  Actor car = k.figureActor(15, 20, 20, 8, 14);
  k.palette(0, 11);
  k.palette(2, 16);
  k.box(-10, 1000, 1320, 1260, 2);
  k.box(1240, 930, 1320, 1000, 2);
  k.frame(1240, 930, 1320, 1262, 10);
  thereAndBackThenAway(k, car, 835);
}

// A sailing boat on the water, a mooring post on the right.
void scene03(Kit& k) {
  Actor boat = k.figureActor(25, 20, 20, 8, 12);
  k.palette(0, 11);
  k.palette(10, 49);
  k.box(-10, 980, 1320, 1260, 10);
  k.box(1250, 820, 1280, 1150, 6);
  k.box(1240, 800, 1290, 820, 8);
  thereAndBackThenAway(k, boat, 834);
}

// ------------------------------------------------------------------ 4: the garage

// A grey building with a dark door and its sign; a car drives in 13 steps through positions 31
// to 43 of a grid (scale 10, 15 a row), 0.3 seconds a step, its colours cycling with the step,
// and disappears through the door. Three cars come in turn.
void scene04(Kit& k) {
  constexpr int kX0 = -95, kY0 = 747, kPerRow = 15, kScale = 10;
  k.palette(3, 11);
  k.palette(5, 56);
  k.box(-10, 20, 1320, 1130, 3);
  k.box(-10, 1130, 1320, 1260, 5);
  k.box(700, 640, 1320, 1130, 0);  // the building shows the page's grey
  k.box(680, 600, 1320, 640, 4);
  k.box(1190, 940, 1320, 1130, 1);
  k.frame(1180, 930, 1320, 1130, 8);
  for (int x : {760, 930}) {
    k.box(x, 920, x + 110, 1040, 3);
    k.frame(x, 920, x + 110, 1040, 8);
    k.line(x + 55, 920, x + 55, 1040, 8);
  }
  k.text(17, 49, " G A R A G E    D A F O ", 14);
  int colour = 0;
  do {
    for (int n = 31; n <= 43; ++n) {
      const GridPlace p = gridPlace(n, kScale, kScale, kX0, kY0, kPerRow, 0);
      device::PictureBuffer under;
      k.s.capturePicture(p.x, p.y, p.x + 10 * kScale, p.y + 9 * kScale, under);
      k.figure(15, p.x, p.y, kScale, kScale, 8, 9 + colour % 7);
      ++colour;
      k.wait(0.3);
      k.s.placePicture(p.x, p.y, under);
    }
    k.wait(0.6);
  } while (k.more());
}

// ------------------------------------------------------------------ 31: the shop

// A light upper half, the counter from y = 800, a large bag and a monkey peeping out of it, the
// sign on the counter; the monkey changes between its two faces every half second.
void scene31(Kit& k) {
  k.box(-10, 20, 1320, 800, 11);
  k.box(-10, 800, 1320, 1260, 6);
  k.figure(202, 0, 0, 100, 100, 8, 14);
  device::PictureBuffer behind;
  k.s.capturePicture(440, 600, 790, 930, behind);
  k.s.setColor(14, 1);
  textAt(k.s, 20, 27, " K O O P  B I J  M I J ");
  k.s.setColor(15);
  bool plain = true;
  do {
    if (plain) {
      k.s.placePicture(440, 600, behind);
      k.figure(27, 450, 620, 35, 35, 8, 6);
    } else {
      const int socket = k.between(9, 14);
      k.figure(28, 450, 620, 35, 35, socket, socket);
    }
    plain = !plain;
    k.wait(0.5);
  } while (k.more());
}

// ------------------------------------------------------------------ 46: I love you

// A heart and " I love you" on a dark red ground; after two seconds the middle columns of the
// page scroll up seven lines, the heart and the text come again.
void scene46(Kit& k) {
  k.palette(7, 32);
  k.box(-10, 20, 1320, 1260, 7);
  do {
    k.figureAround(17, 700, 1100, 50, 15, 12);
    k.s.setColor(15, 4);
    textAt(k.s, 22, 36, " I love you");
    k.s.setColor(15);
    k.wait(2);
    for (int i = 0; i < 7; ++i) {
      k.s.scrollTextRect(true, 1, 0, 28, 24, 55);
      k.wait(0.1);
    }
  } while (k.more());
}

// ------------------------------------------------------------------ 65: the night sky

// Stars stream up from the bottom lines, the page scrolling a text line for every star; in rounds
// 2 to 6 a red ball with five rays above it falls down the middle through them.
void scene65(Kit& k) {
  constexpr int kRounds = 7, kSteps = 18;
  k.s.setColor(15, 1);
  k.s.moveCursor(23, 1);
  double y = 380;
  for (int round = 1; round <= kRounds; ++round) {
    for (int step = 0; step < kSteps; ++step) {
      k.s.setColor(k.rnd(2) ? 15 : 14);
      k.s.tabTo(1 + k.rnd(79));
      k.s.printText(k.rnd(5) == 0 ? "*" : ".", true);
      const bool falling = round >= 2 && round <= 6;
      const double r = 14 + 30 * std::fabs(std::cos(3.1416 * step / (kSteps - 1)));
      auto ball = [&](bool visible) {
        k.disc(600, y, r + (visible ? 0 : 2), visible ? 12 : 0);
        for (int ray = -2; ray <= 2; ++ray) {
          const double a = ray * 0.35;
          k.line(600 + (r + 10) * std::sin(a), y - (r + 10) * std::cos(a),
                 600 + (r + 45) * std::sin(a), y - (r + 45) * std::cos(a),
                 visible ? (ray % 2 ? 14 : 15) : 0);
        }
      };
      if (falling) ball(true);
      k.wait(0.1);
      if (falling) {
        ball(false);
        y += 5;
      }
    }
  }
  k.s.setColor(15);
}

// ------------------------------------------------------------------ 72: six monkeys

// Six monkeys in a row on a band; every tenth of a second one of the eleven pairs of eyes along
// the row changes to the other face.
void scene72(Kit& k) {
  k.palette(2, 24);
  k.box(-10, 560, 1320, 920, 2);
  for (int i = 0; i < 6; ++i) k.figure(27, 40 + 180 * i, 603, 30, 30, 8, 6);
  do {
    const int place = k.rnd(11);
    const int socket = k.between(9, 15);
    k.figure(28, 40 + 90 * place, 603, 30, 30, socket, socket);
    k.wait(0.1);
  } while (k.more());
}

// ------------------------------------------------------------------ 77: SCHATJE

// Hearts from larger than the page down to small ones in the middle, orange and dark red in turn,
// "SCHATJE... " moving left under them.
void scene77(Kit& k) {
  k.palette(0, 14);
  k.palette(3, 4);
  k.palette(11, 46);
  k.palette(12, 32);
  int step = 0;
  for (int s = 120; s >= 14; --s, ++step) {
    k.figureAround(17, 600 + s, 603 + s, s, 3, step % 2 ? 12 : 11);
    if (step % 10 == 0) k.text(23, 30 + s / 10, "SCHATJE... ", 12);
    k.machine(25);
    if (k.elapsed() >= 14) break;
  }
}

}  // namespace

std::vector<Scene> pictureScenes() {
  return {
      {1, 0, "een vrachtwagen rijdt heen en weer op een grijze weg", scene01},
      {2, 0, "een auto op een groene strook met een opstapje", scene02},
      {3, 0, "een zeilboot op het water bij een meerpaal", scene03},
      {4, 12, "auto's rijden garage DAFO binnen", scene04},
      {31, 13, "een aap in een boodschappentas: KOOP BIJ MIJ", scene31},
      {46, 13, "een hart: I love you", scene46},
      {65, 0, "een sterrenhemel met een vallende bal", scene65},
      {72, 14, "zes apen rollen met hun ogen", scene72},
      {77, 0, "steeds kleinere harten: SCHATJE", scene77},
  };
}

}  // namespace tov::scenes
