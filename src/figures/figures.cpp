/*
 * Draws numbered copies of small shape programs on a grid, and moves and repeats finished pictures
 * on the screen. drawFigures looks a program up and hands it to drawFigureProgram, which gives
 * each copy a place from gridPlace and a FigureTransform, then lets runProgram interpret the
 * numbers. The row, movement and block functions work on captured pictures: stage.pictures[1]
 * holds a figure or block, stage.pictures[2] a background or a copy to stamp. These slots are
 * shared, so a call may overwrite what an earlier one left there, and moveAlongPath relies on the
 * one it shows being filled beforehand.
 */
#include "figures/figures.h"

#include <cmath>
#include <cstdlib>
#include <span>

#include "figures/pauses.h"
#include "text/text.h"
#include "ui/toolkit.h"
#include "figures/figure_table.h"

namespace tov {

namespace {

// A real becomes an integer by rounding to the nearest, a half going to the even neighbour.
int toInt(double v) { return static_cast<int>(std::nearbyint(v)); }

// lower + floor(random x count)
int randomBelow(Stage& stage, int count) {
  return static_cast<int>(std::floor(stage.dev.random() * count));
}

constexpr double kRadiansPerDegree = 0.0174;

// The copy's text position: row ((Y0 - 100) \ 50) + 3, column 0.06 X0 + 2.
void moveToCopyText(Stage& stage, GridPlace place, int colour) {
  // The place (150, 100) gives row 3 and column 11. The colour set here stays in force until
  // drawFigureProgram puts 15 back.
  auto& screen = stage.screen();
  screen.setColor(colour);
  screen.moveCursor((place.y - 100) / 50 + 3, toInt(0.06 * place.x + 2));
}

void drawEyes(Stage& stage, const FigureTransform& t) {
  auto& screen = stage.screen();
  // Eye points are only scaled and moved, so the monkey keeps its look when mirrored.
  auto ex = [&](double px) { return toInt(t.sx * px + t.place.x); };
  auto ey = [&](double py) { return toInt(t.sy * py + t.place.y); };
  // g and h are each -0.83, 0 or 0.83 design units and are drawn once for both eyes, so the pupils
  // look the same way.
  const double g = (randomBelow(stage, 3) - 1) / 1.2;
  const double h = (randomBelow(stage, 3) - 1) / 1.2;
  for (double x : {3.0, 6.0}) {
    screen.drawCircle(ex(x), ey(2), 1.5 * t.sx, 8);
    screen.paintArea(ex(x), ey(2), 15, 8);
    // Decided for each eye, one chance in nine: a line across it replaces the pupil, so the two
    // eyes may differ.
    if (randomBelow(stage, 9) == 0) {
      screen.drawLine(ex(x - 1.2), ey(2.5), ex(x + 1.3), ey(2.5), 8);
    } else {
      screen.drawCircle(ex(x + g), ey(2 + h), 0.5 * t.sx, 8);
      screen.paintArea(ex(x + g), ey(2 + h), 8, 8);
    }
  }
}

// The pupils go through the copy's own transform, so that they sit on the bar or the glasses of
// their figure whether it is turned or not.
void drawPupils(Stage& stage, const FigureTransform& t) {
  auto& screen = stage.screen();
  const double g = (randomBelow(stage, 3) - 1) / 4.0;
  const double h = (randomBelow(stage, 3) - 1) / 6.0;
  for (int k = 1; k <= 2; ++k) {
    const double px = 2.9 + k + g, py = 1.3 + h;
    const int x = toInt(t.x(px, py)), y = toInt(t.y(px, py));
    screen.drawCircle(x, y, 0.14 * t.sx, 8);
    screen.paintArea(x, y, 0, 8);
  }
}

// Runs one shape program for one copy.
void runProgram(Stage& stage, std::span<const double> program, const FigureTransform& t, int n,
                int colour, int fill) {
  auto& screen = stage.screen();
  std::size_t i = 0;
  // Guards the operands: a program cut short ends the run instead of being read past its end.
  auto has = [&](std::size_t count) { return i + count <= program.size(); };
  auto attribute = [&](double v) { return toInt(v) == 99 ? colour : toInt(v); };
  auto px = [&](double x, double y) { return toInt(t.x(x, y)); };
  auto py = [&](double x, double y) { return toInt(t.y(x, y)); };
  while (i < program.size()) {
    const int code = toInt(program[i++]);
    switch (code) {
      case 1:
      case 2:
      case 3: {
        if (!has(5)) return;
        const double* o = &program[i];
        i += 5;
        // Only two opposite corners are transformed, so a box in a turned copy stays upright
        // between the moved corners.
        const auto style = code == 1   ? device::LineStyle::Box
                           : code == 2 ? device::LineStyle::FilledBox
                                       : device::LineStyle::Plain;
        screen.drawLine(px(o[0], o[1]), py(o[0], o[1]), px(o[2], o[3]), py(o[2], o[3]),
                        attribute(o[4]), style);
        break;
      }
      case 4: {
        if (!has(7)) return;
        const double* o = &program[i];
        i += 7;
        screen.drawCircle(px(o[0], o[1]), py(o[0], o[1]), o[2] * t.sx, attribute(o[3]), o[4],
                          o[5], o[6]);
        break;
      }
      case 5: {
        if (!has(4)) return;
        const double* o = &program[i];
        i += 4;
        const int f = toInt(o[2]) == 99 ? fill : toInt(o[2]);
        screen.paintArea(px(o[0], o[1]), py(o[0], o[1]), f, attribute(o[3]));
        break;
      }
      case 6:
        moveToCopyText(stage, t.place, colour);
        screen.printFormatted("###", {static_cast<double>(n)});
        break;
      case 7:
        moveToCopyText(stage, t.place, colour);
        screen.printText("  ? ");
        break;
      case 66:
        drawEyes(stage, t);
        return;
      case 67:
        drawPupils(stage, t);
        return;
      case 99:
        return;
      default:
        break;  // an unknown code has no operands
    }
  }
}

}  // namespace

// Copies count from 1, row by row, the first one cell to the right of x0. With sx = sy = 10, x0 =
// 50, y0 = 0, ten a row and no gap, copy 12 lands at (250, 200).
GridPlace gridPlace(int n, int sx, int sy, int x0, int y0, int perRow, int rowGap) {
  if (perRow == 0) perRow = 1;  // no grid has zero columns; keeps the division defined
  return {x0 + 10 * sx * (((n - 1) % perRow) + 1),
          y0 + 100 + (10 * sy + rowGap) * ((n - 1) / perRow)};
}

// An angle of -1 means upright, with place at the grid's top-left corner. Any other angle, 0
// included, centres the grid's point (5, 5) on place: with sx = 10, mirror 1 and place.x = 150, px
// = 0 falls at 150 upright but at 100 for angle 0.
FigureTransform::FigureTransform(GridPlace p, int scaleX, int scaleY, int angle, int m)
    : place(p),
      sx(scaleX),
      sy(scaleY),
      c(std::cos(kRadiansPerDegree * angle)),
      s(std::sin(kRadiansPerDegree * angle)),
      mirror(m),
      turned(angle != -1) {}

double FigureTransform::x(double px, double py) const {
  // mirror multiplies the place as well, so an upright copy with mirror -1 needs a negative
  // place.x to come out at a positive x: -350 with px = 2 and sx = 10 gives 330.
  return turned ? turnedX(px, py) : (sx * px + place.x) * mirror;
}

double FigureTransform::y(double px, double py) const {
  return turned ? turnedY(px, py) : sy * py + place.y;
}

double FigureTransform::turnedX(double px, double py) const {
  const double u = px - 5, v = py - 5;
  return place.x + c * mirror * u * sx - s * v * sy;
}

double FigureTransform::turnedY(double px, double py) const {
  const double u = px - 5, v = py - 5;
  return place.y + c * v * sy + s * u * sx;
}

void drawFigures(Stage& stage, int first, int last, int colour, int fill, int figure, int sx,
                 int sy, int x0, int y0, int perRow, int rowGap, int angle, int mirror) {
  drawFigureProgram(stage, figureProgram(figure), first, last, colour, fill, sx, sy, x0, y0, perRow,
                    rowGap, angle, mirror);
}

void drawFigureProgram(Stage& stage, std::span<const double> program, int first, int last,
                       int colour, int fill, int sx, int sy, int x0, int y0, int perRow,
                       int rowGap, int angle, int mirror) {
  const int step = first <= last ? 1 : -1;
  for (int n = first;; n += step) {
    const FigureTransform t(gridPlace(n, sx, sy, x0, y0, perRow, rowGap), sx, sy, angle, mirror);
    runProgram(stage, program, t, n, colour, fill);
    if (n == last) break;
  }
  stage.screen().setColor(15);
}

void drawFigureRow(Stage& stage, int figure, int first, int last, int step, int perRow, int sx,
                   int sy, int x0, int y0, int rowGap, int fill, int colour) {
  if (last < first) step = -step;
  if (step == 0) return;  // a loop that would never end
  // Only the first copy is drawn from its program; the rest are pasted from its capture, so a
  // random look in it repeats. What lies outside 9 x 8 design units is not carried along.
  drawFigures(stage, first, first, colour, fill, figure, sx, sy, x0, y0, perRow, rowGap, -1, 1);
  auto& screen = stage.screen();
  auto& copy = stage.pictures[2];
  bool captured = false;
  for (int n = first; step > 0 ? n <= last : n >= last; n += step) {
    const GridPlace p = gridPlace(n, sx, sy, x0, y0, perRow, rowGap);
    if (!captured) {
      screen.capturePicture(p.x, p.y, p.x + 9 * sx, p.y + 8 * sy, copy);
      captured = true;
    } else {
      screen.placePicture(p.x, p.y, copy);
    }
  }
}

void moveFigure(Stage& stage, int fromCell, int toCell, int sx, int sy, int toX0, int toY0,
                int fromX0, int fromY0, int toPerRow, int fromPerRow, int fromRowGap,
                int toRowGap) {
  auto& screen = stage.screen();
  const GridPlace from = gridPlace(fromCell, sx, sy, fromX0, fromY0, fromPerRow, fromRowGap);
  const GridPlace to = gridPlace(toCell, sx, sy, toX0, toY0, toPerRow, toRowGap);
  const int w = static_cast<int>(std::floor(9.1 * sx)), h = static_cast<int>(std::floor(9.0 * sy));
  auto& figure = stage.pictures[1];
  auto& background = stage.pictures[2];
  screen.capturePicture(from.x, from.y, from.x + w, from.y + h, figure);
  // The old spot is erased before its background is captured, otherwise the first restore in the
  // loop would bring the figure back.
  screen.drawLine(from.x, from.y, from.x + w, from.y + h, stage.eraseColour,
                  device::LineStyle::FilledBox);
  // The background is taken in the figure's own size in pixels: the same rectangle in window
  // units may round to a pixel less elsewhere, and the row or column missed would stay behind
  // as a trail.
  auto captureBackground = [&](int x, int y) {
    const int px = screen.toPixelX(x), py = screen.toPixelY(y);
    screen.capturePicture(x, y, screen.toLogicalX(px + figure.width - 1),
                          screen.toLogicalY(py + figure.height - 1), background);
  };
  captureBackground(from.x, from.y);
  // Each axis moves 50 at a time and lands exactly on the target once nearer than that: 100 to 230
  // goes 150, 200, 230.
  auto towards = [](int v, int target) {
    if (std::abs(target - v) < 50) return target;
    return v + (target > v ? 50 : -50);
  };
  int x = from.x, y = from.y;
  // Runs at least once: the figure has been erased and has to reappear even when both places are
  // the same.
  do {
    const int nx = towards(x, to.x), ny = towards(y, to.y);
    // The old background goes back before the new one is taken: the two rectangles can overlap,
    // and the capture would otherwise contain the figure.
    screen.placePicture(x, y, background);
    captureBackground(nx, ny);
    screen.placePicture(nx, ny, figure);
    animationPause(stage);
    x = nx;
    y = ny;
  } while (x != to.x || y != to.y);
}

void moveAlongPath(Stage& stage, int pathType, int mode, double t0, double t1, double dt,
                   double rx, double ry, double cx, double cy, int pauseUnits) {
  // Types 3 and 4 keep dt as given: running from a higher t0 to a lower t1 they need a negative
  // dt, or the span is negative and nothing is drawn.
  if (t0 > t1 && pathType != 3 && pathType != 4) dt = -dt;
  if (dt == 0) return;
  auto& screen = stage.screen();
  // The steps are counted rather than summed, so that the last end is met despite rounding.
  const double span = (t1 - t0) / dt;
  if (span < -1e-9) return;
  // 0.3 / 0.1 comes out just under 3; the small allowance makes it 3 steps, hence 4 positions.
  const long steps = static_cast<long>(std::floor(span + 1e-9));
  double x = 0, y = 0;
  int lastX = 0, lastY = 0;
  double biggest = 1e-31;
  for (long i = 0; i <= steps; ++i) {
    const double t = t0 + i * dt;
    switch (pathType) {
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
      case 8:
      case 14:
      case 16:
        // The centre or radii shift before the point is computed, so the first position already
        // has one shift: rx = 20 starts at 19 for type 5.
        if (pathType == 3) {
          cy += 1.5;
          cx -= 2;
        } else if (pathType == 4) {
          cy -= 1.5;
          cx += 2;
        } else if (pathType == 5) {
          rx -= 1;
          ry -= 1;
        }
        x = rx * std::cos(t) + cx;
        y = ry * std::sin(t) + cy;
        break;
      case 0:
      case -10:
      case 13:
      case 15:
        x = cx;
        y = t;
        break;
      case -1:
      case -11:
      case 18:
      case 20:
        x = t;
        y = cy;
        break;
      case 10:
        x = 550 - std::floor(500 * std::sin(rx * t));
        y = 550 + std::floor(500 * std::cos(ry * t));
        break;
      case 11:
        x = 550 - std::floor(500 * std::sin(rx * t) * std::cos(t));
        y = 550 + std::floor(500 * std::cos(ry * t) * std::cos(t));
        break;
      case 12: {
        // m lies between about 882 and 1000, so biggest is a real maximum from the first step, m /
        // biggest never passes 1 and the curve stays within 50 to 1050.
        const double m = 1000 * std::sin(2 * std::cos(std::sin(6 * t)));
        if (m > biggest) biggest = m;
        x = 550 - std::floor(500 * std::sin(rx * t) * m / biggest);
        y = 550 + std::floor(500 * std::cos(ry * t) * m / biggest);
        break;
      }
      case 17:
        if (cy > cx)
          cx += 55;
        else if (cy < cx)
          cx -= 55;
        x = t;
        y = cx;
        break;
      default:
        break;  // the previous position stays
    }
    const int ix = toInt(x), iy = toInt(y);
    if (mode == 1) {
      // The figure stays in sight through both pauses and its background comes back only when
      // it moves on, so that it travels without a trace and without flickering.
      if (i > 0) screen.placePicture(lastX, lastY, stage.pictures[2]);
      // The figure in pictures[1] must fit in this rectangle, or its overhang would stay behind.
      screen.capturePicture(ix, iy, ix + 90, iy + 100, stage.pictures[2]);
      screen.placePicture(ix, iy, stage.pictures[1]);
      animationPause(stage);
      lastX = ix;
      lastY = iy;
    } else {
      screen.placePicture(ix, iy, stage.pictures[2]);
    }
    machinePause(stage, pauseUnits);
  }
  // Takes the figure off the screen at the end of its path; the loop has run at least once here,
  // so lastX and lastY are set.
  if (mode == 1) screen.placePicture(lastX, lastY, stage.pictures[2]);
}

void drawBlocks(Stage& stage, int first, int last, int x0, int y0, int size, int face, int light,
                int dark, int gap, bool raisedUnits) {
  auto& screen = stage.screen();
  // The positions below are in 640 x 350 units; the standard window has to come back at the end
  // for the other drawing functions.
  screen.setWindow(0, 0, 640, 350, true);
  const int h = static_cast<int>(std::floor(0.75 * size));
  // For last = 23 this is 20, so blocks 21 to 23 count as units and stand apart by gap.
  const int tens = (last / 10) * 10;
  const int step = first <= last ? 1 : -1;
  auto& block = stage.pictures[1];
  for (int n = first;; n += step) {
    // Columns of ten grow upwards: with size 20, block 12 is second from the bottom in the second
    // column, at y0 - 30 and x0 + 24 before any gap. n / 51 widens the space from block 51 on.
    int y = y0 - (((n - 1) % 10) + 1) * h;
    int x = x0 + static_cast<int>(std::floor(1.2 * size)) * ((n - 1) / 10) +
            static_cast<int>(std::floor(0.3 * size)) * (n / 51);
    if (n > tens) x += gap;
    // Units from the sixth on move up half a size, which sets them off from the first five.
    if (raisedUnits && n - tens > 5) y -= toInt(0.5 * size);
    if (n == first) {
      screen.drawLine(x, y, x + size, y + h, face, device::LineStyle::FilledBox);
      screen.drawLine(x, y, x + size, y, light);
      screen.drawLine(x + size, y, x + size, y + h, light);
      screen.drawLine(x, y + h, x + size, y + h, dark);
      screen.drawLine(x, y, x, y + h, dark);
      screen.capturePicture(x, y, x + size, y + h, block);
    } else {
      screen.placePicture(x, y, block);
    }
    if (n == last) break;
  }
  setStandardWindow(stage.screen());
}

void drawCells(Stage& stage, int first, int last, int step, int face, int light, int dark,
               int figure) {
  if (last < first) step = -step;
  if (step == 0) return;  // a loop that would never end
  auto& screen = stage.screen();
  // Outline 15 would vanish on a face of 15, so faces from 14 up take 8.
  const int outline = face < 14 ? 15 : 8;
  for (int n = first; step > 0 ? n <= last : n >= last; n += step) {
    const int x = 150 + 100 * ((n - 1) % 10), y = 100 + 100 * ((n - 1) / 10);
    screen.drawLine(x, y, x + 90, y + 80, face, device::LineStyle::FilledBox);
    if (figure > 0) {
      // These grid values put copy n exactly on its cell: 23 gives (350, 300) both ways.
      drawFigures(stage, n, n, outline, face, figure, 10, 10, 50, 0, 10, 0, -1, 1);
      if (figure == 27) return;
    }
    // The edges follow the figure so that it cannot cover them.
    screen.drawLine(x, y, x + 90, y, light);
    screen.drawLine(x + 90, y, x + 90, y + 80, light);
    screen.drawLine(x, y + 80, x + 90, y + 80, dark);
    screen.drawLine(x, y, x, y + 80, dark);
  }
}

}  // namespace tov
