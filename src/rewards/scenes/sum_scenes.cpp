// Scenes of numbers, blocks and the hundred field: counting to ten (8), a snake in the hundred
// field (14), a tower of fifty blocks (20), a number train (26), a sum that falls into place
// (33), a marble run (40), colour waves over the hundred field (47), a pencil that draws a house
// (53) and arrows at a target (60).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "figures/figures.h"
#include "rewards/scenes/scenes.h"
#include "ui/toolkit.h"

namespace tov::scenes {

namespace {

// A number in large digits with the design point of its first digit at (x, y).
void digits(Kit& k, int value, double x, double y, int scale, int shade, int colour) {
  const std::string text = std::to_string(value);
  for (char d : text) {
    k.figure(800 + (d - '0'), x, y, scale, scale, shade, colour);
    x += 6 * scale;
  }
}

// ------------------------------------------------------------------ 8: counting to ten

// A staircase of towers grows from one to ten blocks, each with its number and a note higher.
void scene08(Kit& k) {
  k.palette(0, 59);
  k.box(-10, 1190, 1320, 1260, 2);
  const int scale[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17};
  const int faces[] = {12, 14, 10, 9, 13};
  for (int n = 1; n <= 10; ++n) {
    const int x = 30 + 60 * (n - 1);  // pixels
    drawBlocks(k.stage, 1, n, x, 330, 38, faces[n % 5], 15, 8, 0);
    const double top = k.s.toLogicalY(330 - 28 * n), left = k.s.toLogicalX(x);
    if (n < 10)
      digits(k, n, left - 50, top - 110, 18, 8, 15);
    else
      digits(k, n, left - 70, top - 90, 13, 8, 15);
    k.note(scale[n], 2);
    k.wait(0.75);
  }
  // The towers flash in bright colours, every one but the sky's (59), so that none fades into it.
  const int bright[] = {57, 58, 60, 61, 62, 63};
  for (int flash = 0; flash < 10; ++flash) {
    for (int a = 9; a <= 14; ++a) k.palette(a, bright[(a + flash) % 6]);
    k.tone(flash % 2 ? 784 : 1047, 1);
    k.wait(0.12);
  }
}

// ------------------------------------------------------------------ 14: the snake

// A snake crawls through the hundred field from cell 1 to 100 and eats the apples on its way,
// growing longer with every one.
void scene14(Kit& k) {
  k.palette(0, 1);
  drawCells(k.stage, 1, 100, 1, 7, 15, 8, 0);
  auto cellOf = [](int i) {
    i %= 100;
    const int row = i / 10, col = row % 2 ? 9 - i % 10 : i % 10;
    return row * 10 + col + 1;
  };
  std::vector<int> apples;
  for (int i = 0; i < 6; ++i) {
    const int n = cellOf(12 + 14 * i + k.rnd(6));
    apples.push_back(n);
    drawFigures(k.stage, n, n, 8, 12, 30, 10, 10, 50, 0, 10, 0, -1, 1);
  }
  std::vector<int> body;  // cells, head last
  std::size_t length = 4;
  int i = 0;
  do {
    const int head = cellOf(i++);
    if (!body.empty()) drawCells(k.stage, body.back(), body.back(), 1, 2, 10, 8, 0);
    body.push_back(head);
    drawCells(k.stage, head, head, 1, 10, 15, 2, 0);
    // Two eyes on the head.
    const double hx = 150 + 100 * ((head - 1) % 10), hy = 100 + 100 * ((head - 1) / 10);
    k.disc(hx + 30, hy + 30, 9, 8);
    k.disc(hx + 60, hy + 30, 9, 8);
    const auto apple = std::find(apples.begin(), apples.end(), head);
    if (apple != apples.end()) {
      apples.erase(apple);
      length += 3;
      k.note(12, 1);
      k.note(16, 1);
    }
    while (body.size() > length) {
      drawCells(k.stage, body.front(), body.front(), 1, 7, 15, 8, 0);
      body.erase(body.begin());
    }
    k.wait(0.1);
  } while (k.more());
}

// ------------------------------------------------------------------ 20: fifty blocks

// Block after block a tower of fifty grows, the count beside it; it wobbles and melts away.
void scene20(Kit& k) {
  k.palette(0, 59);
  k.box(-10, 1160, 1320, 1260, 6);
  auto count = [&](int n) {
    k.box(900, 150, 1250, 450, 0);
    digits(k, n, n < 10 ? 960 : 900, 200, 18, 8, 12);
  };
  for (int n = 1; n <= 50; ++n) {
    drawBlocks(k.stage, n, n, 110, 320, 28, 14, 15, 6, 0);
    count(n);
    k.tone(n % 10 == 0 ? 880 : 330 + 4 * n, n % 10 == 0 ? 2 : 0.5);
    k.wait(0.09);
  }
  Actor tower = k.pictureActor(180, 300, 800, 1160);
  // Up to the blocks' bottom row, pixel 320; the ground begins on the next.
  k.box(180, 300, 800, 1155, 0);
  for (int w = 0; w < 8; ++w) {
    k.show(tower, 180 + (w % 2 ? -20 : 20), 300);
    k.tone(w % 2 ? 262 : 247, 1);
    k.wait(0.1);
  }
  k.hide(tower);
  drawBlocks(k.stage, 1, 50, 110, 320, 28, 14, 15, 6, 0);
  for (int n = 50; n >= 1; --n) {
    // Off comes the top block of the last column: the page's own colour there again.
    const int h = 21;
    const int x = 110 + 33 * ((n - 1) / 10);
    const int y = 320 - (((n - 1) % 10) + 1) * h;
    k.s.setWindow(0, 0, 640, 350, true);
    k.box(x, y, x + 28, y + h, 0);
    setStandardWindow(k.s);
    count(n - 1);
    k.tone(200 + 10 * n, 0.4);
    k.wait(0.04);
  }
  k.note(0, 2);
  k.note(7, 2);
  k.note(12, 4);
}

// ------------------------------------------------------------------ 26: the number train

// A little train with the numbers 1 to 5 in its wagons rides across and toots; then one with 6
// to 10.
void scene26(Kit& k) {
  constexpr double kWagon = 185;
  k.palette(0, 11);
  k.box(-10, 900, 1320, 1260, 2);
  k.box(-10, 1010, 1320, 1030, 8);
  for (int x = -10; x < 1320; x += 45) k.box(x, 1030, x + 20, 1045, 6);
  k.disc(1150, 170, 70, 14);
  auto train = [&](int first, int colour) {
    return k.drawnActor(5 * kWagon + 200, 370, [&](double x, double y) {
      for (int w = 0; w < 5; ++w) {
        const double wx = x + kWagon * w;
        k.box(wx, y + 130, wx + 170, y + 300, 9 + (w + first) % 6);
        k.frame(wx, y + 130, wx + 170, y + 300, 8);
        if (first + w < 10) {
          k.figure(800 + first + w, wx - 5, y + 170, 18, 18, 8, 15);
        } else {
          k.figure(801, wx - 30, y + 175, 14, 16, 8, 15);
          k.figure(800, wx + 40, y + 175, 14, 16, 8, 15);
        }
        k.disc(wx + 40, y + 320, 24, 8);
        k.disc(wx + 130, y + 320, 24, 8);
        k.line(wx + 170, y + 285, wx + kWagon, y + 285, 8);
      }
      // The engine in front.
      const double ex = x + 5 * kWagon;
      k.box(ex, y + 120, ex + 190, y + 300, colour);
      k.box(ex, y + 50, ex + 90, y + 140, colour);
      k.box(ex + 12, y + 65, ex + 78, y + 115, 15);
      k.box(ex + 135, y + 30, ex + 165, y + 120, 8);
      k.disc(ex + 45, y + 318, 32, 8);
      k.disc(ex + 145, y + 318, 32, 8);
    });
  };
  for (int round = 0; round < 2; ++round) {
    Actor t = train(round == 0 ? 1 : 6, round == 0 ? 12 : 4);
    const double width = 5 * kWagon + 200;
    // The first comes in already half in sight and rides off; the second stops at the station.
    const double from = round == 0 ? -width + 450 : -width, to = round == 0 ? 1330 : 200;
    int n = 0;
    for (double x = from; x <= to; x += 24, ++n) {
      k.show(t, x, 690);
      if (n % 30 == 0) {
        k.tone(392, 2);
        k.tone(330, 3);
      }
      k.travel(16);
    }
    if (round == 0) k.hide(t);
  }
  k.tone(392, 2);
  k.tone(330, 3);
  k.tone(392, 2);
  k.tone(330, 5);
}

// ------------------------------------------------------------------ 33: a sum falls into place

// The numbers and signs of a sum drop onto a slate one by one; a question mark, then the answer
// and as many hearts under it. Twice.
void scene33(Kit& k) {
  k.palette(0, 15);
  k.palette(2, 16);
  do {
    k.box(60, 150, 1260, 1120, 6);
    k.box(100, 190, 1220, 1080, 2);
    const int a = k.between(1, 5), b = k.between(1, 5), c = a + b;
    const int glyphs[] = {a, 10, b, 12};
    const double places[] = {40, 270, 500, 730};
    for (int i = 0; i < 4; ++i) {
      Actor g = k.figureActor(800 + glyphs[i], 22, 22, 8, 14);
      k.show(g, places[i], -250);
      k.glide(g, places[i], 330, 40, 1.8);
      k.note(4 * i, 1);
    }
    Actor ask = k.figureActor(813, 22, 22, 8, 12);
    k.show(ask, 960, 330);
    k.tone(330, 2);
    k.wait(0.6);
    k.hide(ask);
    if (c < 10) {
      Actor answer = k.figureActor(800 + c, 22, 22, 8, 10);
      k.show(answer, 960, 330);
    } else {
      digits(k, c, 900, 350, 15, 8, 10);
    }
    k.note(0, 1);
    k.note(7, 1);
    k.note(12, 3);
    for (int h = 0; h < c; ++h) {
      k.figure(17, 180 + 100 * h, 800, 8, 8, 15, 12);
      k.tone(523 + 40 * h, 0.5);
      k.wait(0.12);
    }
    k.wait(0.8);
  } while (k.more());
}

// ------------------------------------------------------------------ 40: the marble run

// Marbles drop out of a funnel, roll down three ramps, bouncing at every turn, into the bag.
void scene40(Kit& k) {
  k.palette(0, 59);
  k.box(-10, 1150, 1320, 1260, 6);
  k.figure(101, 560, 20, 14, 14, 8, 13);
  const double ramps[][4] = {{330, 330, 1000, 450}, {1000, 600, 330, 720}, {330, 870, 1000, 990}};
  for (const auto& r : ramps)
    for (int t = 0; t < 4; ++t) k.line(r[0], r[1] + 42 + 3 * t, r[2], r[3] + 42 + 3 * t, 6);
  k.figure(202, 860, 830, 28, 28, 8, 12);
  // The top of a ramp at x, and the way a marble goes: corners of a path, the ball's top-left
  // corner at each, the ball resting on the ramps.
  auto rampY = [&](int r, double x) {
    const double t = (x - ramps[r][0]) / (ramps[r][2] - ramps[r][0]);
    return ramps[r][1] + 42 + (ramps[r][3] - ramps[r][1]) * t;
  };
  constexpr double kBall = 40, kMid = 22;
  const double path[][2] = {{600, 140},
                            {600, rampY(0, 600 + kMid) - kBall},
                            {975, rampY(0, 975 + kMid) - kBall},
                            {975, rampY(1, 975 + kMid) - kBall},
                            {320, rampY(1, 320 + kMid) - kBall},
                            {320, rampY(2, 320 + kMid) - kBall},
                            {975, rampY(2, 975 + kMid) - kBall},
                            {1000, 1040}};
  constexpr int kPoints = 8;
  double lengths[kPoints] = {};
  for (int i = 1; i < kPoints; ++i)
    lengths[i] =
        lengths[i - 1] + std::hypot(path[i][0] - path[i - 1][0], path[i][1] - path[i - 1][1]);
  const double total = lengths[kPoints - 1];
  auto place = [&](double d, double& x, double& y, int& leg) {
    leg = 1;
    while (leg < kPoints - 1 && lengths[leg] < d) ++leg;
    const double t = (d - lengths[leg - 1]) / (lengths[leg] - lengths[leg - 1]);
    x = path[leg - 1][0] + (path[leg][0] - path[leg - 1][0]) * std::clamp(t, 0.0, 1.0);
    y = path[leg - 1][1] + (path[leg][1] - path[leg - 1][1]) * std::clamp(t, 0.0, 1.0);
  };
  const int fills[] = {12, 14, 9, 10, 13};
  struct Marble {
    Actor actor;
    double d;
    int leg;
  };
  std::vector<Marble> marbles;
  for (int i = 0; i < 5; ++i)
    marbles.push_back({k.figureActor(6, 5, 5, 8, fills[i]), -i * total / 5, 0});
  int fresh = 5;
  do {
    std::vector<Kit::Move> moves;
    for (Marble& m : marbles) {
      m.d += 18;
      if (m.d > total) {
        k.tone(196, 1);
        m.d -= total;
        k.hide(m.actor);
        m.actor = k.figureActor(6, 5, 5, 8, fills[fresh++ % 5]);
      }
      double x = -3000, y = 0;
      int leg = 0;
      if (m.d >= 0) place(m.d, x, y, leg);
      if (leg != m.leg && (leg == 2 || leg == 4 || leg == 6)) k.note(leg + 7, 0.4);
      m.leg = leg;
      moves.push_back({&m.actor, x, y});
    }
    k.showAll(moves);
    k.travel(18);
  } while (k.more());
}

// ------------------------------------------------------------------ 47: colour waves

// Colours run over the hundred field: rings out from the middle, then diagonal waves, then a
// blinking chessboard.
void scene47(Kit& k) {
  k.palette(0, 8);
  const int colours[] = {36, 62, 58, 59, 57, 61, 60};
  auto field = [&](auto attributeOf) {
    for (int n = 1; n <= 100; ++n)
      drawCells(k.stage, n, n, 1, attributeOf((n - 1) / 10, (n - 1) % 10), 15, 8, 0);
  };
  field([](int row, int col) {
    return 1 + static_cast<int>(std::max(std::fabs(row - 4.5), std::fabs(col - 4.5)));
  });
  int step = 0;
  for (; k.elapsed() < 4.5; ++step) {
    for (int a = 1; a <= 5; ++a) k.palette(a, colours[(a - step % 7 + 7) % 7]);
    if (step % 2 == 0) k.note(step % 8, 0.4);
    k.wait(0.15);
  }
  field([](int row, int col) { return 9 + (row + col) % 6; });
  for (; k.elapsed() < 9; ++step) {
    for (int a = 9; a <= 14; ++a) k.palette(a, colours[(a + step) % 7]);
    if (step % 2 == 0) k.note(12 - step % 8, 0.4);
    k.wait(0.15);
  }
  field([](int row, int col) { return (row + col) % 2 ? 3 : 4; });
  do {
    k.palette(3, step % 2 ? 62 : 57);
    k.palette(4, step % 2 ? 57 : 62);
    k.tone(step % 2 ? 523 : 659, 0.5);
    ++step;
    k.wait(0.3);
  } while (k.more());
}

// ------------------------------------------------------------------ 53: the pencil

// A pencil draws a house, a tree and the sun line by line, then colours them in.
void scene53(Kit& k) {
  k.palette(0, 63);
  Actor pencil = k.figureActor(16, 12, 12, 8, 14);
  // The pencil's point, design (9.4, 4.8), is where it draws.
  auto at = [&](double x, double y) { k.show(pencil, x - 9.4 * 12, y - 4.8 * 12); };
  double px = 200, py = 200;
  at(px, py);
  auto drawTo = [&](double x, double y) {
    const double d = std::hypot(x - px, y - py);
    const int steps = std::max(1, static_cast<int>(d / 26));
    double lx = px, ly = py;
    for (int i = 1; i <= steps; ++i) {
      const double nx = px + (x - px) * i / steps, ny = py + (y - py) * i / steps;
      k.hide(pencil);
      k.line(lx, ly, nx, ny, 8);
      at(nx, ny);
      lx = nx;
      ly = ny;
      k.travel(8);
    }
    px = x;
    py = y;
  };
  auto moveTo = [&](double x, double y) {
    k.glide(pencil, x - 9.4 * 12, y - 4.8 * 12, 40, 2);
    px = x;
    py = y;
  };
  const std::vector<std::pair<double, double>> house = {{300, 1050}, {300, 650},  {500, 420},
                                                        {700, 650},  {700, 1050}, {300, 1050}};
  moveTo(house[0].first, house[0].second);
  for (std::size_t i = 1; i < house.size(); ++i) drawTo(house[i].first, house[i].second);
  moveTo(300, 650);
  drawTo(700, 650);
  moveTo(450, 1050);
  drawTo(450, 880);
  drawTo(550, 880);
  drawTo(550, 1050);
  moveTo(580, 720);
  drawTo(660, 720);
  drawTo(660, 800);
  drawTo(580, 800);
  drawTo(580, 720);
  // The sun: a circle of short lines.
  moveTo(1150, 250);
  for (int i = 1; i <= 16; ++i) {
    const double a = i * 3.1416 / 8;
    drawTo(1050 + 100 * std::cos(a), 250 + 124 * std::sin(a));
  }
  moveTo(-10, 1050);
  drawTo(1320, 1050);
  k.hide(pencil);
  const struct {
    double x, y;
  } fills[] = {{400, 900}, {500, 550}, {500, 960}, {620, 760}, {1050, 250}, {600, 1150}};
  const int colours[] = {12, 4, 6, 11, 14, 10};
  int i = 0;
  for (const auto& f : fills) {
    k.paint(f.x, f.y, colours[i], 8);
    k.note(2 * i++, 1.5);
    k.wait(0.15);
  }
  k.wait(0.5);
}

// ------------------------------------------------------------------ 60: arrows at a target

// An archer shoots five arrows into the target; every arrow scores, and the score counts up.
void scene60(Kit& k) {
  k.palette(0, 59);
  k.box(-10, 1000, 1320, 1260, 2);
  const double cx = 1120, cy = 620;
  k.line(cx - 60, cy, cx - 130, 1080, 6);
  k.line(cx + 60, cy, cx + 130, 1080, 6);
  const int rings[] = {15, 12, 15, 12, 14};
  for (int r = 0; r < 5; ++r) k.disc(cx, cy, 170 - 34 * r, rings[r]);
  k.figure(300, 30, 720, 30, 30, 4, 4);
  k.figure(302, 30, 720, 30, 30, 4, 4);
  // The bow in the archer's hands.
  k.s.drawCircle(250, 800, 90, 6, 4.9, 1.4);
  k.s.drawCircle(252, 800, 90, 6, 4.9, 1.4);
  k.line(250 + 90 * std::cos(4.9), 800 - 112 * std::sin(4.9), 250 + 90 * std::cos(1.4),
         800 - 112 * std::sin(1.4), 15);
  Actor arrow = k.drawnActor(320, 100, [&](double x, double y) {
    k.box(x, y + 45, x + 240, y + 55, 6);
    k.triangle(x + 230, y + 20, x + 310, y + 50, x + 230, y + 80, 8);
    k.triangle(x, y + 20, x + 40, y + 45, x, y + 45, 12);
    k.triangle(x, y + 80, x + 40, y + 55, x, y + 55, 12);
  });
  int score = 0;
  auto showScore = [&] {
    k.box(-10, 80, 560, 330, 0);
    digits(k, score, 0, 100, 16, 8, 12);
  };
  showScore();
  for (int shot = 0; shot < 5; ++shot) {
    const double hitY = cy - 20 + k.between(-110, 90);
    const double fromX = 280, fromY = 760, toX = cx - 290;
    k.show(arrow, fromX, fromY);
    k.tone(880, 0.5);
    for (int i = 1; i <= 14; ++i) {
      const double t = i / 14.0;
      k.show(arrow, fromX + (toX - fromX) * t, fromY + (hitY - 50 - fromY) * t - 160 * t * (1 - t));
      k.travel(40);
    }
    k.tone(150, 2);
    // The arrow stays in the target.
    k.hide(arrow);
    Actor stuck = arrow;
    stuck.shown = false;
    k.show(stuck, toX, hitY - 50);
    const double off = std::fabs(hitY - cy);
    const int points = off < 40 ? 50 : off < 80 ? 20 : 10;
    for (int p = 0; p < points; p += 5) {
      score += 5;
      showScore();
      k.tone(660 + 4 * p, 0.3);
    }
    k.wait(0.3);
  }
  k.note(0, 2);
  k.note(4, 2);
  k.note(7, 2);
  k.note(12, 4);
}

}  // namespace

std::vector<Scene> sumScenes() {
  return {
      {8, 0, "tellen tot tien", scene08},
      {14, 12, "een slang in het honderdveld", scene14},
      {20, 0, "een toren van vijftig blokken", scene20},
      {26, 0, "de cijfertrein", scene26},
      {33, 12, "een som valt op zijn plaats", scene33},
      {40, 13, "een knikkerbaan", scene40},
      {47, 12, "kleurgolven over het honderdveld", scene47},
      {53, 0, "een potlood tekent een huis", scene53},
      {60, 0, "pijlen op de schietschijf", scene60},
  };
}

}  // namespace tov::scenes
