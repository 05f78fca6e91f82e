// The 640x350 sixteen-attribute page: frame buffer, palette, coordinate window, drawing primitives,
// the draw-string language and the 25x80 text grid. Everything here is plain memory; a backend
// only reads the pixels and the palette to show them.
//
// Beside the pixels the page keeps the character printed in each text cell. Any drawing that
// touches a cell (a line, box, fill, circle, placed picture or point) clears it, and a scroll
// moves the characters with the pixels, so the grid holds the text a reader of the page sees. A
// picture put back where it was taken, or moved by whole cells, gives back the characters it
// carries.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tov::device {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;
inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 80;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 14;
// Default circle aspect of a 640x350 page shown at 4:3: 4 x (350 / 640) / 3.
inline constexpr double kDefaultAspect = 4.0 * (350.0 / 640.0) / 3.0;

extern const std::uint8_t kFont8x14[256][14];

// The 64 EGA display colours as 0xRRGGBB: bits 0-2 primary blue, green, red; bits 3-5 the
// secondary (one-third intensity) blue, green, red.
std::uint32_t egaColourRgb(int displayColour);

enum class LineStyle { Plain, Box, FilledBox };

// A rectangle of attributes captured from the page, with the text its pixels show: the
// characters printed in the cells it covers, so that putting it back (where it was taken, or
// moved by whole cells) gives back the text too.
struct PictureBuffer {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  bool empty() const { return width == 0 || height == 0; }

  // The pixel corner it was taken at, and the characters of the cells it touched on the page
  // (cellColumns x cellRows from cell cellLeft, cellTop; 0 where nothing printed shows).
  int takenX = 0, takenY = 0;
  int cellLeft = 0, cellTop = 0, cellColumns = 0, cellRows = 0;
  std::vector<std::uint8_t> cells;
  // For each of those cells that the picture covers only in part and that holds a character,
  // in order: the cell's 8 x 14 pixels as they stood, since its character is back only when the
  // cell looks as it did.
  std::vector<std::uint8_t> partCells;
};

// For each row of a picture, the columns [first, second) from its first to its last pixel that
// is not the key, so that placing it again and again passes over its surround at once.
// Where a picture is made of few long runs, those runs too: [first, second) of each run, row
// after row, and for each row where its runs begin (one more entry than rows); empty where the
// runs are so many and short that going through the spans pays better.
struct KeyedSpans {
  int key = 0;
  std::vector<std::pair<int, int>> rows;
  std::vector<std::pair<int, int>> runs;
  std::vector<int> rowRuns;
};
KeyedSpans keyedSpans(const PictureBuffer& buffer, int key);

struct Point {
  double x = 0;
  double y = 0;
};

class Screen {
 public:
  Screen();

  // --- set-up and colour ---
  void setGraphicsMode();
  void setWindow(double x1, double y1, double x2, double y2, bool screenOriented);
  void clearWindow();  // plain pixel coordinates
  void setPalette(int attribute, int displayColour);
  void setColor(std::optional<int> foreground, std::optional<int> background = std::nullopt);
  int foreground() const { return foreground_; }
  void clearScreen();

  // --- drawing; coordinates are logical (through the window), colours are attributes ---
  void drawLine(double x1, double y1, double x2, double y2, std::optional<int> colour = std::nullopt,
                LineStyle style = LineStyle::Plain);
  void drawLineTo(double x2, double y2, std::optional<int> colour = std::nullopt,
                  LineStyle style = LineStyle::Plain);
  // Radius along x in logical units. Angles in radians; negative angles add a radius line.
  void drawCircle(double x, double y, double radius, std::optional<int> colour = std::nullopt,
                  std::optional<double> startAngle = std::nullopt,
                  std::optional<double> endAngle = std::nullopt,
                  std::optional<double> aspect = std::nullopt);
  void paintArea(double x, double y, int fill, int border);
  // A tile of 4 bytes per pattern row (one per plane, bit 7 the leftmost pixel).
  void paintTile(double x, double y, std::string_view tile, int border);
  void setPixel(double x, double y, std::optional<int> colour = std::nullopt);
  int pixelAt(double x, double y) const;
  void capturePicture(double x1, double y1, double x2, double y2, PictureBuffer& buffer) const;
  // The same for a rectangle of pixels from a pixel corner (0 where it lies off the page).
  void capturePixels(int px, int py, int width, int height, PictureBuffer& buffer) const;
  void placePicture(double x, double y, const PictureBuffer& buffer);
  // Puts back where it was taken only the part of a picture within the pixel rectangle (x1, y1)
  // to (x2, y2), forgetting the characters of the cells there: for a picture that carries no
  // characters, put back whole before, the page it gives when only that part was drawn on since.
  void restorePart(const PictureBuffer& buffer, int x1, int y1, int x2, int y2);
  // Keeps the page as it stands (pixels, characters, cursor and last point) and goes on on a
  // copy of it; dropPage() brings back the page kept, whatever was drawn in between: one copy of
  // the page rather than a picture of it taken and put back.
  void holdPage();
  void dropPage();
  // Runs a draw string; "Xn" executes refs[n] at that point.
  void drawString(std::string_view commands, std::span<const std::string_view> refs = {});

