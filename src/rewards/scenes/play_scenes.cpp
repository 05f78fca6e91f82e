// Scenes of little men, toys and games: a man waving "Goed zo!" (10), a wave through a row of
// dancers (16), climbing the stairs and the slide (22), toadstools growing (28), a drum band
// (35), a pyramid of cubes (36), catching apples (42), pulling carrots (49) and throwing a ball
// (56).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "figures/figures.h"
#include "rewards/scenes/scenes.h"
#include "ui/toolkit.h"

namespace tov::scenes {

namespace {

// The little man with his arms down (301) or up (302), design point (0, 0) at the look's place.
Actor man(Kit& k, int scale, int colour, bool armsUp, int mirror = 1) {
  return k.drawnActor(11.5 * scale, 11.5 * scale, [&](double x, double y) {
    k.figure(300, x + 0.5 * scale, y + 0.5 * scale, scale, scale, colour, colour, mirror);
    k.figure(armsUp ? 302 : 301, x + 0.5 * scale, y + 0.5 * scale, scale, scale, colour, colour,
             mirror);
  });
}

// A man's look placed with its design point (0, 0) at (x, y).
void place(Kit& k, Actor& a, double x, double y, int scale) {
  k.show(a, x - 0.5 * scale, y - 0.5 * scale);
}

// ------------------------------------------------------------------ 10: "Goed zo!"

// A little man waves with both arms and jumps for joy; his speech bubble says "Goed zo!".
void scene10(Kit& k) {
  // The bubble is the page's own attribute 0, white, so that the text sits on it; the sky is 3.
  k.palette(0, 63);
  k.palette(3, 59);
  k.box(-10, 20, 1320, 1000, 3);
  k.box(-10, 1000, 1320, 1260, 2);
  k.disc(150, 170, 70, 14);
  k.s.drawCircle(890, 390, 200, 8);
  k.paint(890, 390, 0, 8);
  k.triangle(720, 480, 770, 520, 640, 600, 0);
  k.line(720, 480, 640, 600, 8);
  k.line(770, 520, 640, 600, 8);
  k.text(8, 51, "Goed zo!", 1);
  constexpr int kScale = 36;
  Actor down = man(k, kScale, 4, false), up = man(k, kScale, 4, true);
  const double x = 480, ground = 1000 - 9.6 * kScale;
  int frame = 0;
  Actor* shown = &down;
  do {
    Actor* next = frame % 2 ? &up : &down;
    double y = ground;
    if (frame % 8 >= 6) y -= 120;  // a jump now and then
    if (next != shown) k.hide(*shown);
    shown = next;
    place(k, *shown, x, y, kScale);
    k.tone(frame % 2 ? 784 : 659, 0.5);
    ++frame;
    k.wait(0.3);
  } while (k.more());
}

// ------------------------------------------------------------------ 16: the wave

// Six men in a row raise their arms one after the other, a note each, there and back; then all
// jump together.
void scene16(Kit& k) {
  k.palette(0, 1);
  k.box(-10, 20, 130, 1260, 4);
  k.box(1180, 20, 1320, 1260, 4);
  for (double x : {30.0, 80.0, 1220.0, 1270.0}) k.line(x, 20, x, 1260, 12);
  k.box(130, 1050, 1180, 1260, 6);
  constexpr int kScale = 24, kMen = 6;
  const int colours[] = {12, 14, 10, 9, 13, 11};
  std::vector<Actor> down, up;
  for (int i = 0; i < kMen; ++i) {
    down.push_back(man(k, kScale, colours[i], false));
    up.push_back(man(k, kScale, colours[i], true));
  }
  auto x = [](int i) { return 165.0 + 165 * i; };
  const double ground = 1050 - 9.6 * kScale;
  std::vector<int> raised(kMen, 0);
  auto draw = [&](double lift) {
    for (int i = kMen - 1; i >= 0; --i) {
      k.hide(down[i]);
      k.hide(up[i]);
    }
    for (int i = 0; i < kMen; ++i)
      place(k, raised[i] ? up[i] : down[i], x(i), ground - lift, kScale);
  };
  const int scale[] = {0, 2, 4, 5, 7, 9};
  draw(0);
  do {
    for (int pass = 0; pass < 2; ++pass)
      for (int step = 0; step < kMen + 1; ++step) {
        for (int i = 0; i < kMen; ++i) {
          const int at = pass == 0 ? step : kMen - 1 - step;
          raised[i] = i == at;
        }
        draw(0);
        const int at = pass == 0 ? step : kMen - 1 - step;
        if (at >= 0 && at < kMen) k.note(scale[at] + (pass ? 12 : 0), 1);
        k.wait(0.12);
      }
    std::fill(raised.begin(), raised.end(), 1);
    for (int jump = 0; jump < 2; ++jump) {
      draw(100);
      k.note(12, 1);
      k.wait(0.2);
      draw(0);
      k.note(7, 1);
      k.wait(0.2);
    }
    std::fill(raised.begin(), raised.end(), 0);
  } while (k.more());
}

// ------------------------------------------------------------------ 22: stairs and slide

// A little man hops up a staircase of blocks, a note higher every step, cheers at the top and
// whizzes down the slide; then once more.
void scene22(Kit& k) {
  k.palette(0, 59);
  k.box(-10, 1050, 1320, 1260, 2);
  constexpr int kSteps = 6, kScale = 20;
  const int faces[] = {10, 14, 12, 13, 9, 4};
  auto stepTop = [](int s) { return 1050.0 - 80 * s; };
  auto stepX = [](int s) { return 160.0 + 130 * (s - 1); };
  for (int s = 1; s <= kSteps; ++s)
    drawPanel(k.s, stepX(s), stepTop(s), stepX(s) + 130, 1050, faces[s - 1], 15, 8);
  const double slideTop = stepTop(kSteps), slideX = stepX(kSteps) + 130;
  for (int t = 0; t < 4; ++t) k.line(slideX, slideTop + t * 3, 1300, 1040 + t * 3, 12);
  Actor down = man(k, kScale, 4, false), up = man(k, kScale, 4, true);
  const double feet = 9.6 * kScale;
  for (int round = 0; round < 3; ++round) {
    double x = 20, y = 1050 - feet;
    place(k, down, x, y, kScale);
    for (int s = 1; s <= kSteps; ++s) {
      const double tx = stepX(s) + 30, ty = stepTop(s) - feet;
      for (int i = 1; i <= 8; ++i) {
        const double t = i / 8.0;
        place(k, down, x + (tx - x) * t, y + (ty - y) * t - 4 * 70 * t * (1 - t), kScale);
        k.travel(18);
      }
      x = tx;
      y = ty;
      k.note(2 * s, 1);
    }
    k.hide(down);
    place(k, up, x, y, kScale);
    k.note(12, 2);
    k.note(16, 2);
    k.note(19, 3);
    k.hide(up);
    // Down the slide.
    for (int i = 1; i <= 16; ++i) {
      const double t = i / 16.0;
      place(k, down, x + (1180 - x) * t, y + (1040 - feet - y) * t, kScale);
      k.tone(900 - 35 * i, 0.4);
    }
    k.hide(down);
  }
  place(k, up, 1180, 1040 - feet, kScale);
  k.note(12, 4);
}

// ------------------------------------------------------------------ 28: toadstools

// Toadstools grow out of the grass one by one, bloop by bloop; then a mouse runs along them.
void scene28(Kit& k) {
  k.palette(0, 59);
  k.box(-10, 960, 1320, 1260, 2);
  const double xs[] = {110, 300, 480, 690, 870, 1060, 1220};
  for (int t = 0; t < 7; ++t) {
    const double cx = xs[t];
    device::PictureBuffer behind;
    k.s.capturePicture(cx - 95, 700, cx + 95, 959, behind);
    for (int s = 2; s <= 18; s += 2) {
      k.s.placePicture(cx - 95, 700, behind);
      k.figure(14, cx - 5 * s, 960 - 8.8 * s, s, s, 4, t % 2 ? 12 : 13);
      k.note(s / 2 + t, 0.4);
      k.wait(0.04);
    }
    k.wait(0.15);
  }
  Actor right = k.figureActor(20, 12, 12, 8, 7), left = k.figureActor(19, 12, 12, 8, 7);
  k.show(right, -120, 1000);
  for (double x = -120; x < 1340; x += 20) {
    k.show(right, x, 1000 - (static_cast<int>(x) / 60 % 2) * 10);
    if (static_cast<int>(x) % 240 == 0) k.tone(1500, 0.3);
    k.travel(20);
  }
  k.hide(right);
  for (double x = 1340; x > 500; x -= 20) {
    k.show(left, x, 1000 - (static_cast<int>(x) / 60 % 2) * 10);
    k.travel(20);
  }
  k.tone(1500, 0.5);
  k.tone(1700, 0.5);
}

// ------------------------------------------------------------------ 35: the drum band

// Five drums play a tune, "Vader Jacob": every note makes its drum jump.
void scene35(Kit& k) {
  k.palette(0, 1);
  k.box(-10, 1000, 1320, 1260, 6);
  k.text(3, 35, "Vader Jacob", 14);
  const int fills[] = {12, 14, 10, 9, 13};
  std::vector<Actor> drums;
  for (int fill : fills) drums.push_back(k.figureActor(33, 20, 20, 8, fill));
  auto x = [](int i) { return 60.0 + 250 * i; };
  const double y = 1000 - 7.9 * 20;
  for (int i = 0; i < 5; ++i) k.show(drums[i], x(i), y);
  // Notes as semitones, -1 a rest; which drum plays each note.
  const int tune[] = {0, 2, 4, 0, 0, 2, 4, 0, 4, 5, 7, -1, 4, 5,  7, -1,
                      7, 9, 7, 5, 4, 0, 7, 9, 7, 5, 4, 0,  0, -5, 0, -1};
  auto drumOf = [](int note) {
    switch (note) {
      case 0:
        return 0;
      case 2:
        return 1;
      case 4:
        return 2;
      case 5:
        return 3;
      case -5:
        return 0;
      default:
        return 4;
    }
  };
  // A note sign rises over the drum that plays: code page 437 has the eighth notes.
  int row = 0, column = 0;
  for (int note : tune) {
    if (row) k.text(row, column, " ", 14);
    row = 0;
    if (note == -1) {
      k.wait(0.3);
      continue;
    }
    const int drum = drumOf(note);
    Actor& d = drums[drum];
    row = 13 - (note + 5) / 3;
    column = 11 + 15 * drum;
    k.text(row, column, note % 2 ? "\x0d" : "\x0e", fills[drum]);
    k.show(d, d.x, y - 50);
    k.note(note, 3);
    k.show(d, d.x, y);
    k.wait(0.1);
  }
  k.wait(0.3);
}

// ------------------------------------------------------------------ 36: a pyramid of cubes

// Cubes fly in one by one and build a pyramid; the top one jumps for joy.
void scene36(Kit& k) {
  k.palette(0, 59);
  k.box(-10, 1050, 1320, 1260, 6);
  constexpr int kScale = 16;
  const int fills[] = {12, 14, 10, 9, 13, 4};
  int n = 0;
  Actor top;
  // Each cube stands on the ones below it, its front face (design 1 to 5.8 across, 3.2 to 9.2
  // down) against its neighbour's.
  const double wide = 4.8 * kScale, high = 6 * kScale;
  for (int row = 0; row < 5; ++row)
    for (int i = 0; i < 5 - row; ++i, ++n) {
      const double tx = 440 + wide * i + wide / 2 * row, ty = 1050 - 9.2 * kScale - high * row;
      Actor cube = k.figureActor(12, kScale, kScale, 8, fills[n % 6]);
      const double fx = 1300, fy = -100;
      for (int s = 1; s <= 12; ++s) {
        const double t = s / 12.0;
        k.show(cube, fx + (tx - fx) * t, fy + (ty - fy) * t - 4 * 200 * t * (1 - t));
        k.travel(14);
      }
      k.note(n % 12, 1);
      if (row == 4) top = cube;
    }
  for (int jump = 0; jump < 3; ++jump) {
    k.show(top, top.x, top.y - 90);
    k.note(12, 1.5);
    k.show(top, top.x, top.y + 90);
    k.note(7, 1.5);
  }
  k.note(12, 4);
}

// ------------------------------------------------------------------ 42: catching apples

// Apples fall from the tree one by one and the bag runs to catch them; the count goes up.
void scene42(Kit& k) {
  k.palette(0, 59);
  k.box(-10, 1050, 1320, 1260, 2);
  k.box(600, 500, 700, 1050, 6);
  for (const auto& c : {std::pair{400.0, 360.0},
                        {650.0, 260.0},
                        {900.0, 360.0},
                        {520.0, 480.0},
                        {780.0, 480.0},
                        {650.0, 420.0}})
    k.disc(c.first, c.second, 230, 2);
  struct Apple {
    double x, y;
  };
  std::vector<Apple> apples;
  for (int i = 0; i < 8; ++i) {
    const double ax = 250 + 100 * i + k.between(-20, 20), ay = 300 + (i * 53) % 3 * 90;
    apples.push_back({ax, ay});
    k.figure(30, ax, ay, 7, 7, 8, 12);
  }
  Actor bag = k.figureActor(202, 20, 20, 8, 14);
  double bagX = 100;
  const double bagY = 1060 - 11 * 20;
  k.show(bag, bagX, bagY);
  int caught = 0;
  auto count = [&] {
    k.box(1150, 60, 1310, 250, 0);
    k.figure(800 + caught % 10, 1140, 90, 16, 20, 8, 12);
  };
  count();
  for (const Apple& a : apples) {
    // The apple comes loose: leaves where it hung.
    k.box(a.x, a.y, a.x + 70, a.y + 70, 2);
    Actor apple = k.figureActor(30, 7, 7, 8, 12);
    double y = a.y;
    const double target = a.x - 95;
    while (y < bagY + 60) {
      y += 32;
      bagX += std::clamp(target - bagX, -40.0, 40.0);
      k.showAll({{&apple, a.x, y}, {&bag, bagX, bagY}});
      k.travel(20);
    }
    // Into the bag: lifted in the order they were put down, the bag last.
    k.hide(bag);
    k.hide(apple);
    k.show(bag, bagX, bagY);
    ++caught;
    count();
    k.note(caught + 4, 1.5);
  }
  k.note(12, 4);
}

// ------------------------------------------------------------------ 49: pulling carrots

// A row of carrot tops in the field; one by one the carrots pop out of the ground and fly into
// the basket.
void scene49(Kit& k) {
  // The soil is attribute 5, brown; the carrots 6, orange.
  k.palette(0, 59);
  k.palette(5, 20);
  k.palette(6, 38);
  constexpr int kCarrots = 7, kScale = 18;
  auto carrotX = [](int i) { return 60.0 + 135 * i; };
  const double buried = 900 - 2.4 * kScale;
  for (int i = 0; i < kCarrots; ++i) k.figure(31, carrotX(i), buried, kScale, kScale, 8, 6);
  // The soil covers the carrots but for their tops.
  k.box(-10, 900, 1320, 1260, 5);
  for (double y = 950; y < 1260; y += 60) k.line(-10, y, 1320, y, 8);
  k.figure(202, 1000, 600, 25, 25, 8, 4);
  for (int i = 0; i < kCarrots; ++i) {
    // The top goes; the whole carrot comes out of the ground, shown only against the sky.
    k.box(carrotX(i), buried - 10, carrotX(i) + 10 * kScale, 899, 0);
    Actor carrot = k.figureActor(31, kScale, kScale, 8, 6);
    for (double y = buried; y >= buried - 190; y -= 38) {
      k.show(carrot, carrotX(i), y, 0);
      k.travel(30);
    }
    k.tone(660, 1);
    k.s.drawCircle(carrotX(i) + 4.5 * kScale, 915, 40, 8, 0, 6.3, 0.3);
    k.wait(0.2);
    const double fx = carrotX(i), fy = buried - 190, tx = 1090, ty = 700;
    for (int s = 1; s <= 12; ++s) {
      const double t = s / 12.0;
      k.show(carrot, fx + (tx - fx) * t, fy + (ty - fy) * t - 4 * 260 * t * (1 - t));
      k.travel(24);
    }
    k.hide(carrot);
    k.figure(202, 1000, 600, 25, 25, 8, 4);
    k.note(2 * i, 1);
  }
  k.note(12, 4);
}

// ------------------------------------------------------------------ 56: throwing a ball

// Two little men throw a ball to each other, higher every time; the catcher raises his arms.
void scene56(Kit& k) {
  k.palette(0, 59);
  k.box(-10, 1050, 1320, 1260, 2);
  constexpr int kScale = 26;
  const double feet = 1050 - 9.6 * kScale;
  Actor leftDown = man(k, kScale, 4, false), leftUp = man(k, kScale, 4, true);
  Actor rightDown = man(k, kScale, 1, false, -1), rightUp = man(k, kScale, 1, true, -1);
  const double lx = 80, rx = 980;
  place(k, leftUp, lx, feet, kScale);
  place(k, rightDown, rx, feet, kScale);
  Actor ball = k.figureActor(6, 7, 7, 8, 12);
  const double handY = feet + 10;
  double height = 250;
  bool fromLeft = true;
  constexpr int steps = 22;
  do {
    // A throw starts only when the ball can be caught before the scene ends.
    if (!k.fits((steps + 1) * k.travelTime(30) + 0.3)) break;
    const double from = fromLeft ? lx + 200 : rx + 20, to = fromLeft ? rx + 20 : lx + 200;
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      k.show(ball, from + (to - from) * t, handY - 4 * height * t * (1 - t));
      k.travel(30);
    }
    k.tone(fromLeft ? 523 : 392, 1);
    // The catcher's arms go up, the thrower's down.
    k.hide(ball);
    for (Actor* a : {&leftDown, &leftUp, &rightDown, &rightUp}) k.hide(*a);
    place(k, fromLeft ? leftDown : leftUp, lx, feet, kScale);
    place(k, fromLeft ? rightUp : rightDown, rx, feet, kScale);
    k.show(ball, to, handY);
    k.wait(0.2);
    height = std::min(700.0, height + 90);
    fromLeft = !fromLeft;
  } while (k.more());
}

}  // namespace

std::vector<Scene> playScenes() {
  return {
      {10, 12, "een mannetje zwaait: Goed zo!", scene10},
      {16, 13, "een golf door een rij mannetjes", scene16},
      {22, 0, "de trap op en de glijbaan af", scene22},
      {28, 0, "paddenstoelen groeien", scene28},
      {35, 0, "een trommelorkest speelt Vader Jacob", scene35},
      {36, 0, "een piramide van blokken", scene36},
      {42, 0, "appels vangen", scene42},
      {49, 0, "worteltjes trekken", scene49},
      {56, 13, "twee mannetjes gooien een bal over", scene56},
  };
}

}  // namespace tov::scenes
