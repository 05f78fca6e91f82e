// The figure table: every picture of the program that is more than lines and boxes, as a small
// shape program on a 10 x 10 design grid ((0, 0) top-left, y downwards), run by drawFigures.
//
// A program is a run of numbers: a command code followed by its operands.
//   1 x1 y1 x2 y2 c            box outline
//   2 x1 y1 x2 y2 c            filled box
//   3 x1 y1 x2 y2 c            line
//   4 x y r c a1 a2 aspect     circle or arc (radius r design units along x, angles in radians)
//   5 x y fill border          flood fill
//   6                          the copy number, "###", at the copy's text position
//   7                          "  ? " at the copy's text position
//   66                         the monkey's eyes, then the end
//   67                         two small pupils, then the end
//   99                         the end
// Colour 99 stands for the call's colour attribute in commands 1 to 4; in command 5 a fill of
// 99 is the call's fill attribute and a border of 99 the call's colour attribute.
#pragma once

#include <span>
#include <vector>

namespace tov {

struct FigureShape {
  int number = 0;
  std::vector<double> program;
};

// All shapes, in ascending order of number.
const std::vector<FigureShape>& figureTable();

// The program of a figure; empty for a number the table does not hold.
std::span<const double> figureProgram(int number);

}  // namespace tov
