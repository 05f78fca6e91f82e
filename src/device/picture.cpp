/*
 * Turns drawing calls into Shape records, appended to the page's list in call order; nothing is
 * drawn or checked here. Each method sets the fields that its kind uses and leaves the others at
 * Shape's defaults.
 */
#include "device/picture.h"

namespace tov::device {

void PicturePage::line(double x1, double y1, double x2, double y2, double width, Rgb colour) {
  Shape s;
  s.kind = Shape::Kind::line;
  s.x = x1, s.y = y1, s.x2 = x2, s.y2 = y2;
  s.lineWidth = width;
  s.colour = colour;
  shapes.push_back(std::move(s));
}

void PicturePage::rect(double x, double y, double w, double h, Rgb fill) {
  // A width of 0 means no outline, so the default outline colour passed here does not count.
  outlinedRect(x, y, w, h, fill, {}, 0);
}

void PicturePage::outlinedRect(double x, double y, double w, double h, Rgb fill, Rgb outline,
                               double width) {
  Shape s;
  s.kind = Shape::Kind::rect;
  s.x = x, s.y = y, s.w = w, s.h = h;
  s.colour = fill;
  s.outline = outline;
  s.lineWidth = width;
  shapes.push_back(std::move(s));
}

void PicturePage::circle(double x, double y, double radius, Rgb fill, Rgb outline, double width) {
  Shape s;
  s.kind = Shape::Kind::circle;
  // The radius travels in w, and h stays 0.
  s.x = x, s.y = y, s.w = radius;
  s.colour = fill;
  s.outline = outline;
  s.lineWidth = width;
  shapes.push_back(std::move(s));
}

void PicturePage::text(double x, double y, double size, std::string utf8, Rgb colour,
                       Shape::Align align, bool bold) {
  Shape s;
  s.kind = Shape::Kind::text;
  s.x = x, s.y = y;
  s.size = size;
  s.colour = colour;
  s.align = align;
  s.bold = bold;
  s.text = std::move(utf8);
  shapes.push_back(std::move(s));
}

}  // namespace tov::device
