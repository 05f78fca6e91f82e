// Party scenes: balloons (7), raining hearts (13), a present (19), an ice-cream tower (25),
// bunting and "HOERA!" (32), lemonade (39), a lit-up tree (45), a fountain of hearts (52) and a
// birthday cake (59).
#include <algorithm>
#include <cmath>
#include <vector>

#include "figures/figures.h"
#include "rewards/scenes/scenes.h"
#include "ui/toolkit.h"

namespace tov::scenes {

namespace {

// ------------------------------------------------------------------ 7: balloons

// Balloons of every colour float up past the clouds, swaying, and new ones follow.
void scene07(Kit& k) {
  k.palette(0, 59);
  k.box(-10, 1150, 1320, 1260, 2);
  k.figure(64, 100, 80, 30, 30, 7, 15);
  k.figure(64, 750, 300, 25, 25, 7, 15);
  const int fills[] = {12, 14, 9, 10, 13, 1, 4, 5};
  struct Balloon {
    Actor actor;
    double x, y, speed, phase;
  };
  std::vector<Balloon> balloons;
  int fresh = 0;
  for (int i = 0; i < 6; ++i) {
    balloons.push_back({k.figureActor(57, 14 + i % 3 * 2, 14 + i % 3 * 2, 8, fills[fresh++ % 8]),
                        60.0 + 210 * i, 700.0 + 260 * (i % 3), 10.0 + 2 * (i % 4), 1.3 * i});
  }
  int frame = 0;
  do {
    std::vector<Kit::Move> moves;
    for (Balloon& b : balloons) {
      b.y -= b.speed;
      if (b.y < -240) {
        k.hide(b.actor);
        b.actor = k.figureActor(57, 14 + fresh % 3 * 2, 14 + fresh % 3 * 2, 8, fills[fresh % 8]);
        ++fresh;
        b.y = 1280;
        k.tone(523 + 60 * (fresh % 5), 1);
      }
      moves.push_back({&b.actor, b.x + 35 * std::sin(0.08 * frame + b.phase), b.y});
    }
    k.showAll(moves);
    ++frame;
    k.travel(12);
  } while (k.more());
}

// ------------------------------------------------------------------ 13: raining hearts

// Hearts rain down and pile up in columns, each landing with a bright little note.
void scene13(Kit& k) {
  k.palette(0, 15);
  k.box(-10, 1180, 1320, 1260, 13);
  constexpr int kColumns = 15;
  const int fills[] = {12, 13, 4, 5, 14, 9};
  int height[kColumns] = {};
  struct Drop {
    Actor actor;
    int column, fill;
    double y;
  };
  auto fresh = [&](double y) {
    const int column = k.rnd(kColumns), fill = fills[k.rnd(6)];
    return Drop{k.figureActor(17, 7, 7, 15, fill), column, fill, y};
  };
  std::vector<Drop> drops;
  for (int i = 0; i < 4; ++i) {
    drops.push_back(fresh(-100.0 - 300 * i));
    drops.back().column = 2 + 4 * i - i / 3;  // the first ones spread over the page
  }
  do {
    std::vector<Kit::Move> moves;
    for (Drop& d : drops) {
      d.y += 28;
      const double x = 10 + 87 * d.column;
      const double rest = 1180 - 55 * (height[d.column] + 1) - 5;
      if (d.y >= rest) {
        k.hide(d.actor);
        k.figure(17, x, rest, 7, 7, 15, d.fill);
        height[d.column] = (height[d.column] + 1) % 12;
        k.note(12 + d.column % 8, 0.6);
        d = fresh(-80);
      }
      moves.push_back({&d.actor, x, d.y});
    }
    k.showAll(moves);
    k.travel(14);
  } while (k.more());
}

// ------------------------------------------------------------------ 19: a present

// A present shakes, its lid flies off, stars burst out and a heart grows out of it and beats:
// "Voor jou!"
void scene19(Kit& k) {
  k.palette(0, 1);
  k.box(-10, 1000, 1320, 1260, 6);
  const double gx = 450, gy = 350;
  auto present = [&] {
    k.figure(65, gx, gy, 40, 40, 8, 12);
    k.figure(66, gx, gy, 40, 40, 14, 14);
  };
  present();
  // Shaking: the whole present moves left and right.
  Actor whole = k.pictureActor(470, 370, 790, 690);
  k.box(470, 370, 790, 690, 0);
  for (int shake = 0; shake < 8; ++shake) {
    k.show(whole, 470 + (shake % 2 ? -25 : 25), 370);
    k.tone(shake % 2 ? 294 : 330, 1);
    k.wait(0.1);
  }
  k.hide(whole);
  present();
  k.wait(0.3);
  // The lid with the bow lifts off and flies away to the side.
  Actor lid = k.pictureActor(470, 370, 790, 500);
  k.box(470, 370, 790, 500, 0);
  k.box(480, 500, 780, 505, 8);
  k.show(lid, 470, 370);
  for (int i = 1; i <= 16; ++i) {
    k.show(lid, 470 + 45 * i, 370 - 30 * i + 1.2 * i * i);
    k.tone(300 + 40 * i, 0.3);
    k.travel(30);
  }
  k.hide(lid);
  // Stars fly out in all directions.
  const int fills[] = {14, 12, 10, 9, 13, 11, 14, 15};
  std::vector<Actor> stars;
  for (int fill : fills) stars.push_back(k.figureActor(11, 7, 7, 8, fill));
  for (int step = 0; step <= 18; ++step) {
    std::vector<Kit::Move> moves;
    for (int i = 0; i < 8; ++i) {
      const double a = 3.1416 * (0.1 + 0.8 * i / 7.0);
      const double r = 35 * step;
      moves.push_back(
          {&stars[i], 595 + r * std::cos(a), 430 - 1.2 * r * std::sin(a) + 2 * step * step});
    }
    k.showAll(moves);
    if (step % 3 == 0) k.note(12 + step / 3 * 2, 0.5);
    k.travel(25);
  }
  // A heart grows out of the box, each size drawn on a clean place.
  for (int i = 7; i >= 0; --i) k.hide(stars[i]);
  device::PictureBuffer behind;
  k.s.capturePicture(440, 150, 820, 498, behind);
  for (int s = 4; s <= 36; s += 2) {
    k.s.placePicture(440, 150, behind);
    k.figureAround(17, 630, 410 - 3 * s, s, 15, 12);
    k.machine(12);
  }
  k.text(2, 36, "Voor jou!", 14);
  // The heart beats, six times at least and on until the scene has had its time.
  for (int beat = 0; beat < 6 || beat % 2 || k.elapsed() < 8.0; ++beat) {
    k.palette(12, beat % 2 ? 36 : 60);
    k.tone(beat % 2 ? 110 : 131, 1.5);
    k.wait(beat % 2 ? 0.45 : 0.15);
  }
  k.palette(12, 36);
  k.note(0, 2);
  k.note(4, 2);
  k.note(7, 2);
  k.note(12, 5);
  k.wait(0.5);
}

// ------------------------------------------------------------------ 25: an ice-cream tower

// Scoop after scoop drops onto the cone; a cherry on top; the tower wobbles but stands.
void scene25(Kit& k) {
  k.palette(0, 11);
  k.box(-10, 1060, 1320, 1260, 14);
  k.box(-10, 1060, 1320, 1070, 6);
  k.disc(180, 170, 70, 14);
  k.figure(58, 515, 830, 30, 30, 8, 13);
  const int fills[] = {15, 6, 10, 12, 14, 9};
  double top = 830 + 30 * 1.2;  // where the cone's scoop begins
  for (int i = 0; i < 6; ++i) {
    Actor scoop = k.figureActor(6, 14, 14, 8, fills[i]);
    const double x = 650 - 4.5 * 14 + 8 * std::sin(i * 1.7), land = top - 75;
    k.show(scoop, x, -150);
    k.glide(scoop, x, land, 40, 1.6);
    k.note(2 * i, 1.5);
    top = land + 10;
  }
  k.disc(650, top + 4, 22, 12);
  k.line(650, top - 16, 680, top - 60, 2);
  k.note(12, 3);
  // The whole tower wobbles.
  Actor tower = k.pictureActor(520, top - 70, 780, 1059);
  k.box(520, top - 70, 780, 1059, 0);
  for (int w = 0; w < 8; ++w) {
    k.show(tower, 520 + (w % 2 ? -18 : 18) * (8 - w) / 8.0, top - 70);
    k.tone(w % 2 ? 392 : 349, 1);
    k.wait(0.12);
  }
  k.show(tower, 520, top - 70);
  k.text(3, 34, "Smakelijk!", 12);
  k.wait(0.8);
}

// ------------------------------------------------------------------ 32: bunting

// Bunting in running colours, flags on both sides, confetti everywhere and "HOERA!".
void scene32(Kit& k) {
  k.palette(0, 8);
  const int colours[] = {36, 62, 58, 57, 61, 59};
  for (int a = 9; a <= 14; ++a) k.palette(a, colours[a - 9]);
  for (int rope = 0; rope < 2; ++rope) {
    const double y0 = 120 + 260 * rope;
    int n = 0;
    for (double x = -10; x < 1320; x += 30) {
      const double t = (x + 10) / 1330;
      const double y = y0 + 160 * 4 * t * (1 - t),
                   y2 = y0 + 160 * 4 * (t + 0.0225) * (1 - t - 0.0225);
      k.line(x, y, x + 30, y2, 15);
      if (static_cast<int>(x + 10) % 90 == 0) {
        k.figure(9, x - 25, y - 5, 6, 7, 9 + n % 6, 9 + (n + 3) % 6);
        ++n;
      }
    }
  }
  for (double x : {60.0, 1100.0}) {
    k.box(x, 700, x + 14, 1250, 6);
    k.figure(13, x - 8, 650, 18, 18, 8, 0);
  }
  k.note(0, 2);
  k.note(4, 2);
  k.note(7, 2);
  k.note(12, 4);
  int pass = 0;
  do {
    for (int a = 9; a <= 14; ++a) k.palette(a, colours[(a - 9 + pass) % 6]);
    k.palette(7, colours[(pass / 2) % 6]);
    k.text(13, 38, "HOERA!", 7);
    for (int c = 0; c < 4; ++c) {
      const double x = k.between(200, 1080), y = k.between(560, 1240);
      // Round the word the confetti leaves room.
      if (x > 540 && x < 760 && y > 560 && y < 720) continue;
      k.box(x, y, x + 14, y + 20, 9 + k.rnd(6));
    }
    if (pass % 8 == 0) k.note(pass % 16 ? 7 : 12, 1);
    ++pass;
    k.wait(0.2);
  } while (k.more());
}

// ------------------------------------------------------------------ 39: lemonade

// A glass fills up with lemonade, bubbles rise, and it is drunk through the straw: "Mmm!" Then
// a glass of green lemonade.
void scene39(Kit& k) {
  constexpr int kScale = 60;
  constexpr double kX = 380, kY = 400;
  k.palette(0, 21);
  k.box(-10, 960, 1320, 1260, 6);
  k.figure(56, kX, kY, kScale, kScale, 15, 0);
  // The inside of the glass at a height (design units).
  auto left = [&](double dy) { return kX + kScale * (2.4 + 0.6 * (dy - 1.4) / 7.8) + 8; };
  auto right = [&](double dy) { return kX + kScale * (6.6 - 0.6 * (dy - 1.4) / 7.8) - 8; };
  auto straw = [&] {
    k.line(kX + kScale * 6.1, kY, kX + kScale * 4.9, kY + kScale * 7.8, 12);
    k.line(kX + kScale * 6.3, kY, kX + kScale * 5.1, kY + kScale * 7.8, 12);
  };
  auto slice = [&](double dy, int colour) {
    const double y = kY + kScale * dy;
    k.box(left(dy), y, right(dy), y + 0.15 * kScale, colour);
  };
  const double bottom = 9.05, full = 3.6;
  for (int drink : {14, 10}) {
    // Pouring: a stream from above and the level rising.
    k.box(620, 20, 640, kY + kScale * bottom, drink);
    int n = 0;
    for (double dy = bottom; dy >= full; dy -= 0.15, ++n) {
      slice(dy, drink);
      straw();
      if (n % 4 == 0) k.tone(200 + 12 * n, 0.5);
      k.wait(0.045);
    }
    k.box(620, 20, 640, kY + kScale * full, 0);
    // The stream crossed the rim; the glass is drawn again over its drink.
    k.figure(56, kX, kY, kScale, kScale, 15, 0);
    for (double dy = bottom; dy >= full; dy -= 0.15) slice(dy, drink);
    straw();
    // Bubbles.
    for (int i = 0; i < 20; ++i) {
      const double bx = k.between(575, 675), by = kY + kScale * (bottom - 0.5) - 30 * (i % 8);
      k.circle(bx, by, 10, 15);
      k.wait(0.06);
      k.circle(bx, by, 10, drink);
      straw();
    }
    // Drinking through the straw.
    n = 0;
    for (double dy = full; dy <= bottom; dy += 0.15, ++n) {
      slice(dy, 0);
      straw();
      if (n % 5 == 0) k.tone(600 - 10 * n, 0.6);
      k.wait(0.04);
    }
    k.text(9, 50, "Mmm!", 15);
    k.note(7, 2);
    k.note(12, 4);
    k.wait(0.4);
    k.text(9, 50, "    ", 15);
  }
  k.text(9, 50, "Mmm!", 15);
}

// ------------------------------------------------------------------ 45: the lit-up tree

// A tree of green triangles with blinking lights and a shining star; snow falls softly.
void scene45(Kit& k) {
  k.palette(0, 1);
  k.box(-10, 1100, 1320, 1260, 15);
  k.box(610, 950, 690, 1100, 6);
  for (int i = 0; i < 3; ++i) {
    const double half = 270 - 60 * i, bottom = 960 - 230 * i, top = bottom - 420 + 40 * i;
    k.triangle(650 - half, bottom, 650 + half, bottom, 650, top, 2);
    k.line(650 - half, bottom, 650, top, 10);
    k.line(650 + half, bottom, 650, top, 10);
    k.line(650 - half, bottom, 650 + half, bottom, 10);
  }
  // Lights in attributes 9, 12, 13 and 3 blink; the star on top is attribute 5.
  const int lights[] = {9, 12, 13, 3};
  const int on[] = {57, 36, 61, 62}, off[] = {1, 32, 5, 20};
  const double spots[][2] = {{480, 900}, {600, 860}, {760, 890}, {830, 920},
                             {540, 700}, {700, 660}, {620, 560}, {760, 730},
                             {580, 450}, {690, 420}, {650, 300}, {420, 930}};
  for (int i = 0; i < 12; ++i) k.disc(spots[i][0], spots[i][1], 18, lights[i % 4]);
  k.figure(11, 600, 60, 10, 10, 5, 5);
  k.figure(65, 380, 1000, 12, 12, 8, 12);
  k.figure(66, 380, 1000, 12, 12, 14, 14);
  k.figure(65, 800, 990, 14, 14, 8, 9);
  k.figure(66, 800, 990, 14, 14, 15, 15);
  // Snowflakes of two by two pixels fall behind the tree: each is drawn only on the night sky.
  struct Flake {
    int x, y;
    bool drawn;
  };
  auto flake = [&](Flake& f, bool on) {
    if (on) {
      f.drawn = true;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
          if (k.s.attributeAt(f.x + dx, f.y + dy) != 0) f.drawn = false;
    }
    if (!f.drawn) return;
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) k.s.plot(f.x + dx, f.y + dy, on ? 15 : 0);
  };
  std::vector<Flake> flakes;
  for (int i = 0; i < 45; ++i) flakes.push_back({k.between(0, 637), k.between(0, 300), false});
  int frame = 0;
  do {
    for (Flake& f : flakes) {
      flake(f, false);
      f.y += 3;
      f.x = std::clamp(f.x + k.between(-1, 1), 0, 637);
      if (f.y > 300) f.y = 0;
      flake(f, true);
    }
    if (frame % 4 == 0)
      for (int i = 0; i < 4; ++i) k.palette(lights[i], (frame / 4 + i) % 2 ? on[i] : off[i]);
    k.palette(5, frame % 6 < 3 ? 62 : 63);
    if (frame % 16 == 0) k.note(frame % 32 ? 16 : 19, 0.8);
    ++frame;
    k.wait(0.08);
  } while (k.more());
}

// ------------------------------------------------------------------ 52: a fountain of hearts

// Hearts spring out of a pot in arcs to both sides, one after the other, each with a note.
void scene52(Kit& k) {
  k.palette(0, 46);
  k.box(-10, 1120, 1320, 1260, 6);
  auto pot = [&] { k.figure(202, 430, 900, 25, 20, 8, 13); };
  pot();
  const int fills[] = {12, 13, 4, 5, 15, 14};
  const int notes[] = {0, 2, 4, 7, 9, 12, 9, 7, 4, 2};
  struct Flyer {
    Actor actor;
    double x, y, vx, vy;
    bool flying;
  };
  std::vector<Flyer> flyers;
  for (int i = 0; i < 9; ++i)
    flyers.push_back({k.figureActor(17, 7, 7, 15, fills[i % 6]), 0, 0, 0, 0, false});
  int frame = 0, launched = 0;
  do {
    if (frame % 5 == 0)
      for (Flyer& f : flyers)
        if (!f.flying) {
          k.hide(f.actor);
          f = {k.figureActor(17, 7, 7, 15, fills[k.rnd(6)]),
               555,
               960,
               (launched % 2 ? 1 : -1) * static_cast<double>(k.between(8, 24)),
               -static_cast<double>(k.between(55, 72)),
               true};
          k.note(notes[launched++ % 10], 0.5);
          break;
        }
    // All hearts move together, the ones that wait parked off the page, so that the order in
    // which they are lifted and put down stays the same.
    std::vector<Kit::Move> moves;
    for (Flyer& f : flyers) {
      if (f.flying) {
        f.x += f.vx;
        f.y += f.vy;
        f.vy += 4;
        if (f.y > 1130) f.flying = false;
      }
      moves.push_back({&f.actor, f.flying ? f.x : -3000, f.flying ? f.y : 0});
    }
    k.showAll(moves);
    // The pot stands in front of the hearts that come out of it.
    pot();
    ++frame;
    k.travel(16);
  } while (k.more());
}

// ------------------------------------------------------------------ 59: a birthday cake

// Candles are lit one by one, the birthday tune plays, the candles are blown out: "Hoera!"
void scene59(Kit& k) {
  k.palette(0, 8);
  k.palette(5, 61);
  k.box(-10, 1050, 1320, 1260, 6);
  k.box(330, 850, 970, 1050, 5);
  k.box(430, 700, 870, 850, 15);
  for (int x = 460; x < 860; x += 60) k.disc(x, 850, 22, 5);
  for (int x = 360; x < 960; x += 80) k.disc(x, 960, 14, 15);
  constexpr int kCandles = 6;
  auto candle = [](int i) { return 480.0 + 68 * i; };
  for (int i = 0; i < kCandles; ++i) {
    k.box(candle(i) - 12, 590, candle(i) + 12, 700, i % 2 ? 9 : 11);
    k.line(candle(i), 560, candle(i), 590, 8);
  }
  // The flames are attribute 14, which flickers.
  for (int i = 0; i < kCandles; ++i) {
    k.disc(candle(i), 540, 16, 14);
    k.note(2 * i, 1);
    k.wait(0.25);
  }
  const int tune[] = {7, 7, 9, 7, 12, 11, -1, 7, 7, 9, 7, 14, 12, -1};
  for (int note : tune) {
    k.palette(14, k.rnd(2) ? 62 : 60);
    if (note < 0)
      k.wait(0.25);
    else
      k.note(note, 4);
    k.wait(0.06);
  }
  k.palette(14, 62);
  for (int i = 0; i < kCandles; ++i) {
    k.disc(candle(i), 540, 16, 0);
    k.line(candle(i), 540, candle(i) + 12, 470, 7);
    k.line(candle(i) + 12, 470, candle(i) - 5, 420, 7);
    k.tone(500 - 50 * i, 1);
    k.wait(0.2);
  }
  k.text(4, 38, "Hoera!", 14);
  for (int c = 0; c < 60; ++c) {
    const double x = k.between(0, 1300), y = k.between(220, 1040);
    if (k.s.pixelAt(x, y) == 0) k.box(x, y, x + 12, y + 18, 9 + k.rnd(6));
    if (c % 10 == 0) k.note(12 + c / 10, 0.5);
    k.wait(0.02);
  }
  k.wait(0.4);
}

}  // namespace

std::vector<Scene> partyScenes() {
  return {
      {7, 13, "ballonnen stijgen op", scene07},
      {13, 12, "het regent hartjes", scene13},
      {19, 0, "een cadeau gaat open", scene19},
      {25, 0, "een toren van ijsbollen", scene25},
      {32, 13, "vlaggetjes, confetti en HOERA", scene32},
      {39, 0, "een glas limonade", scene39},
      {45, 12, "een boom met lichtjes in de sneeuw", scene45},
      {52, 13, "een fontein van hartjes", scene52},
      {59, 0, "een verjaardagstaart", scene59},
  };
}

}  // namespace tov::scenes
