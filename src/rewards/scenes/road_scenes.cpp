// Scenes of vehicles, roads and water: traffic in two lanes (5), a bicycle race (11), a regatta
// (17), loading a lorry (23), a jump over drums (29), a town at night (37), a car park (43), a
// ferry (50) and a traffic light (57).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "figures/figures.h"
#include "rewards/scenes/scenes.h"
#include "ui/toolkit.h"

namespace tov::scenes {

namespace {

// A sun with rays in the sky's corner.
void sun(Kit& k, double x, double y, double r) {
  for (int i = 0; i < 12; ++i) {
    const double a = i * 3.1416 / 6;
    k.line(x + (r + 15) * std::cos(a), y + 1.24 * (r + 15) * std::sin(a),
           x + (r + 55) * std::cos(a), y + 1.24 * (r + 55) * std::sin(a), 14);
  }
  k.disc(x, y, r, 14);
}

// What stands where `load` was last shown becomes part of the look of `carrier`, so that the
// two move on as one.
void carry(Actor& carrier, const Actor& load) {
  const int ox = load.px - carrier.px, oy = load.py - carrier.py;
  for (int r = 0; r < load.look.height; ++r)
    for (int c = 0; c < load.look.width; ++c) {
      const int v = load.look.pixels[r * load.look.width + c];
      const int lx = ox + c, ly = oy + r;
      if (v && lx >= 0 && ly >= 0 && lx < carrier.look.width && ly < carrier.look.height)
        carrier.look.pixels[ly * carrier.look.width + lx] = static_cast<std::uint8_t>(v);
    }
  carrier.spans = {};
}

// ------------------------------------------------------------------ 5: two lanes

// Cars drive right in the near lane and lorries left in the far one; they hoot as they meet.
void scene05(Kit& k) {
  k.palette(0, 11);
  k.palette(5, 56);
  k.figure(501, -10, -500, 100, 100, 8, 14);
  k.paint(540, 600, 7, 8);
  k.box(-10, 640, 1320, 780, 2);
  k.box(-10, 780, 1320, 1180, 5);
  k.box(-10, 1180, 1320, 1260, 2);
  for (int x = -10; x < 1320; x += 140) k.box(x, 975, x + 70, 990, 15);
  const int carFills[] = {12, 14, 9, 13, 10};
  const int lorryFills[] = {4, 1, 6, 3};
  Actor cars[2] = {k.figureActor(15, 17, 17, 8, 12), k.figureActor(15, 17, 17, 8, 14)};
  Actor lorries[2] = {k.figureActor(60, 19, 19, 8, 4, -1), k.figureActor(60, 19, 19, 8, 1, -1)};
  double carX[2] = {-150, 550}, lorryX[2] = {900, 200};
  int fresh = 2;
  double lastGap[2][2] = {};
  do {
    for (int i = 0; i < 2; ++i) {
      carX[i] += 15;
      lorryX[i] -= 12;
      if (carX[i] > 1330) {
        k.hide(cars[i]);
        cars[i] = k.figureActor(15, 17, 17, 8, carFills[fresh % 5]);
        carX[i] = -150;
        ++fresh;
      }
      if (lorryX[i] < -200) {
        k.hide(lorries[i]);
        lorries[i] = k.figureActor(60, 19, 19, 8, lorryFills[fresh % 4], -1);
        lorryX[i] = 1330;
        ++fresh;
      }
    }
    k.showAll({{&lorries[0], lorryX[0], 793},
               {&lorries[1], lorryX[1], 793},
               {&cars[0], carX[0], 1010},
               {&cars[1], carX[1], 1010}});
    bool meet = false;
    for (int c = 0; c < 2; ++c)
      for (int l = 0; l < 2; ++l) {
        const double gap = carX[c] - lorryX[l];
        meet = meet || (lastGap[c][l] < 0 && gap >= 0);
        lastGap[c][l] = gap;
      }
    if (meet) k.tone(392, 1);
    k.travel(15);
  } while (k.more());
}

// ------------------------------------------------------------------ 11: bicycle race

// Three, two, one, go: two cyclists race to the finish; the winner hops for joy.
void scene11(Kit& k) {
  constexpr double kFinish = 1080, kDone = kFinish + 60 - 200;
  k.palette(0, 59);
  k.box(-10, 700, 1320, 1260, 10);
  k.box(-10, 800, 1320, 1200, 6);
  k.box(-10, 995, 1320, 1005, 15);
  for (int y = 800; y < 1200; y += 40)
    for (int i = 0; i < 2; ++i)
      k.box(kFinish + 30 * i, y + (i ? 20 : 0), kFinish + 30 + 30 * i, y + (i ? 40 : 20), 15);
  k.box(1200, 420, 1212, 800, 8);
  k.figure(13, 1195, 400, 12, 12, 8, 0);
  auto rider = [&](int colour, int shirt) {
    return k.drawnActor(210, 190, [&](double x, double y) {
      k.figure(300, x + 30, y, 13, 13, shirt, shirt);
      k.figure(23, x, y + 16, 20, 20, colour, 0);
    });
  };
  Actor bikes[2] = {rider(12, 4), rider(9, 1)};
  const double lane[2] = {810, 1010};
  double x[2] = {0, 0};
  k.showAll({{&bikes[0], x[0], lane[0]}, {&bikes[1], x[1], lane[1]}});
  for (int count = 3; count >= 1; --count) {
    k.box(440, 200, 600, 390, 0);
    k.figure(800 + count, 400, 210, 24, 36, 8, 14);
    k.tone(440, 3);
    k.wait(0.55);
  }
  k.box(440, 200, 600, 390, 0);
  k.tone(880, 5);
  int winner = -1;
  while (x[0] < kDone || x[1] < kDone) {
    for (int i = 0; i < 2; ++i) x[i] = std::min(kDone, x[i] + k.between(7, 15));
    k.showAll({{&bikes[0], x[0], lane[0]}, {&bikes[1], x[1], lane[1]}});
    if (winner < 0)
      for (int i = 0; i < 2; ++i)
        if (x[i] >= kDone) winner = i;
    k.travel(22);
  }
  const int tune[] = {0, 4, 7, 12};
  for (int hop = 0; hop < 4; ++hop) {
    k.show(bikes[winner], x[winner], lane[winner] - 60);
    k.note(tune[hop], 3);
    k.show(bikes[winner], x[winner], lane[winner]);
    k.wait(0.15);
  }
  k.figure(11, 880, lane[winner] - 190, 14, 14, 8, 14);
  k.tone(1047, 6);
  k.wait(0.8);
}

// ------------------------------------------------------------------ 17: regatta

// Three sailing boats on a choppy sea, the far ones small and slow; the waves glint.
void scene17(Kit& k) {
  k.palette(0, 11);
  k.palette(1, 1);
  sun(k, 1150, 190, 70);
  k.box(-10, 760, 1320, 1260, 1);
  for (int row = 0; row < 9; ++row)
    for (int x = -10 + (row % 2) * 60; x < 1320; x += 120) {
      const double y = 800 + 52 * row;
      k.s.drawCircle(x + 30, y, 30, row % 2 ? 9 : 3, 0.4, 2.7, 0.4);
    }
  Actor boats[3] = {k.figureActor(24, 10, 10, 8, 15), k.figureActor(25, 14, 14, 8, 12),
                    k.figureActor(25, 19, 19, 8, 14)};
  const double water[3] = {800, 905, 1040}, speed[3] = {5, 8, 12};
  const int scale[3] = {10, 14, 19};
  double x[3] = {200, 700, -100};
  int frame = 0;
  do {
    std::vector<Kit::Move> moves;
    for (int i = 0; i < 3; ++i) {
      x[i] += speed[i];
      if (x[i] > 1330) x[i] = -10 * scale[i] - 20;
      const double bob = 10 * std::sin(0.25 * frame + 2 * i);
      moves.push_back({&boats[i], x[i], water[i] - 7.3 * scale[i] + bob});
    }
    k.showAll(moves);
    if (frame % 6 == 0) {
      const bool even = frame % 12 == 0;
      k.palette(9, even ? 59 : 3);
      k.palette(3, even ? 3 : 59);
    }
    ++frame;
    k.travel(10);
  } while (k.more());
}

// ------------------------------------------------------------------ 23: loading a lorry

// A lorry drives up; blocks jump from the pile onto its load one by one; off it goes, hooting.
void scene23(Kit& k) {
  k.palette(0, 11);
  k.box(-10, 1000, 1320, 1260, 7);
  k.box(-10, 1000, 1320, 1010, 8);
  const int faces[] = {12, 14, 10, 9, 13, 11, 12, 14};
  // The pile on the right, two wide: the six blocks the lorry loads, so that none is left for
  // it to drive through.
  int pile = 0;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 2; ++col) {
      const double x = 1080 + 70 * col, y = 950 - 50 * row;
      drawPanel(k.s, x, y, x + 60, y + 45, faces[pile++], 15, 8);
    }
  // The lorry's picture reaches 150 above the lorry, where its load will stand.
  Actor lorry =
      k.drawnActor(280, 470, [&](double x, double y) { k.figure(60, x, y + 150, 30, 30, 8, 4); });
  const double y = 753 - 150;
  k.show(lorry, -300, y);
  k.glide(lorry, 300, y, 20, 1.5);
  for (int b = 0; b < 6; ++b) {
    --pile;
    const double fromX = 1080 + 70 * (pile % 2), fromY = 950 - 50 * (pile / 2);
    Actor block = k.pictureActor(fromX, fromY, fromX + 60, fromY + 45);
    k.box(fromX, fromY, fromX + 61, fromY + 46, 0);
    const double toX = 312 + 62 * (b % 3), toY = 763 - 47 * (1 + b / 3);
    k.show(block, fromX, fromY);
    for (int i = 1; i <= 12; ++i) {
      const double t = i / 12.0;
      k.show(block, fromX + (toX - fromX) * t, fromY + (toY - fromY) * t - 4 * 260 * t * (1 - t));
      k.travel(28);
    }
    k.note(2 * b, 2);
    // The block becomes part of the load.
    k.hide(block);
    carry(lorry, block);
    k.show(lorry, lorry.x, lorry.y);
    k.wait(0.15);
  }
  k.tone(330, 3);
  k.tone(262, 4);
  k.glide(lorry, 1340, y, 20, 1.5);
  k.hide(lorry);
  k.wait(0.4);
}

// ------------------------------------------------------------------ 29: jumping the drums

// A car races up a ramp and flies over a row of drums; every time there is one drum more.
void scene29(Kit& k) {
  k.palette(0, 59);
  k.box(-10, 1032, 1320, 1260, 2);
  for (int x = -10; x < 1320; x += 200) k.figure(505, x, 852, 20, 20, 8, 8);
  Actor car = k.figureActor(15, 14, 14, 8, 12);
  constexpr double kRoad = 1000, kRampX = 250;
  k.figure(506, kRampX, kRoad - 9 * 40 + 32, 20, 40, 8, 8);
  int drums = 2;
  do {
    // The drums stand on the road after the ramp.
    for (int d = 0; d < drums; ++d) k.figure(33, 500 + 130 * d, kRoad - 80, 12, 12, 12, 14);
    const double landX = 520 + 130 * drums;
    double x = -150, y = kRoad - 115;
    k.show(car, x, y);
    k.glide(car, kRampX - 90, y, 20);
    k.glide(car, kRampX + 80, y - 72, 20);
    k.tone(523, 1);
    const double fromX = car.x, fromY = car.y;
    for (int i = 1; i <= 20; ++i) {
      const double t = i / 20.0;
      k.show(car, fromX + (landX - fromX) * t, fromY + (y - fromY) * t - 4 * 180 * t * (1 - t));
      k.travel(std::max(20.0, (landX - fromX) / 20));
    }
    k.tone(131, 2);
    k.show(car, landX, y - 20);
    k.travel(20);
    k.show(car, landX, y);
    k.glide(car, 1340, y, 20);
    k.hide(car);
    // The drums go for a longer row.
    k.box(490, kRoad - 85, 1320, kRoad - 1, 0);
    ++drums;
  } while (k.more());
}

// ------------------------------------------------------------------ 37: a town at night

// A street at night: windows go on and off, the stars twinkle and a car drives by with its
// headlights on.
void scene37(Kit& k) {
  // Windows in attributes 9, 10, 11 and 13 go on and off; twinkling stars are attribute 5.
  const int windows[] = {9, 10, 11, 13};
  k.palette(0, 1);
  k.palette(7, 56);
  for (int i = 0; i < 60; ++i) k.s.setPixel(k.between(0, 1320), k.between(20, 600), 15);
  for (int i = 0; i < 18; ++i) {
    const double sx = k.between(0, 1300), sy = k.between(30, 300);
    k.line(sx - 12, sy, sx + 12, sy, 5);
    k.line(sx, sy - 15, sx, sy + 15, 5);
  }
  k.disc(1120, 170, 55, 14);
  k.disc(1145, 150, 50, 0);
  // Houses and flats.
  const double left[] = {-10, 170, 330, 560, 720, 930, 1110};
  const double top[] = {560, 380, 620, 300, 500, 420, 600};
  for (int h = 0; h < 7; ++h) {
    const double right = h + 1 < 7 ? left[h + 1] - 15 : 1320;
    k.box(left[h], top[h], right, 1040, 8);
    for (double wy = top[h] + 40; wy < 990; wy += 90)
      for (double wx = left[h] + 25; wx + 40 < right; wx += 70)
        k.box(wx, wy, wx + 35, wy + 50, windows[k.rnd(4)]);
  }
  for (int a : windows) k.palette(a, 62);
  k.box(-10, 1040, 1320, 1260, 7);
  for (int x = 60; x < 1320; x += 330) {
    k.box(x, 860, x + 10, 1040, 8);
    k.disc(x + 5, 850, 22, 14);
  }
  Actor car = k.drawnActor(420, 200, [&](double x, double y) {
    for (int i = 0; i <= 14; ++i) k.line(x + 192, y + 128, x + 415, y + 80 + 7 * i, 14);
    k.figure(15, x, y + 20, 20, 20, 8, 12);
  });
  double x = -430;
  int frame = 0;
  do {
    x += 14;
    if (x > 1330) x = -430;
    k.show(car, x, 860);
    if (frame % 9 == 0) k.palette(windows[k.rnd(4)], k.rnd(3) ? 62 : 0);
    if (frame % 4 == 0) k.palette(5, k.rnd(2) ? 63 : 9);
    ++frame;
    k.travel(14);
  } while (k.more());
}

// ------------------------------------------------------------------ 43: the car park

// Cars come in one by one and drive to a free place, the far places first; then the park is
// full.
void scene43(Kit& k) {
  // The grid of the moves is a little wider than the cars, so that a car's picture holds all
  // of it.
  constexpr int kGrid = 15, kCar = 14, kSpots = 4;
  k.palette(5, 56);
  k.palette(0, 10);
  k.box(120, 150, 1320, 1130, 5);
  k.box(-10, 500, 130, 700, 5);
  // Places: a grid of four a row, two rows 440 apart.
  const int toX0 = 400 - 10 * kGrid, toY0 = 210 - 100, rowGap = 440 - 10 * kGrid;
  for (int n = 1; n <= 2 * kSpots; ++n) {
    const GridPlace p = gridPlace(n, kGrid, kGrid, toX0, toY0, kSpots, rowGap);
    k.line(p.x - 5, p.y - 20, p.x - 5, p.y + 150, 15);
    k.line(p.x + 10 * kGrid - 5, p.y - 20, p.x + 10 * kGrid - 5, p.y + 150, 15);
  }
  k.text(5, 3, "P", 15);
  k.stage.eraseColour = 5;
  const int fills[] = {12, 14, 9, 10, 13, 11, 4, 3};
  const int order[] = {4, 8, 3, 7, 2, 6, 1, 5};
  // The entrance is cell 1 of a grid whose origin lies left of the page.
  const int fromX0 = 0 - 10 * kGrid, fromY0 = 540 - 100;
  for (int i = 0; i < 2 * kSpots; ++i) {
    // A car comes in only when it can reach its place before the scene ends.
    const GridPlace from = gridPlace(1, kGrid, kGrid, fromX0, fromY0, 1, 0);
    const GridPlace to = gridPlace(order[i], kGrid, kGrid, toX0, toY0, kSpots, rowGap);
    const int steps = (std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) + 49) / 50;
    if (!k.fits(0.4 + steps * k.travelTime(20) + 0.15)) return;
    k.figure(15, 0, 540, kCar, kCar, 8, fills[i]);
    k.tone(440, 1);
    k.tone(349, 1);
    k.wait(0.25);
    moveFigure(k.stage, 1, order[i], kGrid, kGrid, toX0, toY0, fromX0, fromY0, kSpots, 1, 0,
               rowGap);
    k.wait(0.15);
  }
  k.text(5, 2, "VOL", 15);
  k.tone(523, 2);
  k.tone(659, 4);
  k.wait(0.8);
}

