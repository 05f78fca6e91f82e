// Lines, colours and patterns: the looping cells (54), the flying box (61), the line
// fans (62), circles and fans with running colours (64), the spiral (66), the turning lines
// (67), the star bursts (68-71) and the symmetric squares (73-76).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "figures/figures.h"
#include "figures/pauses.h"
#include "rewards/effects.h"
#include "rewards/scenes/scenes.h"
#include "ui/toolkit.h"

namespace tov::scenes {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// An attribute from 1 to 15: colours that advance skip the background.
int shown(int colour) { return 1 + ((colour - 1) % 15 + 15) % 15; }

// ------------------------------------------------------------------ 54: looping cells

// The band of stamped cells, at a quicker stamp than the wrong-password screen's so that it keeps
// to the length of the other scenes.
void scene54(Kit& k) {
  int variant = 0;
  loopingCellEffect(k.stage, variant, 4);
}

// ------------------------------------------------------------------ 61: the flying box

// A small box of two bevelled panels flies once along a closed curve.
void scene61(Kit& k) {
  const int outer = k.between(4, 7), inner = k.between(12, 15);
  drawPanel(k.s, 0, 500, 90, 600, outer, 15, 8);
  drawPanel(k.s, 22, 527, 68, 573, inner, 8, 15);
  k.s.capturePicture(0, 500, 90, 600, k.stage.pictures[1]);
  k.box(0, 500, 90, 600, 0);
  const int type = k.between(10, 12);
  const int rx = k.between(1, 3), ry = k.between(1, 3);
  // As many places as fit in about twelve seconds at the animation speed set, so that a slow
  // speed flies the same curve in bigger steps.
  const double perPlace =
      std::max(0, k.stage.pace.animationSpeed) * kAnimationPassSeconds + 7 * kMachinePauseUnit;
  const int places = std::clamp(static_cast<int>(12 / perPlace), 6, 150);
  moveAlongPath(k.stage, type, 1, 0, kTwoPi, kTwoPi / places, rx, ry, 0, 0);
}

// ------------------------------------------------------------------ 62: line fans

// Fans of lines to the four edges from a centre (a new one every pass in variants 0-2, the middle
// in 3-5), or one line through the same edge points (6, 7), in two alternating colours.
void scene62(Kit& k) {
  const int variant = k.rnd(8);
  k.s.setWindow(20, 1260, 1260, 20, true);
  k.palette(0, variant % 3);
  int first = 1 + k.rnd(15);
  do {
    double cx = 650, cy = 650;
    if (variant < 3) {
      cx = k.between(100, 1180);
      cy = k.between(100, 1180);
    }
    k.s.drawLine(20, 20, 20, 20, 0);  // the connected line starts in a corner
    int n = 0;
    for (int e = 20; e <= 1260; e += 15, ++n) {
      const int colour = shown(first + n % 2);
      const double far = variant % 2 ? 1280 - e : e;
      const double xs[] = {20, static_cast<double>(e), 1260, far};
      const double ys[] = {static_cast<double>(e), 1260, far, 20};
      for (int i = 0; i < 4; ++i) {
        if (variant < 6)
          k.line(cx, cy, xs[i], ys[i], colour);
        else
          k.s.drawLineTo(xs[i], ys[i], colour);
      }
      k.machine(1);
    }
    first = shown(first + 1);
    k.wait(0.5);
  } while (k.more());
}

// ------------------------------------------------------------------ 64: running colours

// Concentric circles or a fan of lines, then one of two palette cycles: colours counting up on
// attributes 4 to 12, or a running light down attributes 8 to 1.
void scene64(Kit& k) {
  const int variant = k.rnd(4);
  k.palette(0, 14);
  if (variant < 2) {
    for (int r = 0; r <= 479; r += 2) {
      k.circle(650, 650, r, 2 + (r / 12) % 7);
      k.machine(1);
    }
  } else {
    k.s.setWindow(0, 0, 640, 350, true);
    for (int i = 0; i < 360; ++i) {
      const double a = i * std::numbers::pi / 180;
      k.line(300, 175, 300 + 240 * std::cos(a), 175 - 240 * std::sin(a), 1 + (i / 4) % 12);
      k.machine(1);
    }
    setStandardWindow(k.s);
  }
  int pass = 0;
  do {
    if (variant % 2 == 0) {
      for (int a = 4; a <= 12; ++a) k.palette(a, (a * 5 + pass) % 64);
      k.wait(0.2);
    } else {
      const int a = 8 - pass % 8;
      k.palette(a, 57 + (pass / 6) % 7);
      k.palette(a + 1, 16);
      k.wait(0.12);
    }
    ++pass;
  } while (k.more());
}

// ------------------------------------------------------------------ 66: the spiral

// The spiral, drawn at a pace that lets it end in about twelve seconds.
void scene66(Kit& k) { spiralEffect(k.stage, 0, 12); }

// ------------------------------------------------------------------ 67: turning lines

// Two lines whose end points turn with an angle from 0 to 4 pi, then back in brighter colours;
// every position stays, so that the lines weave a pattern.
void scene67(Kit& k) {
  k.s.setWindow(-10, 8, 10, -8, false);
  k.palette(0, 2);
  double v[8];
  for (double& value : v) {
    do value = k.between(-8, 7);
    while (value == 0);
  }
  auto draw = [&](double t, int c1, int c2) {
    const double c = std::cos(t), s = std::sin(t);
    k.line(v[0] * c, v[1] * s, v[2] * s, v[3] * c, c1);
    k.line(v[4] * s, v[5] * c, v[6] * c, v[7] * s, c2);
    k.machine(7);
  };
  const int steps = static_cast<int>(std::floor(4 * std::numbers::pi / 0.05));
  // The second turn paints the pattern over with the two colours exchanged.
  for (int i = 0; i <= steps; ++i) {
    const bool second = i * 0.05 > kTwoPi;
    draw(i * 0.05, second ? 4 : 1, second ? 1 : 4);
  }
  k.wait(1);
  for (int i = steps; i >= 0; --i) draw(i * 0.05, 9, 12);
}

// ------------------------------------------------------------------ 68-71: star bursts

// Point i of the circle of 96 points around the middle, radius 480 across; the height is
// stretched so that the circle looks round.
struct Point {
  double x, y;
};
Point onCircle(int i) {
  const double a = kTwoPi * (((i % 96) + 96) % 96) / 96;
  return {650 + 480 * std::cos(a), 650 + 597 * std::sin(a)};
}

void starBurst(Kit& k, int variant) {
  constexpr double kRound = 96 * 5 * kMachinePauseUnit + 0.3;
  k.palette(0, 8 * k.rnd(8));
  int n = 0;
  for (int round = 0;; ++round) {
    // The rays grow thicker round by round; the chords make a new figure every round, as long
    // as a whole round still fits.
    if (variant > 0 && round > 0) {
      if (k.elapsed() + kRound > k.end) break;
      k.s.clearScreen();
    }
    for (int i = 0; i < 96 && (variant > 0 || k.more()); ++i, ++n) {
      const int colour = shown(1 + n / 4);
      const Point p = onCircle(i);
      const double jx = k.between(-25, 25), jy = k.between(-25, 25);
      switch (variant) {
        case 0:  // rays from close to the middle
          k.line(650 + jx, 650 + jy, p.x, p.y, colour);
          break;
        case 1: {  // a star of chords, a ray to every sixth point
          const Point q = onCircle(i + 35 + round);
          k.line(p.x, p.y, q.x, q.y, colour);
          if (i % 6 == 0) k.line(650 + jx, 650 + jy, p.x, p.y, shown(colour + 7));
          break;
        }
        case 2: {  // the times tables: i to i times 2, 3, 4, ...
          const Point q = onCircle(i * (2 + round));
          k.line(p.x, p.y, q.x, q.y, colour);
          break;
        }
        default: {  // chords a quarter turn and more ahead, a ray to every fourth point
          const Point q = onCircle(i + 24 + 8 * round);
          k.line(p.x, p.y, q.x, q.y, colour);
          if (i % 4 == 0) k.line(650 + jx, 650 + jy, p.x, p.y, shown(colour + 3));
          break;
        }
      }
      k.machine(5);
    }
    if (!k.more()) break;
    if (variant > 0) k.wait(0.3);
  }
}

void scene68(Kit& k) { starBurst(k, 0); }
void scene69(Kit& k) { starBurst(k, 1); }
void scene70(Kit& k) { starBurst(k, 2); }
void scene71(Kit& k) { starBurst(k, 3); }

// ------------------------------------------------------------------ 73-76: symmetric squares

// Small squares placed eight-fold around the middle on a grid, growing from the middle out,
// their colour a formula of the place; every pass shifts the colours on.
void symmetricSquares(Kit& k, int background, int grid, int (*colourAt)(int, int)) {
  k.s.setWindow(30, 1260, 1260, 30, true);
  k.palette(0, background);
  const int n = 620 / grid;
  const double h = 0.36 * grid;
  int pass = 0;
  do {
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= i; ++j) {
        const int colour = shown(colourAt(i, j) + pass);
        for (int sx : {-1, 1})
          for (int sy : {-1, 1})
            for (const auto& [a, b] : {std::pair{i, j}, std::pair{j, i}}) {
              const double x = 650 + sx * a * grid, y = 650 + sy * b * grid;
              k.box(x - h, y - h, x + h, y + h, colour);
            }
        k.machine(2);
      }
    k.wait(0.5);
    pass += 4;
  } while (k.more());
}

