// Figure drawing: the interpreter of the figure table's shape programs, drawn in grids of copies
// at any scale, turned or mirrored; the row of copied figures; the two movers of captured
// pictures (from grid cell to grid cell and along a path); block towers and bevelled cells.
#pragma once

#include <span>

#include "figures/stage.h"

namespace tov {

struct GridPlace {
  int x = 0;
  int y = 0;
};

// Where copy n of a grid puts its design point (0, 0). Columns count from 1 and rows from 0, so
// the origin lies one design width left of and 100 units above copy 1.
GridPlace gridPlace(int n, int sx, int sy, int x0, int y0, int perRow, int rowGap);

// How one copy maps design points to window coordinates (before rounding).
struct FigureTransform {
  FigureTransform(GridPlace place, int sx, int sy, int angle, int mirror);
  double x(double px, double py) const;
  double y(double px, double py) const;
  // The turning formula, about design point (5, 5).
  double turnedX(double px, double py) const;
  double turnedY(double px, double py) const;

  GridPlace place;
  double sx, sy, c, s;
  int mirror;
  bool turned;
};

// Draws copies first to last (either direction) of a figure; leaves foreground 15.
void drawFigures(Stage& stage, int first, int last, int colour, int fill, int figure, int sx,
                 int sy, int x0, int y0, int perRow, int rowGap, int angle, int mirror);
// The same for a shape program that is not in the table.
void drawFigureProgram(Stage& stage, std::span<const double> program, int first, int last,
                       int colour, int fill, int sx, int sy, int x0, int y0, int perRow,
                       int rowGap, int angle, int mirror);

// Draws the figure once at copy first and stamps the captured copy at the other grid places.
void drawFigureRow(Stage& stage, int figure, int first, int last, int step, int perRow, int sx,
                   int sy, int x0, int y0, int rowGap, int fill, int colour);

// Moves what stands in one grid cell to a cell of another grid, 50 units a step, leaving
// stage.eraseColour behind. Uses picture buffers 1 (figure) and 2 (background).
void moveFigure(Stage& stage, int fromCell, int toCell, int sx, int sy, int toX0, int toY0,
                int fromX0, int fromY0, int toPerRow, int fromPerRow, int fromRowGap,
                int toRowGap);

// Moves picture buffer 1 without a trace (mode 1) or stamps buffer 2 (other modes) along a path,
// a machine pause of pauseUnits after every position.
void moveAlongPath(Stage& stage, int pathType, int mode, double t0, double t1, double dt,
                   double rx, double ry, double cx, double cy, int pauseUnits = 7);

// A tower of bevelled blocks, ten a column upwards from y0, in the pixel window; the standard
// window is back in force afterwards. With raisedUnits the loose units six to nine stand half
// a block higher.
void drawBlocks(Stage& stage, int first, int last, int x0, int y0, int size, int face, int light,
                int dark, int gap, bool raisedUnits = false);

// Bevelled hundred-field cells, each optionally with a figure (figure 27 stops after one cell
// and leaves it without edges).
void drawCells(Stage& stage, int first, int last, int step, int face, int light, int dark,
               int figure);

}  // namespace tov
