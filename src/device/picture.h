// A printed picture: pages of plain drawing primitives (lines, filled rectangles, circles and
// texts) in points from the top left corner of the sheet. The reports build it; the print module
// draws it with cairo into a PDF, and any other renderer can draw the same list, since it is
// plain data with nothing of cairo in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tov::device {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One primitive. Which fields count depends on the kind:
//   line    from (x, y) to (x2, y2), stroked in colour with lineWidth
//   rect    (x, y) with width w and height h, filled with colour; outlined in outline with
//           lineWidth when lineWidth > 0
//   circle  centre (x, y), radius w, filled with colour; outlined as a rect is
//   text    UTF-8 text with its baseline starting at (x, y) (ending there for align right,
//           centred on x for align centre), size in points, in colour
struct Shape {
  enum class Kind : std::uint8_t { line, rect, circle, text } kind = Kind::line;
  enum class Align : std::uint8_t { left, centre, right } align = Align::left;
  bool bold = false;
  double x = 0, y = 0, x2 = 0, y2 = 0, w = 0, h = 0;
  double lineWidth = 0, size = 10;
  Rgb colour, outline;
  std::string text;
};

struct PicturePage {
  bool landscape = false;  // A4 either way: 595 x 842 points upright, 842 x 595 turned
  std::vector<Shape> shapes;

  double width() const { return landscape ? 841.89 : 595.276; }
  double height() const { return landscape ? 595.276 : 841.89; }

  void line(double x1, double y1, double x2, double y2, double width, Rgb colour);
  void rect(double x, double y, double w, double h, Rgb fill);
  void outlinedRect(double x, double y, double w, double h, Rgb fill, Rgb outline, double width);
  void circle(double x, double y, double radius, Rgb fill, Rgb outline = {}, double width = 0);
  void text(double x, double y, double size, std::string utf8, Rgb colour = {},
            Shape::Align align = Shape::Align::left, bool bold = false);
};

struct Picture {
  std::vector<PicturePage> pages;
};

}  // namespace tov::device
