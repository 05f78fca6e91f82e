// Scenes of the sky: sunrise over the town (9), rain and a rainbow (15), fireworks (21), a
// starry night (27), a hot-air balloon (34), snow on a house (41), a windmill among the tulips
// (48), day and night (55) and eyes in the dark (63).
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "figures/figures.h"
#include "rewards/scenes/scenes.h"
#include "ui/toolkit.h"

namespace tov::scenes {

namespace {

constexpr double kPi = 3.14159265358979;

// Roofs and walls of a row of houses, from x to the right edge, standing on `ground`.
void houses(Kit& k, double ground, int wall, int roof, int window) {
  const double widths[] = {180, 240, 150, 260, 200, 220, 170};
  double x = -10;
  for (int i = 0; x < 1320; ++i) {
    const double w = widths[i % 7], h = 200 + 60 * (i % 3);
    k.box(x, ground - h, x + w, ground, wall);
    k.triangle(x - 10, ground - h, x + w + 10, ground - h, x + w / 2, ground - h - 120, roof);
    for (double wy = ground - h + 40; wy < ground - 60; wy += 90)
      for (double wx = x + 25; wx + 50 < x + w; wx += 80) k.box(wx, wy, wx + 45, wy + 55, window);
    x += w + 20;
  }
}

// ------------------------------------------------------------------ 9: sunrise

// Night turns into day: the sky brightens, the sun rises from behind the houses, the windows go
// dark and the birds come; the cock crows.
void scene09(Kit& k) {
  // The sky is attribute 0, the walls 8, the roofs 12, their windows 14, the sun 13.
  k.palette(0, 1);
  k.palette(8, 0);
  k.palette(12, 0);
  k.palette(14, 62);
  k.palette(13, 36);
  k.box(-10, 1100, 1320, 1260, 2);
  houses(k, 1100, 8, 12, 14);
  Actor sun =
      k.drawnActor(240, 300, [&](double x, double y) { k.disc(x + 120, y + 150, 110, 13); });
  const int skies[] = {1, 5, 37, 38, 46, 59, 11};
  const int suns[] = {36, 36, 38, 38, 62, 62, 62};
  const int walls[] = {0, 0, 56, 56, 7, 7, 7};
  const int roofs[] = {0, 0, 32, 32, 4, 4, 4};
  for (int step = 0; step <= 120; ++step) {
    const int phase = std::min(6, step / 17);
    k.palette(0, skies[phase]);
    k.palette(13, suns[phase]);
    k.palette(8, walls[phase]);
    k.palette(12, roofs[phase]);
    if (step == 60) k.palette(14, 9);
    // The sun shows only against the sky: it comes up from behind the roofs.
    k.show(sun, 780, 1120 - 6.5 * step, 0);
    k.travel(28);
  }
  // Birds fly by and the cock crows.
  Actor bird = k.drawnActor(160, 80, [&](double x, double y) {
    for (int t = 0; t < 3; ++t) {
      k.line(x, y + 10 + t, x + 40, y + 50 + t, 8);
      k.line(x + 40, y + 50 + t, x + 80, y + 10 + t, 8);
      k.line(x + 80, y + 10 + t, x + 120, y + 50 + t, 8);
      k.line(x + 120, y + 50 + t, x + 160, y + 10 + t, 8);
    }
  });
  Actor bird2 = bird, bird3 = bird;
  for (double x = -170; x < 600; x += 20) {
    k.showAll({{&bird, x, 200 + 20 * std::sin(x / 60)},
               {&bird2, x - 220, 330 + 20 * std::cos(x / 50)},
               {&bird3, x - 120, 120 + 15 * std::sin(x / 40)}});
    k.travel(16);
  }
  for (int n : {7, 12, 16, 19}) k.note(n, 2);
  k.note(16, 4);
}

// ------------------------------------------------------------------ 15: rain and a rainbow

// A grey cloud rains on the meadow; it drifts away, the sky turns blue and a rainbow appears,
// colour by colour.
void scene15(Kit& k) {
  k.palette(0, 56);
  k.box(-10, 1000, 1320, 1260, 2);
  for (int i = 0; i < 14; ++i) {
    const double x = 60 + 90 * i + 20 * (i % 3), y = 1060 + 60 * (i % 3);
    k.line(x, y, x, y + 70, 10);
    k.disc(x, y, 18, 12 + i % 3);
  }
  Actor cloud = k.figureActor(64, 60, 60, 8, 7);
  struct Drop {
    double x, y;
  };
  std::vector<Drop> drops;
  double cx = 0;
  // Rain: the drops fall from under the cloud, which drifts along.
  auto drops_ = [&](int colour) {
    for (const Drop& d : drops) {
      k.line(d.x, d.y, d.x - 5, d.y + 50, colour);
      k.line(d.x + 1, d.y, d.x - 4, d.y + 50, colour);
    }
  };
  for (int frame = 0; frame < 150; ++frame) {
    k.hide(cloud);
    drops_(0);
    for (Drop& d : drops) d.y += 50;
    std::erase_if(drops, [](const Drop& d) { return d.y > 950; });
    if (frame < 130)
      for (int i = 0; i < 5; ++i)
        drops.push_back({cx + 40 + k.between(0, 260), 500.0 + k.between(0, 50)});
    drops_(9);
    cx += 4;
    k.show(cloud, cx, -20);
    if (frame % 3 == 0) k.tone(2000 + k.between(0, 800), 0.2);
    k.travel(12);
  }
  k.hide(cloud);
  drops_(0);
  k.show(cloud, cx, -20);
  k.glide(cloud, 1350, -20, 30, 2);
  k.hide(cloud);
  const int skies[] = {56, 7, 59, 11};
  for (int c : skies) {
    k.palette(0, c);
    k.wait(0.15);
  }
  k.disc(150, 180, 70, 14);
  const int colours[] = {12, 6, 14, 10, 9, 13};
  for (int band = 0; band < 6; ++band) {
    for (int r = 0; r < 26; r += 2)
      k.s.drawCircle(650, 1000, 620 - 28 * band - r, colours[band], 0, kPi);
    k.note(2 * band, 1.5);
    k.wait(0.15);
  }
  k.wait(0.6);
}

// ------------------------------------------------------------------ 21: fireworks

// Rockets rise over the dark town and burst into stars of every colour that fade away.
void scene21(Kit& k) {
  k.palette(0, 0);
  k.palette(5, 8);
  houses(k, 1260, 5, 5, 14);
  // Each burst has an attribute of its own, 9 to 13, that fades out.
  const int bright[] = {63, 62, 60, 59, 58};
  const int fades[][4] = {
      {57, 9, 1, 0}, {62, 54, 6, 0}, {36, 4, 32, 0}, {59, 3, 8, 0}, {58, 2, 16, 0}};
  struct Rocket {
    double x, y, top;
    int attribute, age;  // age -1: rising
    bool alive;
  };
  std::vector<Rocket> rockets;
  int frame = 0, next = 0;
  auto burst = [&](const Rocket& r, int colour) {
    for (int ray = 0; ray < 20; ++ray) {
      const double a = ray * kPi / 10, c = std::cos(a), s = std::sin(a);
      k.line(r.x + 20 * c, r.y + 25 * s, r.x + 150 * c, r.y + 186 * s, colour);
      k.line(r.x + 21 * c + 2, r.y + 25 * s, r.x + 151 * c + 2, r.y + 186 * s, colour);
      k.disc(r.x + 175 * c, r.y + 217 * s, 9, colour);
      k.disc(r.x + 100 * std::cos(a + 0.15), r.y + 124 * std::sin(a + 0.15), 5, colour);
    }
  };
  do {
    if (frame % 9 == 0) {
      const int a = 9 + next % 5;
      bool free = true;
      for (const Rocket& r : rockets) free = free && !(r.alive && r.attribute == a);
      if (free) {
        rockets.push_back({static_cast<double>(k.between(200, 1100)), 820,
                           static_cast<double>(k.between(290, 520)), a, -1, true});
        ++next;
      }
    }
    for (Rocket& r : rockets) {
      if (!r.alive) continue;
      if (r.age < 0) {
        k.line(r.x, r.y, r.x, r.y + 40, 0);
        r.y -= 60;
        if (r.y <= r.top) {
          r.age = 0;
          k.palette(r.attribute, bright[r.attribute - 9]);
          burst(r, r.attribute);
          k.tone(70 + 10 * (r.attribute - 9), 1);
        } else {
          k.line(r.x, r.y, r.x, r.y + 40, 15);
        }
      } else if (++r.age % 3 == 0) {
        const int f = r.age / 3 - 1;
        if (f < 4) {
          k.palette(r.attribute, fades[r.attribute - 9][f]);
        } else {
          burst(r, 0);
          r.alive = false;
        }
      }
    }
    std::erase_if(rockets, [](const Rocket& r) { return !r.alive; });
    ++frame;
    k.travel(20);
  } while (k.more());
}

// ------------------------------------------------------------------ 27: a starry night

// Stars twinkle round the moon, now and then a shooting star, to "Twinkle, twinkle".
void scene27(Kit& k) {
  k.palette(0, 1);
  k.disc(1100, 220, 90, 15);
  k.disc(1140, 190, 80, 0);
  // Stars in attributes 9 to 14 twinkle.
  // Spread over the sky: one star in every cell of a grid, somewhere in the cell.
  for (int i = 0; i < 28; ++i) {
    const double x = 10 + 185 * (i % 7) + k.between(0, 100),
                 y = 40 + 280 * (i / 7) + k.between(0, 150);
    if (x > 950 && y < 380) continue;
    const int a = 9 + i % 6, s = 5 + k.rnd(5);
    k.figure(11, x, y, s, s, a, a);
  }
  for (int a = 9; a <= 14; ++a) k.palette(a, 63);
  const int tune[] = {0, 0, 7, 7, 9, 9, 7, -1, 5, 5, 4, 4, 2, 2, 0, -1};
  int frame = 0, beat = 0;
  double sx = 0, sy = 0;
  int streak = -1;
  do {
    if (frame % 3 == 0) k.palette(9 + k.rnd(6), k.rnd(3) ? 63 : 56);
    if (frame % 4 == 0) {
      const int note = tune[beat++ % 16];
      if (note >= 0) k.note(note + 12, 2);
    }
    // A shooting star every forty steps: a line that grows and is wiped.
    if (frame % 40 == 10) {
      streak = 0;
      sx = k.between(100, 600);
      sy = k.between(60, 250);
    }
    if (streak >= 0) {
      const double x0 = sx + 40 * streak, y0 = sy + 20 * streak;
      k.line(x0, y0, x0 + 40, y0 + 20, streak < 10 ? 15 : 0);
      if (streak >= 4) {
        const double ex = sx + 40 * (streak - 4), ey = sy + 20 * (streak - 4);
        k.line(ex, ey, ex + 40, ey + 20, 0);
      }
      if (++streak > 14) streak = -1;
    }
    ++frame;
    k.wait(0.08);
  } while (k.more());
}

// ------------------------------------------------------------------ 34: a hot-air balloon

// A big striped balloon drifts over the hills, up and down, while clouds sail the other way.
void scene34(Kit& k) {
  k.palette(0, 11);
  k.disc(200, 1300, 700, 10);
  k.disc(1100, 1350, 700, 2);
  k.disc(650, 1450, 600, 10);
  Actor balloon = k.drawnActor(420, 560, [&](double x, double y) {
    k.figure(57, x, y, 40, 40, 8, 12);
    for (double sx = x + 120; sx < x + 300; sx += 60) k.line(sx, y + 40, sx, y + 290, 14);
    k.box(x + 150, y + 440, x + 220, y + 500, 6);
    k.line(x + 150, y + 440, x + 165, y + 360, 8);
    k.line(x + 220, y + 440, x + 205, y + 360, 8);
  });
  Actor clouds[3] = {k.figureActor(64, 25, 25, 7, 15), k.figureActor(64, 18, 18, 7, 15),
                     k.figureActor(64, 30, 30, 7, 15)};
  double cloudX[3] = {900, 300, 1300};
  const double cloudY[3] = {60, 250, 380}, cloudSpeed[3] = {4, 7, 5};
  double x = -250;
  int frame = 0;
  do {
    x += 5.5;
    if (x > 1330) x = -420;
    for (int i = 0; i < 3; ++i) {
      cloudX[i] -= cloudSpeed[i];
      if (cloudX[i] < -200) cloudX[i] = 1330;
    }
    k.showAll({{&clouds[0], cloudX[0], cloudY[0]},
               {&clouds[1], cloudX[1], cloudY[1]},
               {&balloon, x, 220 + 110 * std::sin(frame / 40.0)},
               {&clouds[2], cloudX[2], cloudY[2]}});
    if (frame % 50 == 0) k.tone(150, 3);  // the burner
    ++frame;
    k.travel(20);
  } while (k.more());
}

// ------------------------------------------------------------------ 41: snow

// Snow falls on a house at night and piles up on the roof, the chimney and the ground.
void scene41(Kit& k) {
  k.palette(0, 1);
  k.palette(2, 16);
  k.box(-10, 1100, 1320, 1260, 2);
  k.box(400, 700, 900, 1100, 6);
  k.triangle(360, 700, 940, 700, 650, 430, 4);
  k.box(460, 780, 580, 900, 14);
  k.box(700, 880, 800, 1100, 8);
  k.box(760, 430, 820, 600, 4);
  k.disc(1150, 170, 60, 11);
  // Flakes of two by two pixels in attribute 15; one that finds something under it other than
  // a falling flake stays there as snow, attribute 7, as white as the flakes. The moon is far
  // behind: a flake that reaches it falls on behind it, unseen, and snow never lies on it.
  k.palette(7, 63);
  constexpr int kMoon = 11;
  struct Flake {
    int x, y;
    bool shown;
  };
  auto put = [&](const Flake& f, int colour) {
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) k.s.plot(f.x + dx, f.y + dy, colour);
  };
  auto any = [&](int x, int y, auto&& test) {
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx)
        if (test(k.s.attributeAt(x + dx, y + dy))) return true;
    return false;
  };
  auto clear = [&](int x, int y) {
    if (x > 637 || y > 347) return false;
    return !any(x, y, [](int a) { return a != 0 && a != 15; });
  };
  auto behindMoon = [&](int x, int y) {
    return x <= 637 && y <= 347 && any(x, y, [](int a) { return a == kMoon; });
  };
  std::vector<Flake> flakes;
  for (int i = 0; i < 380; ++i) {
    Flake f{k.between(0, 637), k.between(0, 340), true};
    // A flake starts in the sky; one that would start on the house starts at the top instead.
    if (!clear(f.x, f.y)) f.y = 0;
    flakes.push_back(f);
    put(f, 15);
  }
  do {
    for (Flake& f : flakes) {
      if (f.shown) put(f, 0);
      const int nx = std::clamp(f.x + k.between(-1, 1), 0, 637), ny = f.y + 3 + k.rnd(2);
      if (behindMoon(nx, ny)) {
        f = {nx, ny, false};
        continue;
      }
      if (!clear(nx, ny)) {
        if (f.shown) put(f, 7);  // it lies here now
        f = {k.between(0, 637), 0, true};
        continue;
      }
      f = {nx, ny, true};
      put(f, 15);
    }
    k.wait(0.05);
  } while (k.more());
}

