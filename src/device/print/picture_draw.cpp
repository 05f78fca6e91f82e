/*
 * Draws the shapes of one picture page on a cairo context in list order, so a later shape covers
 * an earlier one. Each shape builds a path from its own coordinates and then fills, strokes or
 * shows it; boxes and circles share fillAndOutline(). The path is empty again between shapes,
 * except within a run of matching lines, which waits for one common stroke.
 */
#include "device/print/picture_draw.h"

#include <cmath>


namespace tov::device {

namespace {

constexpr char kPictureFont[] = "DejaVu Sans";

void source(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

void fillAndOutline(cairo_t* cr, const Shape& s) {
  source(cr, s.colour);
  // A width of zero or less means no outline; otherwise the fill must keep the path for the
  // stroke.
  if (s.lineWidth <= 0) {
    cairo_fill(cr);
    return;
  }
  cairo_fill_preserve(cr);
  source(cr, s.outline);
  cairo_set_line_width(cr, s.lineWidth);
  cairo_stroke(cr);
}

}  // namespace

void drawPicturePage(cairo_t* cr, const PicturePage& page) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  int face = -1;  // the font face selected: -1 none yet, 0 normal, 1 bold
  for (const Shape& s : page.shapes) {
    switch (s.kind) {
      case Shape::Kind::line: {
        cairo_move_to(cr, s.x, s.y);
        cairo_line_to(cr, s.x2, s.y2);
        // Lines of one kind in a row are stroked as one path: far fewer operations in the PDF.
        const Shape* next = &s + 1;
        // The end test comes first, so next is not read past the last shape.
        if (next != page.shapes.data() + page.shapes.size() && next->kind == Shape::Kind::line &&
            next->colour == s.colour && next->lineWidth == s.lineWidth)
          break;
        source(cr, s.colour);
        cairo_set_line_width(cr, s.lineWidth);
        cairo_stroke(cr);
        break;
      }
      case Shape::Kind::rect:
        cairo_rectangle(cr, s.x, s.y, s.w, s.h);
        fillAndOutline(cr, s);
        break;
      case Shape::Kind::circle:
        cairo_new_sub_path(cr);
        cairo_arc(cr, s.x, s.y, s.w, 0, 2 * M_PI);
        fillAndOutline(cr, s);
        break;
      case Shape::Kind::text: {
        if (s.text.empty()) break;
        if (face != (s.bold ? 1 : 0)) {
          face = s.bold ? 1 : 0;
          cairo_select_font_face(cr, kPictureFont, CAIRO_FONT_SLANT_NORMAL,
                                 s.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        }
        cairo_set_font_size(cr, s.size);
        double x = s.x;
        if (s.align != Shape::Align::left) {
          cairo_text_extents_t te;
          cairo_text_extents(cr, s.text.c_str(), &te);
          // With x at 100 and an advance of 40, centred text starts at 80 and text that ends at x
          // starts at 60.
          x -= s.align == Shape::Align::centre ? te.x_advance / 2 : te.x_advance;
        }
        source(cr, s.colour);
        cairo_move_to(cr, x, s.y);
        cairo_show_text(cr, s.text.c_str());
        // Showing text leaves a current point behind, which must not run into the next path.
        cairo_new_path(cr);
        break;
      }
    }
  }
  cairo_restore(cr);
}

}  // namespace tov::device