// ------------------------------------------------------------------ 50: the ferry

// The ferry comes over empty; a car drives on, the ferry hoots and crosses the water, and the
// car drives off on the far side.
void scene50(Kit& k) {
  k.palette(0, 11);
  k.palette(1, 1);
  sun(k, 650, 170, 60);
  k.box(-10, 880, 1320, 1260, 1);
  k.box(-10, 800, 260, 1260, 7);
  k.box(1060, 800, 1320, 1260, 7);
  k.box(-10, 800, 260, 815, 8);
  k.box(1060, 800, 1320, 815, 8);
  Actor ferry = k.drawnActor(420, 220, [&](double x, double y) {
    y += 20;
    k.line(x, y + 110, x + 410, y + 110, 6);
    k.line(x + 410, y + 110, x + 360, y + 190, 6);
    k.line(x + 360, y + 190, x + 50, y + 190, 6);
    k.line(x + 50, y + 190, x, y + 110, 6);
    k.paint(x + 200, y + 150, 6, 6);
    k.box(x + 300, y + 20, x + 380, y + 110, 15);
    k.box(x + 315, y + 40, x + 340, y + 70, 9);
    k.box(x + 350, y + 40, x + 370, y + 70, 9);
    k.box(x + 330, y - 10, x + 350, y + 20, 12);
  });
  const device::PictureBuffer bare = ferry.look;
  Actor car = k.figureActor(15, 14, 14, 8, 14);
  const double ferryY = 880 - 210 + 40, carY = ferryY + 130 - 115;
  int frame = 0;
  auto sail = [&](double from, double to) {
    const double step = to > from ? 8 : -8;
    for (double fx = from; step > 0 ? fx < to : fx > to; fx += step) {
      k.show(ferry, fx, ferryY + 8 * std::sin(0.3 * frame++));
      k.travel(16);
    }
    k.show(ferry, to, ferryY);
  };
  k.show(ferry, 640, ferryY);
  sail(640, 260);
  k.tone(147, 4);
  k.show(car, -150, 800 - 115);
  k.glide(car, 100, 800 - 115, 20);
  k.glide(car, 300, carY, 20);
  // The car rides in the ferry's picture across the water.
  k.hide(car);
  k.hide(ferry);
  carry(ferry, car);
  k.show(ferry, 260, ferryY);
  k.tone(147, 8);
  sail(260, 640);
  k.tone(147, 4);
  ferry.look = bare;
  ferry.spans = {};
  k.show(ferry, 640, ferryY);
  k.show(car, 680, carY);
  k.glide(car, 1040, 800 - 115, 20);
  k.tone(440, 1);
  k.glide(car, 1340, 800 - 115, 20);
  k.hide(car);
  k.wait(0.5);
}