// ------------------------------------------------------------------ 48: the windmill

// A windmill turns its sails over a field of tulips; it creaks at every quarter turn.
void scene48(Kit& k) {
  k.palette(0, 11);
  k.figure(64, 100, 40, 20, 20, 7, 15);
  k.figure(64, 900, 120, 16, 16, 7, 15);
  k.box(-10, 950, 1320, 1260, 2);
  const int heads[] = {12, 14, 13, 4, 15};
  for (int row = 0; row < 5; ++row)
    for (double x = -10 + 20 * row; x < 1320; x += 60) {
      if (x > 420 && x < 880 && row < 2) continue;
      const double y = 980 + 55 * row;
      k.line(x, y, x, y + 40, 10);
      k.disc(x, y, 10 + 2 * row, heads[(row + static_cast<int>(x) / 60) % 5]);
    }
  k.triangle(520, 990, 780, 990, 650, 480, 6);
  k.box(610, 870, 690, 990, 8);
  k.triangle(560, 520, 740, 520, 650, 420, 8);
  const double hx = 650, hy = 470, length = 420;
  // Nothing else moves: the page as it stands now is what the sails and the hub cover. After a
  // turn only the band of each sail, sixteen rows at a time, and the square of the hub are put
  // back from it: far less of the page than the whole round of the sails, or a box round each.
  device::PictureBuffer field;
  k.s.capturePixels(0, 0, device::kScreenWidth, device::kScreenHeight, field);
  struct Strip {
    int x1, y1, x2, y2;
  };
  std::vector<Strip> strips;
  const int hubX1 = std::min(k.s.toPixelX(hx - 40), k.s.toPixelX(hx + 40));
  const int hubX2 = std::max(k.s.toPixelX(hx - 40), k.s.toPixelX(hx + 40));
  const int hubY1 = std::min(k.s.toPixelY(hy - 40), k.s.toPixelY(hy + 40));
  const int hubY2 = std::max(k.s.toPixelY(hy - 40), k.s.toPixelY(hy + 40));
  // The hub is the same disc in the same place at every turn: drawn once, on a page held aside,
  // and placed from its picture after that.
  k.s.holdPage();
  k.s.pixelFillRect(hubX1, hubY1, hubX2, hubY2, 0);
  k.disc(hx, hy, 22, 8);
  device::PictureBuffer hub;
  k.s.capturePixels(hubX1, hubY1, hubX2 - hubX1 + 1, hubY2 - hubY1 + 1, hub);
  k.s.dropPage();
  const device::KeyedSpans hubSpans = device::keyedSpans(hub, 0);
  // A convex quadrilateral of pixel corners, as strips of sixteen rows (fewer, longer copies
  // pay better than a tighter fit): each reaching the columns the quadrilateral reaches within
  // two rows above or below it, two columns wider, so that every pixel of a line along or
  // across it lies in a strip.
  auto addStrips = [&](const double (&xs)[4], const double (&ys)[4]) {
    constexpr int kMargin = 2, kRows = 16;
    const double top = *std::min_element(std::begin(ys), std::end(ys));
    const double bottom = *std::max_element(std::begin(ys), std::end(ys));
    // Each edge's columns per row, worked out once.
    double slope[4];
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) % 4;
      slope[i] = ys[j] == ys[i] ? 0 : (xs[j] - xs[i]) / (ys[j] - ys[i]);
    }
    for (int y = static_cast<int>(std::floor(top)) - kMargin; y <= bottom + kMargin; y += kRows) {
      const double ya = y - kMargin, yb = y + kRows - 1 + kMargin;
      double lo = 1e9, hi = -1e9;
      for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const double x0 = xs[i], y0 = ys[i], y1 = ys[j];
        if (y0 >= ya && y0 <= yb) {
          lo = std::min(lo, x0);
          hi = std::max(hi, x0);
        }
        for (double yc : {ya, yb})
          if ((y0 - yc) * (y1 - yc) < 0) {
            const double xc = x0 + (yc - y0) * slope[i];
            lo = std::min(lo, xc);
            hi = std::max(hi, xc);
          }
      }
      if (lo <= hi)
        strips.push_back({static_cast<int>(std::floor(lo)) - kMargin, y,
                          static_cast<int>(std::ceil(hi)) + kMargin, y + kRows - 1});
    }
  };
  bool drawn = false;
  double angle = 0;
  int quarter = 0;
  do {
    if (drawn) {
      for (const Strip& r : strips) k.s.restorePart(field, r.x1, r.y1, r.x2, r.y2);
      k.s.restorePart(field, hubX1, hubY1, hubX2, hubY2);
    }
    strips.clear();
    for (int b = 0; b < 4; ++b) {
      const double a = angle + b * kPi / 2, c = std::cos(a), s = std::sin(a);
      const double ex = hx + length * c, ey = hy - 1.24 * length * s;
      const double wx = -s * 60, wy = -1.24 * c * 60;
      const double xs[] = {hx, ex, ex + wx, hx + 0.25 * (ex - hx) + wx};
      const double ys[] = {hy, ey, ey + wy, hy + 0.25 * (ey - hy) + wy};
      double pxs[4], pys[4];
      for (int i = 0; i < 4; ++i) {
        pxs[i] = k.s.toPixelX(xs[i]);
        pys[i] = k.s.toPixelY(ys[i]);
      }
      addStrips(pxs, pys);
    }
    drawn = true;
    for (int b = 0; b < 4; ++b) {
      const double a = angle + b * kPi / 2, c = std::cos(a), s = std::sin(a);
      // A sail: a lattice from the hub outwards, at right angles to its arm as the page shows
      // it (y stretched by 1.24), so that it turns as a whole.
      const double ex = hx + length * c, ey = hy - 1.24 * length * s;
      const double wx = -s * 60, wy = -1.24 * c * 60;
      k.line(hx, hy, ex, ey, 8);
      k.line(hx + 0.25 * (ex - hx) + wx, hy + 0.25 * (ey - hy) + wy, ex + wx, ey + wy, 15);
      for (double t = 0.25; t <= 1.0; t += 0.15) {
        const double px = hx + t * (ex - hx), py = hy + t * (ey - hy);
        k.line(px, py, px + wx, py + wy, 15);
      }
    }
    k.s.placeKeyed(hubX1, hubY1, hub, hubSpans);
    angle += 0.07;
    if (static_cast<int>(angle / (kPi / 2)) != quarter) {
      quarter = static_cast<int>(angle / (kPi / 2));
      k.tone(110, 1);
    }
    k.wait(0.06);
  } while (k.more());
}