// Bands of colour that make a figure: diamonds, square frames, rings and a four-pointed star.
void scene73(Kit& k) {
  symmetricSquares(k, 15, 18, [](int i, int j) { return (i + j) / 3; });
}
void scene74(Kit& k) {
  symmetricSquares(k, 3, 18, [](int i, int j) { return std::max(i, j) / 2; });
}
void scene75(Kit& k) {
  symmetricSquares(k, 8, 18, [](int i, int j) { return (i * i + j * j) / 40; });
}
void scene76(Kit& k) {
  symmetricSquares(k, 3, 23, [](int i, int j) { return i * j / 36; });
}

}  // namespace

std::vector<Scene> patternScenes() {
  return {
      {54, 0, "een lus van gekleurde vakjes", scene54},
      {61, 0, "een doosje vliegt langs een kromme", scene61},
      {62, 12, "waaiers van lijnen", scene62},
      {64, 13, "cirkels of een waaier met lopende kleuren", scene64},
      {66, 0, "een spiraal", scene66},
      {67, 0, "draaiende lijnen", scene67},
      {68, 12, "een ster van stralen", scene68},
      {69, 12, "een ster van koorden", scene69},
      {70, 12, "een ster van de tafels", scene70},
      {71, 12, "een ster dwars door de cirkel", scene71},
      {73, 12, "vierkantjes: ruiten", scene73},
      {74, 12, "vierkantjes: vierkante lijsten", scene74},
      {75, 12, "vierkantjes: ringen", scene75},
      {76, 12, "vierkantjes: een ster met vier punten", scene76},
  };
}

}  // namespace tov::scenes