  // --- text grid (rows 1-25, columns 1-80), text in code page 437 ---
  void moveCursor(int row, int column);
  void printText(std::string_view text, bool newLine = false);
  // Prints only the strokes of the characters: the pixels between them keep what the page
  // showed there, so a label can stand over a picture without cutting a hole in it.
  void printTextOver(std::string_view text);
  void printNumber(double value);
  void printFormatted(std::string_view picture, std::initializer_list<double> values);
  void tabTo(int column);
  // Rows and columns count from 0 here; freed rows get attribute 7.
  void scrollTextRect(bool up, int lines, int top, int left, int bottom, int right);
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  // The code page 437 byte printed at a cell (rows 1-25, columns 1-80); 0 where nothing printed
  // shows.
  std::uint8_t printedAt(int row, int column) const {
    return printed_[(row - 1) * kTextColumns + (column - 1)];
  }

  // --- the page as it stands ---
  std::uint8_t attributeAt(int px, int py) const { return pixels_[py * kScreenWidth + px]; }
  const std::uint8_t* pixels() const { return pixels_.data(); }
  const std::array<std::uint8_t, 16>& palette() const { return palette_; }
  // Rises with every change of pixels or palette, so a backend presents only a changed page.
  std::uint64_t changeCount() const { return changes_; }
  Point lastPoint() const { return last_; }

  // Window mapping: logical to pixel (rounded to nearest, ties to even) and back.
  int toPixelX(double x) const;
  int toPixelY(double y) const;
  double toLogicalX(double px) const;
  double toLogicalY(double py) const;
  double pixelsPerUnitX() const { return scaleX_; }

  // Pixel-level primitives for the parts of the device layer (clipped to the page).
  void plot(int px, int py, int attribute);
  void pixelLine(int x1, int y1, int x2, int y2, int attribute);
  void pixelFillRect(int x1, int y1, int x2, int y2, int attribute);
  void drawGlyph(int row, int column, std::uint8_t ch, int attribute, bool over = false);
  // A picture at a pixel corner without its pixels of attribute `key`; with `through`, only on
  // the pixels of the page that have that attribute. The same pixels as plotting each one, row
  // by row.
  void placeKeyed(int px, int py, const PictureBuffer& buffer, int key, int through = -1);
  // The same with keyedSpans(buffer, key) of the picture as it stands.
  void placeKeyed(int px, int py, const PictureBuffer& buffer, const KeyedSpans& spans,
                  int through = -1);

 private:
  void placeKeyedRows(int px, int py, const PictureBuffer& buffer, int key, int through,
                      const std::pair<int, int>* spans);
  void placeRuns(int px, int py, const PictureBuffer& buffer, const KeyedSpans& spans);
  void newLine();
  void printGlyphs(std::string_view text, bool over);
  void scrollPage();
  // Forgets the characters of the cells under a pixel rectangle (clipped to the page).
  void clearCells(int x1, int y1, int x2, int y2);
  // Gives back the characters a picture placed at a pixel corner carries (see PictureBuffer).
  void restoreCells(int px, int py, const PictureBuffer& buffer);
  // pixelLine for a line of less than 2048 pixels, cut to the page.
  void clippedLine(int x1, int y1, int x2, int y2, std::uint8_t attribute);
  void clearCellAt(int px, int py) { printed_[(py / kCellHeight) * kTextColumns + px / kCellWidth] = 0; }
  int colourOr(std::optional<int> c) const { return (c ? *c : foreground_) & 15; }
  void paint(int px, int py, int border, std::string_view tile, int fill);
  void runDraw(std::string_view commands, std::span<const std::string_view> refs, double& penX,
               double& penY, int depth);
  double drawAngle_ = 0;  // TA, in degrees
  double drawScale_ = 4;  // S, in quarters

  std::vector<std::uint8_t> pixels_;
  std::array<std::uint8_t, kTextRows * kTextColumns> printed_{};
  // The page held by holdPage().
  std::vector<std::uint8_t> held_;
  std::array<std::uint8_t, kTextRows * kTextColumns> heldPrinted_{};
  Point heldLast_{};
  int heldRow_ = 1, heldColumn_ = 1;
  // Flood fills: the pixels a fill has done carry its mark; the runs still to look at.
  std::vector<std::uint8_t> fillMarks_;
  std::uint8_t fillMark_ = 0;
  std::vector<int> fillStack_;
  std::array<std::uint8_t, 16> palette_{};
  int foreground_ = 15;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  Point last_{};  // logical; draw strings convert it to and from pixels
  int drawColour_ = 15;  // the draw-string pen colour: the foreground until a C command
  bool windowSet_ = false;
  double winX1_ = 0, winY1_ = 0, scaleX_ = 1, scaleY_ = 1;
  std::uint64_t changes_ = 0;
};

// EGA default palette (attribute n shows display colour n for 0-5 and 7, 20 for 6, 56+ for 8-15).
std::array<std::uint8_t, 16> defaultEgaPalette();

}  // namespace tov::device
