// Scenes of animals: an aquarium (6), a fish chase (12), a mouse playing peekaboo (18), a
// juggling monkey (24), monkeys filling the hundred field (30), a teddy bear on a drum (38),
// jumping fish (44), a mice parade (51) and a monkey on a swing (58).
#include <algorithm>
#include <cmath>
#include <vector>

#include "figures/figures.h"
#include "rewards/scenes/scenes.h"
#include "ui/toolkit.h"

namespace tov::scenes {

namespace {

constexpr double kPi = 3.14159265358979;

// A swaying plant from the bottom up.
void seaweed(Kit& k, double x, double bottom, double height, int colour) {
  for (double y = bottom; y > bottom - height; y -= 20) {
    const double x1 = x + 18 * std::sin(y / 60), x2 = x + 18 * std::sin((y - 20) / 60);
    k.line(x1, y, x2, y - 20, colour);
    k.line(x1 + 3, y, x2 + 3, y - 20, colour);
  }
}

// ------------------------------------------------------------------ 6: the aquarium

// Fish swim both ways at different depths and speeds; bubbles rise from the sand.
void scene06(Kit& k) {
  k.palette(0, 1);
  k.box(-10, 1120, 1320, 1260, 6);
  for (double x : {80.0, 420.0, 760.0, 1180.0})
    seaweed(k, x, 1120, 300 + (static_cast<int>(x) % 3) * 80, 2);
  for (double x : {250.0, 900.0}) k.disc(x, 1120, 45, 7);
  struct Fish {
    Actor actor;
    double x, y, speed, phase;
  };
  std::vector<Fish> fish;
  fish.push_back({k.figureActor(29, 16, 16, 8, 14), -100, 280, 9, 0});
  fish.push_back({k.figureActor(32, 22, 22, 8, 12), 1100, 520, -7, 1});
  fish.push_back({k.figureActor(29, 11, 11, 8, 10), 400, 820, 12, 2});
  fish.push_back({k.figureActor(32, 13, 13, 8, 13), 600, 140, -10, 3});
  struct Bubble {
    double x, y, r;
  };
  std::vector<Bubble> bubbles;
  int frame = 0;
  do {
    for (auto it = fish.rbegin(); it != fish.rend(); ++it) k.hide(it->actor);
    for (Bubble& b : bubbles) {
      k.circle(b.x, b.y, b.r, 0);
      b.y -= 18;
      b.x += 4 * std::sin(b.y / 40);
    }
    std::erase_if(bubbles, [](const Bubble& b) { return b.y < 40; });
    if (frame % 4 == 0) bubbles.push_back({250.0 + (frame % 8 ? 0 : 650), 1060, 8.0 + k.rnd(10)});
    for (const Bubble& b : bubbles) k.circle(b.x, b.y, b.r, 15);
    for (Fish& f : fish) {
      f.x += f.speed;
      if (f.x > 1340) f.x = -200;
      if (f.x < -200) f.x = 1340;
      k.show(f.actor, f.x, f.y + 25 * std::sin(0.12 * frame + f.phase));
    }
    ++frame;
    k.travel(12);
  } while (k.more());
}

// ------------------------------------------------------------------ 12: the chase

// A big fish chases a little one; the little one comes back with its friends and chases the big
// one; then they all swim off together, friends.
void scene12(Kit& k) {
  k.palette(0, 3);
  k.box(-10, 1140, 1320, 1260, 14);
  for (double x : {150.0, 640.0, 1100.0}) seaweed(k, x, 1140, 260, 2);
  Actor small = k.figureActor(29, 11, 11, 8, 14);
  Actor big = k.figureActor(29, 20, 20, 8, 12);
  // Left to right: the little fish in front.
  for (double x = 150; x < 1700; x += 24) {
    k.showAll({{&small, x, 560 + 40 * std::sin(x / 90)}, {&big, x - 420, 480}});
    if (static_cast<int>(x) % 360 < 24) k.tone(196, 1);
    k.travel(16);
  }
  k.hide(small);
  k.hide(big);
  // Right to left: the big fish flees from four little ones.
  Actor bigBack = k.figureActor(32, 20, 20, 8, 12);
  const int fills[] = {14, 10, 13, 11};
  std::vector<Actor> friends;
  for (int fill : fills) friends.push_back(k.figureActor(32, 11, 11, 8, fill));
  for (double x = 1340; x > -580; x -= 24) {
    std::vector<Kit::Move> moves = {{&bigBack, x, 420}};
    for (int i = 0; i < 4; ++i)
      moves.push_back(
          {&friends[i], x + 330 + 90 * (i % 2), 380 + 110 * i + 20 * std::sin(x / 70 + i)});
    k.showAll(moves);
    if (static_cast<int>(x + 2000) % 400 < 24) {
      k.note(7, 1);
      k.note(12, 1);
    }
    k.travel(16);
  }
  k.hide(bigBack);
  for (Actor& f : friends) k.hide(f);
  // Together, slowly, a heart above them.
  Actor heart = k.figureActor(17, 10, 10, 15, 12);
  std::vector<Actor> pals;
  for (int fill : fills) pals.push_back(k.figureActor(29, 11, 11, 8, fill));
  for (double x = -300; x < 560; x += 14) {
    std::vector<Kit::Move> moves = {{&big, x, 520}, {&heart, x + 70, 360}};
    for (int i = 0; i < 4; ++i) moves.push_back({&pals[i], x + 230 + 40 * (i % 2), 470.0 + 80 * i});
    k.showAll(moves);
    k.travel(14);
  }
  k.note(0, 2);
  k.note(4, 2);
  k.note(7, 4);
}

// ------------------------------------------------------------------ 18: peekaboo

// A mouse pops up behind one of three mounds, looks left and right, squeaks and hides again.
void scene18(Kit& k) {
  k.palette(0, 59);
  k.box(-10, 900, 1320, 1260, 2);
  for (int i = 0; i < 40; ++i) {
    const double x = k.between(0, 1300), y = k.between(930, 1240);
    k.line(x, y, x + 8, y - 30, 10);
  }
  const double mounds[] = {40, 480, 920};
  for (double m : mounds) k.figure(18, m, 600, 40, 40, 8, 8);
  Actor left = k.figureActor(19, 22, 22, 8, 7);
  Actor right = k.figureActor(20, 22, 22, 8, 7);
  int last = -1;
  do {
    int m = k.rnd(3);
    if (m == last) m = (m + 1) % 3;
    last = m;
    Actor* face = k.rnd(2) ? &left : &right;
    const double x = mounds[m] + 61, top = 528, below = 660;
    // Up from behind the mound: the mouse shows only where the sky is.
    for (double y = below; y >= top; y -= 12) {
      k.show(*face, x, y, 0);
      k.travel(12);
    }
    for (int look = 0; look < 3; ++look) {
      Actor* next = look % 2 ? &right : &left;
      if (next != face) {
        k.hide(*face);
        face = next;
      }
      k.show(*face, x, top, 0);
      k.tone(1400 + 200 * look, 1);
      k.wait(0.35);
    }
    for (double y = top; y <= below; y += 12) {
      k.show(*face, x, y, 0);
      k.travel(12);
    }
    k.hide(*face);
    k.wait(0.3);
  } while (k.more());
}

// ------------------------------------------------------------------ 24: the juggler

// The monkey juggles three balls from hand to hand in a spotlight; it looks about now and then.
void scene24(Kit& k) {
  k.palette(0, 1);
  k.palette(7, 56);
  k.line(610, 20, 690, 20, 7);
  k.line(690, 20, 1050, 1060, 7);
  k.line(1050, 1060, 250, 1060, 7);
  k.line(250, 1060, 610, 20, 7);
  k.paint(650, 600, 7, 7);
  k.box(-10, 1060, 1320, 1260, 6);
  device::PictureBuffer behind;
  k.s.capturePicture(470, 750, 830, 1059, behind);
  auto monkey = [&] {
    k.s.placePicture(470, 750, behind);
    k.figure(27, 492, 760, 35, 35, 8, 6);
  };
  monkey();
  const double hands[2] = {400, 840}, handY = 980;
  k.disc(hands[0] + 35, handY + 35, 40, 6);
  k.disc(hands[1] + 35, handY + 35, 40, 6);
  Actor balls[3] = {k.figureActor(6, 8, 8, 8, 12), k.figureActor(6, 8, 8, 8, 14),
                    k.figureActor(6, 8, 8, 8, 10)};
  double s = 0;
  int frame = 0;
  do {
    std::vector<Kit::Move> moves;
    for (int i = 0; i < 3; ++i) {
      const double u = std::fmod(s + i / 3.0, 1.0);
      // First half: left hand to right hand high; second half: back low.
      const bool high = u < 0.5;
      const double t = high ? u * 2 : (u - 0.5) * 2;
      const double from = high ? hands[0] : hands[1], to = high ? hands[1] : hands[0];
      const double peak = high ? 760 : 420;
      moves.push_back({&balls[i], from + (to - from) * t, handY - 4 * peak * t * (1 - t)});
    }
    k.showAll(moves);
    const double before = std::fmod(s, 1.0 / 6);
    s += 0.011;
    if (std::fmod(s, 1.0 / 6) < before) k.tone(frame % 2 ? 523 : 392, 1);
    if (++frame % 55 == 0) {
      for (int i = 2; i >= 0; --i) k.hide(balls[i]);
      monkey();
    }
    k.travel(16);
  } while (k.more());
}

// ------------------------------------------------------------------ 30: monkeys in the field

// Monkey after monkey pops into the hundred field, each with its own note; then the field
// flashes.
void scene30(Kit& k) {
  k.palette(0, 1);
  drawCells(k.stage, 1, 100, 1, 7, 15, 8, 0);
  std::vector<int> free(100);
  for (int i = 0; i < 100; ++i) free[i] = i + 1;
  for (int m = 0; m < 60; ++m) {
    const int pick = k.rnd(static_cast<int>(free.size()));
    const int n = free[pick];
    free.erase(free.begin() + pick);
    drawFigures(k.stage, n, n, 9 + k.rnd(6), 0, 26, 10, 10, 50, 0, 10, 0, -1, 1);
    k.tone(220 + 9 * n, 1);
    k.wait(0.1);
  }
  for (int pass = 0; pass < 14; ++pass) {
    for (int a = 9; a <= 14; ++a) k.palette(a, 57 + (a + pass) % 7);
    k.wait(0.15);
  }
}

// ------------------------------------------------------------------ 38: teddy on the drum

// The teddy bear bounces on a drum, higher and lower; every landing booms, and the highest
// jumps reach the stars.
void scene38(Kit& k) {
  k.palette(0, 59);
  k.box(-10, 1060, 1320, 1260, 6);
  k.figure(33, 460, 740, 38, 38, 8, 13);
  Actor teddy = k.figureActor(55, 24, 24, 8, 6);
  const double x = 530, rest = 590;
  const double heights[] = {250, 380, 180, 450, 300, 520, 220};
  int hop = 0;
  k.show(teddy, x, rest);
  do {
    const double h = heights[hop % 7];
    const int steps = static_cast<int>(h / 22) + 6;
    // A hop starts only when it can land before the scene ends.
    if (hop > 0 && !k.fits(2 * steps * k.travelTime(20) + 0.3)) break;
    ++hop;
    for (int i = 1; i <= 2 * steps; ++i) {
      const double t = i / (2.0 * steps);
      k.show(teddy, x + 30 * std::sin(hop), rest - 4 * h * t * (1 - t));
      k.travel(20);
    }
    k.tone(98, 2);
    k.palette(13, 62);
    k.wait(0.08);
    k.palette(13, 61);
    if (h > 400) {
      k.hide(teddy);
      for (int i = 0; i < 3; ++i) k.figure(11, 200 + 380 * i, 150 + 40 * (i % 2), 8, 8, 8, 14);
      k.show(teddy, teddy.x, teddy.y);
      k.note(12, 2);
    }
  } while (k.more());
}

// ------------------------------------------------------------------ 44: jumping fish

// Fish leap out of the sea in arcs and splash back in, one here and one there, by a sailing
// boat under the sun.
void scene44(Kit& k) {
  k.palette(0, 11);
  k.palette(1, 1);
  k.box(-10, 760, 1320, 1260, 1);
  for (int row = 0; row < 8; ++row)
    for (int x = -10 + (row % 2) * 70; x < 1320; x += 140)
      k.s.drawCircle(x + 35, 810 + 58 * row, 35, 9, 0.4, 2.7, 0.4);
  k.disc(1150, 180, 70, 14);
  k.figure(64, 150, 60, 25, 25, 15, 15);
  k.figure(24, 30, 560, 25, 25, 8, 15);
  Actor right = k.figureActor(29, 16, 16, 8, 14);
  Actor left = k.figureActor(32, 16, 16, 8, 10);
  auto splash = [&](double x, int colour) {
    for (int d = -2; d <= 2; ++d)
      k.line(x + 15 * d, 750, x + 30 * d, 700 - 10 * (2 - std::abs(d)), colour);
  };
  constexpr int kSteps = 22;
  bool toRight = true;
  do {
    if (!k.fits((kSteps + 1) * k.travelTime(24) + 0.4)) break;
    Actor& fish = toRight ? right : left;
    const double width = k.between(300, 450);
    const double from = toRight ? k.between(330, 600) : k.between(700, 1000);
    const double to = toRight ? from + width : from - width;
    const double top = k.between(250, 420);
    for (int i = 0; i <= kSteps; ++i) {
      const double t = static_cast<double>(i) / kSteps;
      // The fish shows only against the sky: it comes out of the water and dives back in.
      k.show(fish, from + (to - from) * t, 800 - 4 * (800 - top) * t * (1 - t), 0);
      if (i == 3) splash(from + 80, 15);
      k.travel(24);
    }
    splash(from + 80, 0);
    k.hide(fish);
    splash(to + 80, 15);
    k.tone(330, 1);
    k.tone(247, 1);
    k.wait(0.25);
    splash(to + 80, 0);
    toRight = !toRight;
  } while (k.more());
}

// ------------------------------------------------------------------ 51: the mice parade

// Five mice march across to a tune, the first one carrying a flag, and back again past the
// toadstools.
void scene51(Kit& k) {
  k.palette(0, 59);
  k.box(-10, 900, 1320, 1260, 2);
  k.box(-10, 960, 1320, 990, 6);
  k.disc(150, 170, 60, 14);
  for (int i = 0; i < 5; ++i) k.figure(14, 120 + 260 * i, 720 + 30 * (i % 2), 16, 16, 4, 12);
  const int fills[] = {7, 13, 14, 9, 12};
  const int tune[] = {0, 4, 7, 4, 0, 4, 7, 12, 7, 4, 0, 4};
  constexpr double kGap = 150, kMouse = 14;
  int beat = 0;
  for (int way = 0; way < 2; ++way) {
    const int figure = way == 0 ? 20 : 19;
    std::vector<Actor> mice;
    for (int fill : fills) mice.push_back(k.figureActor(figure, kMouse, kMouse, 8, fill));
    Actor flag = k.figureActor(13, 10, 10, 8, 0, way == 0 ? 1 : -1);
    const double dir = way == 0 ? 1 : -1;
    const double start = way == 0 ? 250 : 1330;
    const double distance = way == 0 ? 1330 - start + 5 * kGap : 1330 + 5 * kGap;
    for (double walked = 0; walked <= distance; walked += 20) {
      const double front = start + dir * walked;
      std::vector<Kit::Move> moves;
      for (int i = 0; i < 5; ++i) {
        const double step = (static_cast<int>(walked / 40) + i) % 2 ? 8 : 0;
        moves.push_back({&mice[i], front - dir * kGap * i, 850 - step});
      }
      moves.push_back({&flag, front + (way == 0 ? 20 : 40), 850 + 48 - 94});
      k.showAll(moves);
      if (static_cast<int>(walked) % 60 == 0) k.note(tune[beat++ % 12], 0.5);
      k.travel(15);
    }
    for (Actor& m : mice) k.hide(m);
    k.hide(flag);
  }
}

// ------------------------------------------------------------------ 58: the swing

// The monkey swings high between two posts; whee at every turn.
void scene58(Kit& k) {
  k.palette(0, 59);
  k.box(-10, 1080, 1320, 1260, 2);
  k.box(300, 180, 1000, 215, 6);
  k.line(320, 215, 200, 1080, 6);
  k.line(330, 215, 210, 1080, 6);
  k.line(980, 215, 1100, 1080, 6);
  k.line(970, 215, 1090, 1080, 6);
  device::PictureBuffer behind;
  k.s.capturePicture(-10, 216, 1320, 1075, behind);
  // Without text behind the swing, only what the last frame drew needs putting back.
  const bool bare = std::all_of(behind.cells.begin(), behind.cells.end(),
                                [](std::uint8_t c) { return c == 0; });
  Actor monkey = k.figureActor(27, 21, 21, 8, 6);
  const double length = 600;
  double t = 0, lastSwing = 0;
  bool drawn = false;
  int drawnX1 = 0, drawnY1 = 0, drawnX2 = 0, drawnY2 = 0;  // pixels, with a margin
  do {
    const double angle = 0.65 * std::sin(t);
    const double sx = 650 + length * std::sin(angle), sy = 215 + 1.24 * length * std::cos(angle);
    if (bare && drawn)
      k.s.restorePart(behind, drawnX1, drawnY1, drawnX2, drawnY2);
    else
      k.s.placePicture(-10, 216, behind);
    monkey.shown = false;  // its place is clean again
    k.line(600, 215, sx - 80, sy, 8);
    k.line(700, 215, sx + 80, sy, 8);
    k.box(sx - 110, sy, sx + 110, sy + 18, 4);
    k.show(monkey, sx - 95, sy - 175);
    const int xs[] = {k.s.toPixelX(600), k.s.toPixelX(700), k.s.toPixelX(sx - 110),
                      k.s.toPixelX(sx + 110), monkey.px, monkey.px + monkey.look.width - 1};
    const int ys[] = {k.s.toPixelY(215), k.s.toPixelY(sy), k.s.toPixelY(sy + 18), monkey.py,
                      monkey.py + monkey.look.height - 1};
    drawnX1 = *std::min_element(std::begin(xs), std::end(xs)) - 2;
    drawnX2 = *std::max_element(std::begin(xs), std::end(xs)) + 2;
    drawnY1 = *std::min_element(std::begin(ys), std::end(ys)) - 2;
    drawnY2 = *std::max_element(std::begin(ys), std::end(ys)) + 2;
    drawn = true;
    const double swing = std::cos(t);
    if ((swing > 0) != (lastSwing > 0)) k.tone(440 + 300 * (swing < 0), 2);
    lastSwing = swing;
    t += 0.1;
    k.travel(18);
  } while (k.more());
}

}  // namespace

std::vector<Scene> animalScenes() {
  return {
      {6, 13, "vissen in het aquarium", scene06},
      {12, 0, "een grote vis en kleine visjes", scene12},
      {18, 12, "een muis speelt kiekeboe", scene18},
      {24, 13, "de aap jongleert", scene24},
      {30, 0, "apen in het honderdveld", scene30},
      {38, 13, "de beer springt op de trommel", scene38},
      {44, 13, "springende vissen", scene44},
      {51, 0, "een optocht van muizen", scene51},
      {58, 13, "de aap op de schommel", scene58},
  };
}

}  // namespace tov::scenes