// ------------------------------------------------------------------ 55: day and night

// The sun goes over the sky and sets behind the hills; the sky darkens, the moon comes up and
// the stars come out one by one.
void scene55(Kit& k) {
  k.palette(0, 11);
  k.disc(250, 1350, 620, 2);
  k.disc(1050, 1330, 620, 10);
  Actor sun = k.drawnActor(240, 300, [&](double x, double y) {
    for (int i = 0; i < 12; ++i) {
      const double a = i * kPi / 6;
      k.line(x + 120 + 80 * std::cos(a), y + 150 + 99 * std::sin(a), x + 120 + 115 * std::cos(a),
             y + 150 + 142 * std::sin(a), 14);
    }
    k.disc(x + 120, y + 150, 65, 14);
  });
  Actor moon = k.drawnActor(200, 240, [&](double x, double y) {
    k.disc(x + 100, y + 120, 70, 15);
    k.disc(x + 135, y + 95, 62, 0);
  });
  // Over the sky from the hill on the left to the hill on the right, or up to the top.
  auto arc = [&](Actor& body, const int* skies, bool stars, int last) {
    for (int i = 0; i <= last; ++i) {
      const double a = kPi * i / 60;
      k.show(body, 540 - 720 * std::cos(a), 720 - 640 * std::sin(a), 0);
      k.palette(0, skies[std::min(5, i / 10)]);
      if (stars && i % 3 == 0) {
        const double sx = k.between(0, 1300), sy = k.between(40, 700);
        // A star comes out on the open sky, never across the box the moon stands in: the
        // moon moving on would take part of it away.
        const int x1 = k.s.toPixelX(sx - 10), x2 = k.s.toPixelX(sx + 10);
        const int y1 = k.s.toPixelY(sy - 12), y2 = k.s.toPixelY(sy + 12);
        const int bx = body.px + body.reachX, by = body.py + body.reachY;
        const bool acrossMoon = x2 >= bx && x1 < bx + body.reachWidth && y2 >= by &&
                                y1 < by + body.reachHeight;
        if (k.s.pixelAt(sx, sy) == 0 && !acrossMoon) {
          k.line(sx - 10, sy, sx + 10, sy, 15);
          k.line(sx, sy - 12, sx, sy + 12, 15);
        }
      }
      k.travel(30);
    }
  };
  const int day[] = {11, 11, 11, 11, 46, 38};
  arc(sun, day, false, 60);
  k.hide(sun);
  for (int c : {37, 5, 1}) {
    k.palette(0, c);
    k.tone(196, 1);
    k.wait(0.2);
  }
  const int night[] = {1, 1, 1, 1, 1, 1};
  arc(moon, night, true, 36);
  k.note(12, 2);
  k.note(7, 4);
}