// ------------------------------------------------------------------ 57: the traffic light

// Cars stop for the red light, wait in a row and drive on at green.
void scene57(Kit& k) {
  // The lamps have attributes of their own: 3 red, 5 amber, 13 green.
  auto light = [&](int which) {
    k.palette(3, which == 0 ? 36 : 32);
    k.palette(5, which == 1 ? 62 : 20);
    k.palette(13, which == 2 ? 58 : 16);
    k.tone(which == 2 ? 660 : 330, 1);
  };
  k.palette(0, 59);
  k.palette(7, 56);
  k.box(-10, 700, 1320, 1260, 10);
  k.box(-10, 850, 1320, 1150, 7);
  for (int x = -10; x < 1320; x += 140) k.box(x, 995, x + 70, 1005, 15);
  k.box(860, 1000, 875, 1150, 15);
  k.box(900, 400, 920, 1000, 8);
  k.box(860, 300, 960, 610, 8);
  k.disc(910, 350, 35, 3);
  k.disc(910, 455, 35, 5);
  k.disc(910, 560, 35, 13);
  light(2);
  const int fills[] = {12, 14, 9, 11, 4, 1};
  constexpr int kCars = 3;
  Actor cars[kCars] = {k.figureActor(15, 14, 14, 8, fills[0]),
                       k.figureActor(15, 14, 14, 8, fills[1]),
                       k.figureActor(15, 14, 14, 8, fills[2])};
  double x[kCars] = {-150, -450, -750};
  // The lamp that is on: 0 red, 1 amber, 2 green; green goes to amber, amber to red, red to
  // green.
  int lamp = 2, fresh = kCars;
  double lampOn = k.elapsed();
  const double lampLength[] = {3.2, 1.0, 2.6};
  do {
    const double now = k.elapsed();
    if (now - lampOn >= lampLength[lamp]) {
      lamp = lamp == 0 ? 2 : lamp - 1;
      lampOn = now;
      light(lamp);
    }
    const bool stop = lamp != 2;
    for (int i = 0; i < kCars; ++i) {
      // In front of the line, and behind the car ahead.
      double limit = 1e9;
      if (stop && x[i] + 140 <= 850) limit = 850 - 140;
      for (int j = 0; j < kCars; ++j)
        if (j != i && x[j] > x[i]) limit = std::min(limit, x[j] - 170);
      x[i] = std::min(x[i] + 14, std::max(x[i], limit));
      if (x[i] > 1330) {
        k.hide(cars[i]);
        cars[i] = k.figureActor(15, 14, 14, 8, fills[fresh++ % 6]);
        double last = 1e9;
        for (int j = 0; j < kCars; ++j) last = std::min(last, x[j]);
        x[i] = std::min(-150.0, last - 300);
      }
    }
    k.showAll({{&cars[0], x[0], 1035}, {&cars[1], x[1], 1035}, {&cars[2], x[2], 1035}});
    k.travel(14);
  } while (k.more());
}

}  // namespace

std::vector<Scene> roadScenes() {
  return {
      {5, 13, "auto's en vrachtwagens op een weg met twee banen", scene05},
      {11, 0, "een wielerwedstrijd naar de vlag", scene11},
      {17, 13, "drie zeilboten op zee", scene17},
      {23, 0, "een vrachtwagen wordt geladen", scene23},
      {29, 12, "een auto springt over trommels", scene29},
      {37, 13, "de stad bij nacht", scene37},
      {43, 0, "een parkeerplaats loopt vol", scene43},
      {50, 0, "een auto gaat met de pont", scene50},
      {57, 13, "auto's wachten voor het stoplicht", scene57},
  };
}

}  // namespace tov::scenes
