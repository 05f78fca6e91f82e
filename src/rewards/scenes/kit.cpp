#include "rewards/scenes/kit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "figures/figures.h"
#include "figures/pauses.h"
#include "ui/toolkit.h"

namespace tov::scenes {

using device::kScreenHeight;
using device::kScreenWidth;

namespace {

// The shortest pause after a step of a scene: one frame of the display. A step that came
// sooner would not be seen, and a speed of 0 still lets the clock move on, so that a repeating
// scene reaches its limit.
constexpr double kLeastPause = 1.0 / 60;

// Into b, whose storage is used again: an actor takes what it covers at every step.
void grabInto(const device::Screen& s, int px, int py, int w, int h, device::PictureBuffer& b) {
  s.capturePixels(px, py, w, h, b);
}

device::PictureBuffer grab(const device::Screen& s, int px, int py, int w, int h) {
  device::PictureBuffer b;
  grabInto(s, px, py, w, h, b);
  return b;
}

// Puts a picture back at a pixel corner.
void put(device::Screen& s, int px, int py, const device::PictureBuffer& b) {
  s.placePicture(s.toLogicalX(px), s.toLogicalY(py), b);
}

}  // namespace

// Counting whole days keeps differences right over midnight: 23:59:59 to 00:00:01 is 2 seconds.
double clockMoment(const device::Device& dev) {
  const device::DateTime t = dev.now();
  return static_cast<double>(device::daysFromCivil(t.year, t.month, t.day)) * 86400.0 +
         t.secondsOfDay;
}

Kit::Kit(Stage& st, double lim, double e)
    : stage(st), dev(st.dev), s(st.screen()), limit(lim), end(e), start_(clockMoment(st.dev)) {}

double Kit::elapsed() const { return clockMoment(dev) - start_; }

void Kit::wait(double seconds) {
  // A pause ending exactly at the end is still allowed; a longer one is not shortened but ends the
  // scene at once.
  if (elapsed() + seconds > end) throw TimeUp{};
  dev.delaySeconds(seconds);
}

double Kit::travelTime(double units) const {
  // A negative speed counts as 0. At speed 2, 30 units take 2 * 1.5 = 3 animation passes, unless
  // that is under one frame.
  return std::max(kLeastPause, std::max(0, stage.pace.animationSpeed) * kAnimationPassSeconds *
                                   std::fabs(units) / 20.0);
}

void Kit::travel(double units) {
  const double seconds = travelTime(units);
  if (elapsed() + seconds > end) throw TimeUp{};
  // One pause for the whole move, the animation speed setting its length.
  dev.pause(std::max(seconds, kLeastPause));
}

void Kit::machine(int units) {
  // The nominal length is checked even when no calibration exists and the pause is just one frame.
  if (elapsed() + units * kMachinePauseUnit > end) throw TimeUp{};
  if (stage.pace.calibrationCount > 0)
    machinePause(stage, units);
  else
    dev.pause(kLeastPause);
}

void Kit::tone(double hertz, double ticks) {
  // Ticks run at 18.2 a second, so 2 ticks last about 0.11 s.
  if (elapsed() + ticks / 18.2 > end) throw TimeUp{};
  dev.playTone(hertz, ticks);
}

// Twelve equal steps double the pitch: 7 gives about 392 Hz, 12 about 523 Hz.
void Kit::note(int semitone, double ticks) { tone(261.63 * std::pow(2.0, semitone / 12.0), ticks); }

int Kit::rnd(int count) { return static_cast<int>(std::floor(dev.random() * count)); }
// The + 1 makes hi reachable: between(8, 24) draws from 17 values.
int Kit::between(int lo, int hi) { return lo + rnd(hi - lo + 1); }
double Kit::random() { return dev.random(); }

void Kit::palette(int attribute, int colour) { s.setPalette(attribute, colour); }

void Kit::box(double x1, double y1, double x2, double y2, int colour) {
  s.drawLine(x1, y1, x2, y2, colour, device::LineStyle::FilledBox);
}

void Kit::frame(double x1, double y1, double x2, double y2, int colour) {
  s.drawLine(x1, y1, x2, y2, colour, device::LineStyle::Box);
}

void Kit::line(double x1, double y1, double x2, double y2, int colour) {
  s.drawLine(x1, y1, x2, y2, colour);
}

void Kit::circle(double x, double y, double r, int colour) { s.drawCircle(x, y, r, colour); }

void Kit::disc(double x, double y, double r, int colour) {
  // Row by row rather than by a fill, so that whatever stands inside is covered too.
  const double cx = s.toPixelX(x), cy = s.toPixelY(y);
  // The radius is scaled across and then by the aspect, so the disc looks round on pixels that are
  // not square.
  const double rx = std::fabs(r * s.pixelsPerUnitX()), ry = rx * device::kDefaultAspect;
  for (int py = static_cast<int>(std::ceil(cy - ry)); py <= cy + ry; ++py) {
    // The 0.5 avoids dividing by zero for a radius of 0. With ry = 10, a row 6 below the middle
    // has d = 0.6 and a half width of 0.8 * rx.
    const double d = (py - cy) / std::max(ry, 0.5);
    const double half = rx * std::sqrt(std::max(0.0, 1 - d * d));
    s.pixelLine(static_cast<int>(std::lround(cx - half)), py,
                static_cast<int>(std::lround(cx + half)), py, colour);
  }
  s.drawCircle(x, y, r, colour);
}

void Kit::paint(double x, double y, int fill, int border) { s.paintArea(x, y, fill, border); }

void Kit::triangle(double x1, double y1, double x2, double y2, double x3, double y3, int colour) {
  struct P {
    double x, y;
  };
  P p[3] = {{static_cast<double>(s.toPixelX(x1)), static_cast<double>(s.toPixelY(y1))},
            {static_cast<double>(s.toPixelX(x2)), static_cast<double>(s.toPixelY(y2))},
            {static_cast<double>(s.toPixelX(x3)), static_cast<double>(s.toPixelY(y3))}};
  std::sort(std::begin(p), std::end(p), [](const P& a, const P& b) { return a.y < b.y; });
  auto at = [](const P& a, const P& b, double y) {
    // A level side has no slope to follow, so its first corner is used and nothing is divided by
    // zero.
    return b.y == a.y ? a.x : a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
  };
  for (int y = static_cast<int>(p[0].y); y <= static_cast<int>(p[2].y); ++y) {
    const double xa = at(p[0], p[2], y);
    // The long side p[0]-p[2] bounds every row; the other bound changes side at the middle corner.
    // With corners on rows 10, 20 and 40, rows 10 to 19 use p[0]-p[1] and the rest p[1]-p[2].
    const double xb = y < p[1].y ? at(p[0], p[1], y) : at(p[1], p[2], y);
    s.pixelLine(static_cast<int>(std::lround(std::min(xa, xb))), y,
                static_cast<int>(std::lround(std::max(xa, xb))), y, colour);
  }
}

void Kit::text(int row, int column, std::string_view t, int colour) {
  s.setColor(colour);
  textAt(s, row, column, t);
  // Later drawing starts from colour 15, not from the colour in force before the text.
  s.setColor(15);
}

void Kit::figure(int number, double x, double y, int sx, int sy, int colour, int fill, int mirror) {
  const int gx = static_cast<int>(std::lround(x)) - 10 * sx,
            gy = static_cast<int>(std::lround(y)) - 100;
  if (mirror == 1) {
    drawFigures(stage, 1, 1, colour, fill, number, sx, sy, gx, gy, 1, 0, -1, 1);
  } else {
    // Turned by 0 and mirrored: the same place, left to right about the middle.
    drawFigures(stage, 1, 1, colour, fill, number, sx, sy, gx + 5 * sx, gy + 5 * sy, 1, 0, 0, -1);
  }
}

void Kit::figureAround(int number, double x, double y, int scale, int colour, int fill, int angle,
                       int mirror) {
  drawFigures(stage, 1, 1, colour, fill, number, scale, scale,
              static_cast<int>(std::lround(x)) - 10 * scale, static_cast<int>(std::lround(y)) - 100,
              1, 0, angle, mirror);
}

Actor Kit::figureActor(int number, int sx, int sy, int colour, int fill, int mirror) {
  // Half a design unit round the grid, for the parts that reach just outside it.
  Actor a = drawnActor(11.5 * sx, 11.5 * sy, [&](double x, double y) {
    figure(number, x + 0.5 * sx, y + 0.5 * sy, sx, sy, colour, fill, mirror);
  });
  // show() subtracts this margin, so the design point (0, 0) lands on the requested place. At sx =
  // 14 the look is 161 units wide with a margin of 7.
  a.ox = 0.5 * sx;
  a.oy = 0.5 * sy;
  return a;
}

Actor Kit::drawnActor(double width, double height,
                      const std::function<void(double, double)>& draw) {
  // Drawn in the top-left corner on attribute 0 and taken from there; the whole page gets back
  // what stood there, whatever the drawing reached, so an actor can be made at any moment.
  const double x1 = 0, y1 = 30, x2 = x1 + width, y2 = y1 + height;
  const int px1 = s.toPixelX(x1), py1 = s.toPixelY(y1);
  const int w = s.toPixelX(x2) - px1 + 1, h = s.toPixelY(y2) - py1 + 1;
  s.holdPage();
  const int keep = s.foreground();
  box(x1, y1, x2, y2, 0);
  draw(x1, y1);
  Actor a;
  a.look = grab(s, px1, py1, w, h);
  s.dropPage();
  s.setColor(keep);
  return a;
}

// Accepts the corners in either order. The source stays on the page, so a scene that wants to move
// it must clear the rectangle itself.
Actor Kit::pictureActor(double x1, double y1, double x2, double y2) {
  const int px1 = std::min(s.toPixelX(x1), s.toPixelX(x2));
  const int py1 = std::min(s.toPixelY(y1), s.toPixelY(y2));
  const int px2 = std::max(s.toPixelX(x1), s.toPixelX(x2));
  const int py2 = std::max(s.toPixelY(y1), s.toPixelY(y2));
  Actor a;
  a.look = grab(s, px1, py1, px2 - px1 + 1, py2 - py1 + 1);
  return a;
}

void Kit::show(Actor& a, double x, double y, int through) {
  if (a.shown) put(s, a.under.takenX, a.under.takenY, a.under);
  a.x = x;
  a.y = y;
  a.px = s.toPixelX(x - a.ox);
  a.py = s.toPixelY(y - a.oy);
  if (a.spans.rows.size() != static_cast<std::size_t>(a.look.height)) {
    a.spans = device::keyedSpans(a.look, 0);
    // Only the box the look's pixels reach changes on the page: the rest of the look, its
    // surround, is neither taken nor put back.
    int x1 = a.look.width, x2 = 0, y1 = a.look.height, y2 = 0;
    for (int r = 0; r < a.look.height; ++r) {
      const auto [first, last] = a.spans.rows[static_cast<std::size_t>(r)];
      if (first >= last) continue;
      x1 = std::min(x1, first);
      x2 = std::max(x2, last);
      y1 = std::min(y1, r);
      y2 = std::max(y2, r + 1);
    }
    a.reachX = x1;
    a.reachY = y1;
    a.reachWidth = std::max(0, x2 - x1);
    a.reachHeight = std::max(0, y2 - y1);
  }
  grabInto(s, a.px + a.reachX, a.py + a.reachY, a.reachWidth, a.reachHeight, a.under);
  s.placeKeyed(a.px, a.py, a.look, a.spans, through);
  a.shown = true;
}

void Kit::showAll(std::initializer_list<Move> moves) { showAll(std::vector<Move>(moves)); }

void Kit::showAll(const std::vector<Move>& moves) {
  // If B was shown over A, B's background holds part of A, so B must go first. This relies on the
  // list keeping the order of the previous showing.
  for (auto it = moves.rbegin(); it != moves.rend(); ++it) hide(*it->actor);
  for (const Move& m : moves) show(*m.actor, m.x, m.y);
}

void Kit::hide(Actor& a) {
  if (a.shown) put(s, a.under.takenX, a.under.takenY, a.under);
  a.shown = false;
}

// Starts from the actor's last place, so show it first; pace must not be 0.
void Kit::glide(Actor& a, double x1, double y1, double step, double pace) {
  const double x0 = a.x, y0 = a.y;
  const double distance = std::hypot(x1 - x0, y1 - y0);
  // A distance of 100 with step 40 gives 3 steps of 33.3 units. No distance still gives one step,
  // and steps under 1 unit count as 1.
  const int steps = std::max(1, static_cast<int>(std::ceil(distance / std::max(1.0, step))));
  for (int i = 1; i <= steps; ++i) {
    show(a, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    travel(distance / steps / pace);
  }
}

}  // namespace tov::scenes