// ------------------------------------------------------------------ 63: eyes in the dark

// In the dark, eyes open here and there, blink and look about; then the light goes on and shows
// whose eyes they were.
void scene63(Kit& k) {
  k.palette(0, 0);
  constexpr int kEyes = 70;
  struct Owner {
    double x, y;  // where the eyes' design point (0, 0) is
    int eyes;     // figure 61, 62 or 63
    int figure;   // whose eyes they are
    int scale;
    double ex, ey;  // the middle between the owner's eyes on its design grid
  };
  const Owner owners[] = {{-150, 150, 61, 27, 28, 4.5, 2},   {400, 100, 62, 55, 30, 4.5, 1.9},
                          {900, 150, 63, 27, 22, 4.5, 2},    {-100, 600, 63, 55, 24, 4.5, 1.9},
                          {450, 650, 61, 300, 34, 4.5, 1.7}, {850, 600, 62, 27, 26, 4.5, 2}};
  // The middle of the pupils of figures 61 to 63.
  const double mx = 4.45 * kEyes, my = 1.33 * kEyes;
  auto eyesAt = [&](const Owner& o) {
    if (o.eyes == 63) {
      // The glasses get a white to look through, so that their pupils show.
      k.box(o.x + 3.5 * kEyes, o.y + 0.95 * kEyes, o.x + 4.35 * kEyes, o.y + 1.7 * kEyes, 15);
      k.box(o.x + 4.55 * kEyes, o.y + 0.95 * kEyes, o.x + 5.4 * kEyes, o.y + 1.7 * kEyes, 15);
    }
    k.figure(o.eyes, o.x, o.y, kEyes, kEyes, 7, 7);
  };
  for (const Owner& o : owners) {
    eyesAt(o);
    k.tone(150 + 20 * o.eyes, 2);
    k.wait(0.45);
  }
  for (int look = 0; look < 10; ++look) {
    const Owner& o = owners[k.rnd(6)];
    // A blink: the eyes go dark for a moment and open looking elsewhere.
    k.box(o.x + 3.3 * kEyes, o.y + 0.8 * kEyes, o.x + 5.6 * kEyes, o.y + 2.6 * kEyes, 0);
    k.wait(0.15);
    eyesAt(o);
    k.tone(900, 0.3);
    k.wait(0.3);
  }
  k.wait(0.3);
  // The light goes on: there they are, their own eyes where the eyes were.
  k.palette(0, 59);
  k.s.clearScreen();
  k.box(-10, 1150, 1320, 1260, 2);
  for (const Owner& o : owners) {
    const double fx = o.x + mx - o.ex * o.scale, fy = o.y + my - o.ey * o.scale;
    k.figure(o.figure, fx, fy, o.scale, o.scale, o.figure == 300 ? 4 : 8, 6);
  }
  k.note(0, 2);
  k.note(4, 2);
  k.note(7, 2);
  k.note(12, 5);
  k.wait(1);
}

}  // namespace

std::vector<Scene> skyScenes() {
  return {
      {9, 0, "de zon komt op boven de stad", scene09},
      {15, 0, "regen en een regenboog", scene15},
      {21, 13, "vuurwerk boven de stad", scene21},
      {27, 13, "een sterrennacht", scene27},
      {34, 13, "een luchtballon", scene34},
      {41, 12, "sneeuw op het huis", scene41},
      {48, 12, "een molen tussen de tulpen", scene48},
      {55, 0, "dag en nacht", scene55},
      {63, 0, "ogen in het donker", scene63},
  };
}

}  // namespace tov::scenes
