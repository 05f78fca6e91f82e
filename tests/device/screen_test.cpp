/*
 * Tests the drawing page by drawing small figures and reading the result back as single
 * attributes, as the extent and pixel count of one colour, as a copy of all pixels, or as a text
 * dump. Most tests share a fixture that puts a fresh Screen in graphics mode, and the
 * parameterised ones build their own. Coordinates given to the drawing calls are logical and equal
 * pixels until a window is set, while attributeAt() takes pixels throughout. Several tests draw
 * the same thing in two ways and require equal pages, so the pages must start out identical.
 */
#include "device/screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "device/snapshot.h"

using namespace tov::device;

namespace {

constexpr double kPi = std::numbers::pi;

// Starts inside out, with the minimum past the page and the maximum at -1, so that the first pixel
// found sets all four sides. With count 0 the sides mean nothing, so look at count first where the
// colour may be absent.
struct Box {
  int x1 = kScreenWidth, y1 = kScreenHeight, x2 = -1, y2 = -1;
  int count = 0;
};

// Where on the page a colour occurs.
Box extentOf(const Screen& s, int attribute) {
  Box b;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (s.attributeAt(x, y) == attribute) {
        b.x1 = std::min(b.x1, x);
        b.y1 = std::min(b.y1, y);
        b.x2 = std::max(b.x2, x);
        b.y2 = std::max(b.y2, y);
        ++b.count;
      }
  return b;
}

// Copies the pixels, so that a page taken earlier stays as it was while the screen is drawn on
// again.
std::vector<std::uint8_t> page(const Screen& s) {
  return {s.pixels(), s.pixels() + kScreenWidth * kScreenHeight};
}

// GoogleTest makes a new fixture object for each test, so window, colours, cursor and last point
// do not carry over from one test to the next.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { s.setGraphicsMode(); }
  // Spreads 1330 logical units over 639 pixel steps across and 1240 over 349 down, so the two axes
  // have different scales. Logical x 657 gives 667 * 639 / 1330 = 320.46, column 320.
  void standardWindow() { s.setWindow(-10, 20, 1320, 1260, true); }
  Screen s;
};

// ------------------------------------------------------------------ window

struct WindowCase {
  const char* name;
  double x1, y1, x2, y2;
  bool screenOriented;
  double lx, ly;
  int px, py;
};

class WindowMapping : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowMapping, MapsLogicalPointToPixel) {
  const WindowCase& c = GetParam();
  Screen s;
  s.setGraphicsMode();
  s.setWindow(c.x1, c.y1, c.x2, c.y2, c.screenOriented);
  EXPECT_EQ(s.toPixelX(c.lx), c.px);
  EXPECT_EQ(s.toPixelY(c.ly), c.py);
  // Writes by logical point and reads back both by pixel and by logical point, so setPixel() and
  // pixelAt() must use the same mapping as toPixelX() and toPixelY().
  s.setPixel(c.lx, c.ly, 9);
  EXPECT_EQ(s.attributeAt(c.px, c.py), 9);
  EXPECT_EQ(s.pixelAt(c.lx, c.ly), 9);
}

// With screenOriented false, y grows upward: logical y 349 lands on row 0. The tie cases use two
// logical units per pixel, so x 3 and 5 become 1.5 and 2.5, which both round to 2, while y 7
// becomes 3.5 and rounds to 4.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowMapping,
    ::testing::Values(
        WindowCase{"StandardTopLeft", -10, 20, 1320, 1260, true, -10, 20, 0, 0},
        WindowCase{"StandardBottomRight", -10, 20, 1320, 1260, true, 1320, 1260, 639, 349},
        WindowCase{"StandardMiddle", -10, 20, 1320, 1260, true, 657, 642, 320, 175},
        // Corners given bottom-up: still the smaller y on row 0.
        WindowCase{"UpwardCornersTop", 1320, 1260, -10, 20, true, -10, 20, 0, 0},
        WindowCase{"UpwardCornersBottom", 1320, 1260, -10, 20, true, 1320, 1260, 639, 349},
        WindowCase{"MathematicalTop", 0, 0, 639, 349, false, 0, 349, 0, 0},
        WindowCase{"MathematicalBottom", 0, 0, 639, 349, false, 639, 0, 639, 349},
        WindowCase{"MathematicalSwapped", 639, 349, 0, 0, false, 0, 0, 0, 349},
        // Ties go to the even pixel.
        WindowCase{"TieToEven", 0, 0, 1278, 698, true, 3, 5, 2, 2},
        WindowCase{"TieToEvenUp", 0, 0, 1278, 698, true, 5, 7, 2, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, ClearScreenPutsLastPointAtPageCentre) {
  standardWindow();
  s.clearScreen();
  // The last point is kept in logical coordinates, so it has to go through the window mapping
  // before it can be compared with the centre pixel.
  EXPECT_EQ(s.toPixelX(s.lastPoint().x), 320);
  EXPECT_EQ(s.toPixelY(s.lastPoint().y), 175);
}

// ------------------------------------------------------------------ boxes

TEST_F(ScreenTest, BoxCornersInAnyOrderDrawTheSameRectangle) {
  for (LineStyle style : {LineStyle::Box, LineStyle::FilledBox}) {
    // Emptied for each style, since an outline and a filled box give different pages. The first
    // corner order fills it and the other three are compared with it.
    std::vector<std::uint8_t> first;
    const double corners[4][4] = {
        {100, 200, 700, 900}, {700, 900, 100, 200}, {100, 900, 700, 200}, {700, 200, 100, 900}};
    for (const auto& c : corners) {
      standardWindow();
      s.clearScreen();
      s.drawLine(c[0], c[1], c[2], c[3], 12, style);
      // The last point is the second corner as it was given, even where the drawing itself has to
      // swap the corners.
      EXPECT_EQ(s.lastPoint().x, c[2]);
      EXPECT_EQ(s.lastPoint().y, c[3]);
      if (first.empty())
        first = page(s);
      else
        EXPECT_EQ(page(s), first) << "corners " << c[0] << "," << c[1] << " - " << c[2] << "," << c[3];
    }
    const Box b = extentOf(s, 12);
    EXPECT_EQ(b.x1, s.toPixelX(100));
    EXPECT_EQ(b.x2, s.toPixelX(700));
    EXPECT_EQ(b.y1, s.toPixelY(200));
    EXPECT_EQ(b.y2, s.toPixelY(900));
  }
}

TEST_F(ScreenTest, OutlineBoxLeavesInsideUntouched) {
  s.drawLine(10, 10, 20, 30, 5, LineStyle::Box);
  // The box spans 11 columns and 21 rows, both ends included. The four corners are counted with
  // the horizontal sides, which leaves 19 pixels for each vertical side: 60 in all.
  EXPECT_EQ(extentOf(s, 5).count, 2 * 11 + 2 * 19);
  EXPECT_EQ(s.attributeAt(15, 20), 0);
}

TEST_F(ScreenTest, FilledBoxFarOffThePageIsClipped) {
  s.drawLine(-5000, -5000, 5, 3, 6, LineStyle::FilledBox);
  const Box b = extentOf(s, 6);
  EXPECT_EQ(b.x1, 0);
  EXPECT_EQ(b.y1, 0);
  EXPECT_EQ(b.x2, 5);
  EXPECT_EQ(b.y2, 3);
}

// ------------------------------------------------------------------ circles and arcs

struct CircleCase {
  // The radius applies to the longer axis. Below aspect 1 it is the horizontal one and the
  // vertical shrinks; otherwise it is the vertical one and the horizontal is divided by the
  // aspect. Radius 40 with aspect 2 gives 20 across and 40 down.
  double radius;
  double aspect;
};

class ClosedCircle : public ::testing::TestWithParam<CircleCase> {};

// A fill from the centre must stay inside the outline: the program's figures rely on it.
TEST_P(ClosedCircle, FillFromCentreStaysInside) {
  const CircleCase c = GetParam();
  Screen s;
  s.setGraphicsMode();
  const int cx = 320, cy = 175;
  s.drawCircle(cx, cy, c.radius, 15, std::nullopt, std::nullopt, c.aspect);
  const double rx = c.aspect < 1 ? c.radius : c.radius / c.aspect;
  const double ry = c.aspect < 1 ? c.radius * c.aspect : c.radius;
  const Box outline = extentOf(s, 15);
  // One pixel of slack, because the outline consists of points rounded to whole pixels.
  EXPECT_NEAR(outline.x2 - cx, rx, 1.0);
  EXPECT_NEAR(cy - outline.y1, ry, 1.0);
  EXPECT_EQ(s.lastPoint().x, cx);

  s.paintArea(cx, cy, 4, 15);
  const Box filled = extentOf(s, 4);
  // A fill does not paint over its border attribute, so a centre that still has 15 belongs to the
  // outline, and the fill had no pixel to start from.
  if (s.attributeAt(cx, cy) == 15) {
    EXPECT_EQ(filled.count, 0);  // too small to have an inside
    return;
  }
  ASSERT_GT(filled.count, 0);
  // Strict on all four sides: a fill that slipped through a gap would run on to the page edges and
  // pass the outline's own extent.
  EXPECT_GT(filled.x1, outline.x1);
  EXPECT_LT(filled.x2, outline.x2);
  EXPECT_GT(filled.y1, outline.y1);
  EXPECT_LT(filled.y2, outline.y2);
  EXPECT_EQ(s.attributeAt(0, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(RadiiAndAspects, ClosedCircle,
                         ::testing::Values(CircleCase{2, kDefaultAspect}, CircleCase{3, 1.0},
                                           CircleCase{7, kDefaultAspect}, CircleCase{20, 0.5},
                                           CircleCase{45, kDefaultAspect}, CircleCase{60, 1.0},
                                           CircleCase{80, 0.2}, CircleCase{40, 2.0},
                                           CircleCase{160, 3.5}, CircleCase{250, 0.5}));

TEST_F(ScreenTest, CircleInStandardWindowIsClosed) {
  standardWindow();
  for (double r : {10.0, 37.0, 95.0, 230.0}) {
    s.clearScreen();
    s.drawCircle(657, 642, r, 14);
    s.paintArea(657, 642, 2, 14);
    const Box filled = extentOf(s, 2);
    ASSERT_GT(filled.count, 0) << r;
    // Radius 10 is 10 * 639 / 1330 = 4.8 pixels across, so the fill may reach at most 5 columns
    // right of the centre.
    EXPECT_LE(filled.x2 - 320, std::ceil(r * s.pixelsPerUnitX())) << r;
    EXPECT_EQ(s.attributeAt(0, 0), 0) << r;
  }
}

TEST_F(ScreenTest, NegativeAnglesCloseAPieThatHoldsAFill) {
  const int cx = 320, cy = 175, r = 80;
  // The upper-left quarter, with radius lines to both ends.
  s.drawCircle(cx, cy, r, 15, -kPi / 2, -kPi, 1.0);
  EXPECT_EQ(s.attributeAt(cx - 40, cy), 15);  // radius line to 180 degrees
  EXPECT_EQ(s.attributeAt(cx, cy - 40), 15);  // radius line to 90 degrees
  // The seed is about 28 pixels from the centre, well within the radius of 80. The checks after it
  // look into two neighbouring quarters and the page corner, where a gap in a radius line or in
  // the arc would let the colour through.
  s.paintArea(cx - 20, cy - 20, 3, 15);
  EXPECT_EQ(s.attributeAt(cx - 20, cy - 20), 3);
  EXPECT_EQ(s.attributeAt(cx + 20, cy - 20), 0);
  EXPECT_EQ(s.attributeAt(cx - 20, cy + 20), 0);
  EXPECT_EQ(s.attributeAt(0, 0), 0);
}

TEST_F(ScreenTest, ArcDrawsOnlyItsOwnPart) {
  const int cx = 320, cy = 175, r = 60;
  // From 270 degrees on through 0 to 90: the right half only, without radius lines.
  s.drawCircle(cx, cy, r, 15, 3 * kPi / 2, kPi / 2, 1.0);
  // Angles run counterclockwise with 90 degrees at the top, so the top of the arc is at cy - r
  // although rows count downward. A start beyond the end makes the arc pass through 0.
  EXPECT_EQ(s.attributeAt(cx + r, cy), 15);
  EXPECT_EQ(s.attributeAt(cx, cy - r), 15);
  EXPECT_EQ(s.attributeAt(cx, cy + r), 15);
  EXPECT_EQ(s.attributeAt(cx - r, cy), 0);
  EXPECT_EQ(s.attributeAt(cx + r / 2, cy), 0);
  // The leftmost pixels are the two ends of the arc, straight above and below the centre, give or
  // take one column of rounding.
  EXPECT_LE(extentOf(s, 15).x1, cx + 1);
  EXPECT_GE(extentOf(s, 15).x1, cx - 1);
}

TEST_F(ScreenTest, NegativeStartOnlyDrawsOneRadiusLine) {
  const int cx = 320, cy = 175, r = 60;
  // A minus sign on an angle asks for a radius line to that end, and the size alone gives the
  // direction. Only the start has one here, so the radius at 180 degrees stays empty.
  s.drawCircle(cx, cy, r, 15, -kPi / 2, kPi, 1.0);
  EXPECT_EQ(s.attributeAt(cx, cy - r / 2), 15);
  EXPECT_EQ(s.attributeAt(cx - r / 2, cy), 0);
}

// ------------------------------------------------------------------ paint

class PaintTest : public ScreenTest {
 protected:
  // The base SetUp() has to come first, since it enters graphics mode. The box leaves columns 101
  // to 199 and rows 101 to 149 inside, the 99 * 49 = 4851 pixels that the tests count.
  void SetUp() override {
    ScreenTest::SetUp();
    s.drawLine(100, 100, 200, 150, 15, LineStyle::Box);
  }
};

TEST_F(PaintTest, StopsAtTheBorderAttributeOnly) {
  // Lines of other colours inside and around the box do not stop the fill.
  s.drawLine(150, 101, 150, 149, 4);
  s.drawLine(50, 50, 250, 50, 4);
  s.paintArea(120, 120, 2, 15);
  EXPECT_EQ(s.attributeAt(150, 120), 2);
  EXPECT_EQ(s.attributeAt(180, 120), 2);
  // The full inside, including the 49 pixels of the line in colour 4, which were painted over.
  EXPECT_EQ(extentOf(s, 2).count, 99 * 49);
  EXPECT_EQ(s.attributeAt(99, 120), 0);
  EXPECT_EQ(s.attributeAt(100, 50), 4);
}

TEST_F(PaintTest, FillsEverythingOutsideUpToTheBorder) {
  s.paintArea(5, 5, 1, 15);
  EXPECT_EQ(s.attributeAt(639, 349), 1);
  EXPECT_EQ(s.attributeAt(120, 120), 0);
}

TEST_F(PaintTest, SeedOnTheBorderPaintsNothing) {
  const auto before = page(s);
  // Column 100 is the left side of the box, so the seed already has the border attribute.
  s.paintArea(100, 120, 2, 15);
  EXPECT_EQ(page(s), before);
}

TEST_F(PaintTest, ASeedOfTheFillColourStillFills) {
  // Puts the fill colour under the seed beforehand. A fill that took pixels of its own colour as
  // already done would stop there and leave the rest of the box empty.
  s.setPixel(120, 120, 6);
  s.paintArea(120, 120, 6, 15);
  EXPECT_EQ(extentOf(s, 6).count, 99 * 49);
}

TEST_F(PaintTest, TileOfPlaneThreePaintsAttributeEightOnOddColumns) {
  // A tile row is four bytes, one for each plane, with bit 7 at the left of every eight columns.
  // 0x55 sets the odd columns, and plane 3 adds 8 to the attribute. Column 101 is place 5 of its
  // eight, which is bit 2, and that bit is set.
  const std::string tile{'\0', '\0', '\0', '\x55'};
  s.paintTile(120, 120, tile, 15);
  for (int y = 101; y < 150; ++y)
    for (int x = 101; x < 200; ++x)
      ASSERT_EQ(s.attributeAt(x, y), x % 2 ? 8 : 0) << x << "," << y;
  EXPECT_EQ(s.attributeAt(201, 120), 0);
}

TEST_F(PaintTest, TileRowsFollowAbsoluteY) {
  // Row 0 all attribute 1, row 1 all attribute 2, by absolute y mod 2.
  const std::string tile{'\xff', '\0', '\0', '\0', '\0', '\xff', '\0', '\0'};
  s.paintTile(120, 120, tile, 15);
  EXPECT_EQ(s.attributeAt(150, 120), 1);
  EXPECT_EQ(s.attributeAt(150, 121), 2);
  // Row 101 is the first one inside the box and still gets the second tile row, since 101 is odd.
  // The pattern is not anchored to the seed or to the box.
  EXPECT_EQ(s.attributeAt(150, 101), 2);
}

// ------------------------------------------------------------------ capture and place

TEST_F(ScreenTest, CaptureAndPlaceRoundTrip) {
  // Stepping right adds 7 and stepping down adds 3, modulo 16, so a picture put back one pixel off
  // or with its axes swapped would not match.
  for (int y = 40; y <= 60; ++y)
    for (int x = 30; x <= 45; ++x) s.setPixel(x, y, (x * 7 + y * 3) % 16);
  PictureBuffer buf;
  s.capturePicture(45, 60, 30, 40, buf);  // corners in either order
  ASSERT_EQ(buf.width, 16);
  ASSERT_EQ(buf.height, 21);
  s.clearScreen();
  s.placePicture(300, 200, buf);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(s.attributeAt(300 + x, 200 + y), ((x + 30) * 7 + (y + 40) * 3) % 16);
  // Just left of, right of and below the placed picture, where a row or column too many would
  // show.
  EXPECT_EQ(s.attributeAt(299, 200), 0);
  EXPECT_EQ(s.attributeAt(316, 200), 0);
  EXPECT_EQ(s.attributeAt(300, 221), 0);
}

TEST_F(ScreenTest, CaptureInLogicalCoordinatesCoversTheSamePixels) {
  standardWindow();
  s.drawLine(200, 300, 400, 500, 9, LineStyle::FilledBox);
  PictureBuffer buf;
  s.capturePicture(200, 300, 400, 500, buf);
  // Both ends count. Logical x 200 and 400 fall on columns 101 and 197, which makes a width of 97.
  EXPECT_EQ(buf.width, s.toPixelX(400) - s.toPixelX(200) + 1);
  EXPECT_EQ(buf.height, s.toPixelY(500) - s.toPixelY(300) + 1);
  for (std::uint8_t p : buf.pixels) ASSERT_EQ(p, 9);
}

TEST_F(ScreenTest, CaptureOffThePageReadsZeroAndPlaceClips) {
  s.drawLine(0, 0, 639, 349, 5, LineStyle::FilledBox);
  PictureBuffer buf;
  // Only the first 10 columns and 10 rows of this 20 by 20 area are on the page. Index 9 * 20 + 9
  // is the page's last pixel, and 10 * 20 + 10 is the first one diagonally past it.
  s.capturePicture(630, 340, 649, 359, buf);
  ASSERT_EQ(buf.width, 20);
  ASSERT_EQ(buf.height, 20);
  EXPECT_EQ(buf.pixels[0], 5);
  EXPECT_EQ(buf.pixels[9 * 20 + 9], 5);
  EXPECT_EQ(buf.pixels[10 * 20 + 10], 0);
  EXPECT_EQ(buf.pixels[19 * 20 + 0], 0);

  s.clearScreen();
  for (auto& p : buf.pixels) p = 3;
  s.placePicture(-10, -5, buf);    // top-left corner off the page
  s.placePicture(630, 340, buf);   // bottom-right corner off the page
  s.placePicture(-50, 100, buf);   // wholly off the page
  const Box b = extentOf(s, 3);
  // The first placing shows 20 - 10 columns by 20 - 5 rows, the second 10 by 10, and the third
  // nothing: 250 pixels.
  EXPECT_EQ(b.count, 10 * 15 + 10 * 10);
  EXPECT_EQ(s.attributeAt(9, 14), 3);
  EXPECT_EQ(s.attributeAt(10, 14), 0);
  EXPECT_EQ(s.attributeAt(639, 349), 3);
}

// A keyed picture placed row by row, with or without its spans, gives the page and the text grid
// that plotting its pixels one by one gives, wherever it lies: across cell edges, half off the
// page, through an attribute.
TEST_F(ScreenTest, KeyedPictureMatchesPlottingEachPixel) {
  // The key is the value in the picture that is not drawn. A through of 0 or more draws only where
  // the page now has that attribute, and -1 draws everywhere.
  struct Case {
    const char* name;
    int px, py, key, through;
  };
  // Cells are 8 by 14 pixels, so 16,28 lies on a cell corner and 13,31 does not. With key 4 the
  // zeros in the pictures are ordinary pixels and are drawn as attribute 0.
  const Case cases[] = {
      {"on cell edges", 16, 28, 0, -1},      {"off cell edges", 13, 31, 0, -1},
      {"key other than 0", 101, 50, 4, -1},  {"through attribute 2", 37, 20, 0, 2},
      {"over the top-left", -9, -6, 0, -1},  {"over the bottom-right", 627, 341, 0, 2},
      {"wholly off the page", -40, 10, 0, -1},
  };
  PictureBuffer pic;
  pic.width = 29;
  pic.height = 17;
  for (int i = 0; i < pic.width * pic.height; ++i)
    pic.pixels.push_back(static_cast<std::uint8_t>((i * 7 / 3) % 5 == 0 ? 0 : (i * 5) % 16));
  for (int row = 0; row < 20; ++row) pic.pixels[row] = 0;  // a first row nearly blank
  // A figure in a wide surround of its key: rows blank, or set only near one edge or the middle.
  PictureBuffer framed;
  framed.width = 45;
  framed.height = 12;
  framed.pixels.assign(static_cast<std::size_t>(framed.width) * framed.height, 0);
  for (int y = 2; y < framed.height; ++y)
    for (int x = 0; x < framed.width; ++x) {
      // Gives rows with one run in the middle, rows with only the last column set, and rows with
      // two single pixels. The loop starts at y 2, so the first two rows stay blank.
      const bool set = (y % 3 == 0 && x >= 17 && x <= 26) || (y % 3 == 1 && x == 44) ||
                       (y % 3 == 2 && (x == 0 || x == 21));
      if (set) framed.pixels[y * framed.width + x] = static_cast<std::uint8_t>(1 + (x + y) % 15);
    }
  // A filled shape with a hole: few long runs a row, placed run by run.
  PictureBuffer solid;
  solid.width = 40;
  solid.height = 20;
  solid.pixels.assign(static_cast<std::size_t>(solid.width) * solid.height, 0);
  for (int y = 1; y < solid.height; ++y)
    for (int x = 3 + y % 4; x < solid.width - y % 3; ++x)
      if (!(y > 6 && y < 12 && x > 15 && x < 24))
        solid.pixels[y * solid.width + x] = static_cast<std::uint8_t>(1 + (x / 9 + y) % 15);
  // Makes sure that this shape really has runs, because otherwise the comparison below would not
  // cover placing by runs.
  ASSERT_FALSE(keyedSpans(solid, 0).runs.empty());
  for (const Case& c : cases)
    for (const PictureBuffer* shape : {&pic, &framed, &solid}) {
      // Hides the outer pic, which is only the first of the three shapes; from here on the name
      // means the shape in hand.
      const PictureBuffer& pic = *shape;
      SCOPED_TRACE(std::string(c.name) + (shape == &framed  ? ", framed"
                                          : shape == &solid ? ", solid"
                                                            : ""));
      Screen rows, spanned, dots;
      for (Screen* p : {&rows, &spanned, &dots}) {
        p->setGraphicsMode();
        // The pixels come before the text, because plotting in a cell makes the page forget its
        // character. Printed first, the text would be gone before the comparison of the dumps.
        for (int y = 0; y < kScreenHeight; ++y)
          for (int x = 0; x < kScreenWidth; ++x) p->plot(x, y, (x / 3 + y / 5) % 4);
        for (int r = 1; r <= kTextRows; ++r) {
          p->moveCursor(r, 1);
          // The last row gets 79 characters instead of 80, so that the printing does not reach the
          // end of the page, where a wrap could scroll it.
          p->printText(std::string(kTextColumns - (r == kTextRows), 'a' + r % 26));
        }
      }
      rows.placeKeyed(c.px, c.py, pic, c.key, c.through);
      spanned.placeKeyed(c.px, c.py, pic, keyedSpans(pic, c.key), c.through);
      for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
          // The plain form of the rule: skip the key, skip what is off the page, and respect
          // through. Each pixel is visited once, so reading the attribute from the page being
          // drawn on still gives the one from before the picture.
          const int v = pic.pixels[y * pic.width + x];
          const int px = c.px + x, py = c.py + y;
          const bool onPage = px >= 0 && py >= 0 && px < kScreenWidth && py < kScreenHeight;
          if (v != c.key && onPage && (c.through < 0 || dots.attributeAt(px, py) == c.through))
            dots.plot(px, py, v);
        }
      EXPECT_EQ(page(rows), page(dots));
      EXPECT_EQ(textDump(rows), textDump(dots));
      EXPECT_EQ(page(spanned), page(dots));
      EXPECT_EQ(textDump(spanned), textDump(dots));
    }
}

// A picture without text put back only where it was drawn on since gives the page and text grid
// that putting it back whole gives, the part reaching past the picture or the page or not.
TEST_F(ScreenTest, PartOfAPictureWhereItWasDrawnOnIsThePictureWhole) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
  };
  // The parts are given in page pixels. Some reach outside the picture or the page, so
  // restorePart() has to clip them itself.
  const Case cases[] = {
      {"inside", 40, 30, 97, 61},          {"over its left and top", -5, 0, 20, 22},
      {"past the page", 600, 300, 700, 400}, {"a single pixel", 50, 50, 50, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen part, whole;
    PictureBuffer behind;
    for (Screen* p : {&part, &whole}) {
      p->setGraphicsMode();
      p->moveCursor(1, 1);
      p->printText("boven");  // text outside the picture stays
      for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
          if (y >= 14) p->plot(x, y, (x / 3 + y / 5) % 4);
      p->capturePixels(-8, 14, 660, 340, behind);
      // placePicture() takes a logical point, so the pixel corner is converted back first.
      p->placePicture(p->toLogicalX(-8), p->toLogicalY(14), behind);
      // Drawn on within the part only.
      p->pixelFillRect(std::max(c.x1, 0), std::max(c.y1, 14), std::min(c.x2, 639),
                       std::min(c.y2, 349), 9);
    }
    // Outside the part both pages still show the picture, so putting back the part alone must make
    // them equal. Taking too little would leave some of colour 9 behind.
    part.restorePart(behind, c.x1, c.y1, c.x2, c.y2);
    whole.placePicture(whole.toLogicalX(-8), whole.toLogicalY(14), behind);
    EXPECT_EQ(page(part), page(whole));
    EXPECT_EQ(textDump(part), textDump(whole));
  }
}

// ------------------------------------------------------------------ draw strings

TEST_F(ScreenTest, BlankMoveDrawsNothingAndSetsThePen) {
  s.drawString("BM100,100");
  EXPECT_EQ(extentOf(s, 15).count, 0);
  s.drawString("R10");
  // The pen stays at 100,100 between the two strings, and R10 draws both its ends, columns 100 to
  // 110.
  const Box b = extentOf(s, 15);
  EXPECT_EQ(b.x1, 100);
  EXPECT_EQ(b.x2, 110);
  EXPECT_EQ(b.y1, 100);
  EXPECT_EQ(b.y2, 100);
}

TEST_F(ScreenTest, BlankAndReturnApplyToTheNextMoveOnly) {
  // The pen goes from 100,100 right and back again, down to 100,110, up unseen to 100,105, and
  // then right to 105,105, where the last point must be.
  s.drawString("BM100,100 NR10 D10 BU5 R5");
  EXPECT_EQ(s.attributeAt(110, 100), 15);  // NR10 drawn
  EXPECT_EQ(s.attributeAt(100, 110), 15);  // D10 from the returned pen
  EXPECT_EQ(s.attributeAt(100, 105), 15);
  EXPECT_EQ(s.attributeAt(105, 105), 15);  // R5 drawn after the blank BU5
  EXPECT_EQ(s.lastPoint().x, 105);
  EXPECT_EQ(s.lastPoint().y, 105);
}

TEST_F(ScreenTest, PenColourPersistsAcrossDrawStrings) {
  s.drawString("C4 BM10,10 R5");
  s.drawString("D5");
  EXPECT_EQ(s.attributeAt(15, 12), 4);
  EXPECT_EQ(extentOf(s, 15).count, 0);
}

TEST_F(ScreenTest, PenPositionIsTheLastPointOfOtherDrawing) {
  s.drawLine(0, 0, 50, 60, 2);
  // Strings and line calls share one last point: the line ends at 50,60, so R10 ends at 60,60, and
  // drawLineTo() below starts where BM put the pen.
  s.drawString("C6 R10");
  EXPECT_EQ(s.attributeAt(60, 60), 6);
  s.drawString("BM5,5");
  s.drawLineTo(5, 20, 7);
  EXPECT_EQ(s.attributeAt(5, 5), 7);
}

TEST_F(ScreenTest, PaintCommandFillsTheFramedBar) {
  standardWindow();
  // Draw strings count in pixels even with a window set. The frame runs from 65,95 to 326,83, BE5
  // moves unseen to 70,90 inside it, and P3,11 fills with 3 up to border 11: 260 columns by 11
  // rows.
  s.drawString("BM65,95 C11 R261 U12 L261 D12 BE5 P3,11");
  EXPECT_EQ(s.attributeAt(65, 95), 11);
  EXPECT_EQ(s.attributeAt(326, 83), 11);
  EXPECT_EQ(s.attributeAt(100, 90), 3);
  EXPECT_EQ(extentOf(s, 3).count, 260 * 11);
  EXPECT_EQ(s.attributeAt(100, 80), 0);
}

TEST_F(ScreenTest, TurnedUpGoesLeftAndIsStretched) {
  s.drawString("BM320,175 TA90 U10 TA0");
  const Box b = extentOf(s, 15);
  EXPECT_EQ(b.y1, 175);
  EXPECT_EQ(b.y2, 175);
  EXPECT_EQ(b.x2, 320);
  // A move turned sideways is divided by the aspect, so that it looks as long on the page as the
  // same move upward. Upright moves, as in the half turn below, keep their count of rows.
  EXPECT_EQ(b.x1, 320 - static_cast<int>(std::lround(10 / kDefaultAspect)));
  s.clearScreen();
  s.drawString("BM320,175 TA180 U10 TA0 R5");
  const Box c = extentOf(s, 15);
  EXPECT_EQ(c.y2, 185);  // down, not stretched
  EXPECT_EQ(c.x2, 325);  // TA0 turns back
}

// tipX is the column of the point and headX that of the upright stroke closing the head. The first
// string runs from 438 to 471, draws one slanted side and returns, draws the other down to
// 465,221, and closes it with U12 at 465,209.
struct ArrowCase {
  const char* commands;
  int tipX, headX;
};

class ArrowString : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(ArrowString, DrawsShaftAndClosedHead) {
  const ArrowCase c = GetParam();
  Screen s;
  s.setGraphicsMode();
  s.setWindow(-10, 20, 1320, 1260, true);
  // A pen colour that differs from the string's own: C15 must take over before the first stroke,
  // so no pixel of 4 may appear.
  s.setColor(4);
  s.drawString(c.commands);
  const int y = 215;
  const int dir = c.tipX > c.headX ? 1 : -1;
  EXPECT_EQ(s.attributeAt(c.tipX - dir * 33, y), 15);  // the tail
  EXPECT_EQ(s.attributeAt(c.tipX, y), 15);
  for (int k = 0; k <= 6; ++k) {
    EXPECT_EQ(s.attributeAt(c.tipX - dir * k, y - k), 15) << k;
    EXPECT_EQ(s.attributeAt(c.tipX - dir * k, y + k), 15) << k;
  }
  for (int yy = y - 6; yy <= y + 6; ++yy) EXPECT_EQ(s.attributeAt(c.headX, yy), 15) << yy;
  EXPECT_EQ(s.attributeAt(c.tipX + dir, y), 0);
  EXPECT_EQ(extentOf(s, 4).count, 0);
  // The string moved in pixels, but the last point is logical, so it is mapped back through the
  // window for the comparison.
  EXPECT_EQ(s.toPixelX(s.lastPoint().x), c.headX);
  EXPECT_EQ(s.toPixelY(s.lastPoint().y), y - 6);
}

INSTANTIATE_TEST_SUITE_P(Arrows, ArrowString,
                         ::testing::Values(ArrowCase{"C15 BM438,215 R33 NH6 G6 U12", 471, 465},
                                           ArrowCase{"C15 BM473,215 L33 NE6 F6 U12", 440, 446}));

TEST_F(ScreenTest, SplicedTextRunsAtThatPoint) {
  // X0; and X1; run the entries with those indexes. The turn set by the first one stays in force
  // afterwards, so U10 goes left and R7 goes up.
  const std::string_view refs[] = {"TA90", "R7"};
  s.drawString("BM100,100 X0; U10 X1; TA0", refs);
  EXPECT_EQ(s.attributeAt(100 - static_cast<int>(std::lround(10 / kDefaultAspect)), 100), 15);
  EXPECT_EQ(s.attributeAt(100 - 14, 100 - 5), 15);  // R7 under TA90 goes up
}

// ------------------------------------------------------------------ text

TEST_F(ScreenTest, GlyphPaintsItsWholeCellOverAttributeZero) {
  s.drawLine(0, 0, 639, 349, 9, LineStyle::FilledBox);
  s.setColor(14);
  s.moveCursor(3, 5);
  s.printText("A");
  const int x0 = 4 * kCellWidth, y0 = 2 * kCellHeight;
  int lit = 0;
  for (int r = 0; r < kCellHeight; ++r)
    for (int b = 0; b < kCellWidth; ++b) {
      const bool on = (kFont8x14['A'][r] >> (7 - b)) & 1;
      // Unlit pixels must become 0 and not keep the 9 underneath. Bit 7 of a font row is the
      // leftmost pixel.
      ASSERT_EQ(s.attributeAt(x0 + b, y0 + r), on ? 14 : 0);
      lit += on;
    }
  // Guards against an empty glyph, with which the comparison above would pass without any lit
  // pixel.
  EXPECT_GT(lit, 10);
  EXPECT_EQ(s.attributeAt(x0 + kCellWidth, y0), 9);
  EXPECT_EQ(s.cursorColumn(), 6);
}

TEST_F(ScreenTest, NewLineOnLastRowScrollsThePage) {
  s.drawLine(0, 0, 639, 349, 5, LineStyle::FilledBox);
  s.setPixel(10, 20, 12);
  s.moveCursor(25, 1);
  s.printText("Z", true);
  // The page moves up one cell of 14 rows, so the pixel on row 20 goes to row 6, and the Z printed
  // on row 25 is found in dump row 23, counted from 0.
  EXPECT_EQ(s.attributeAt(10, 6), 12);
  EXPECT_EQ(s.attributeAt(10, 20), 5);
  for (int y = kScreenHeight - kCellHeight; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; x += 7) ASSERT_EQ(s.attributeAt(x, y), 0);
  EXPECT_EQ(textDump(s)[23].substr(0, 1), "Z");
  EXPECT_EQ(s.cursorRow(), 25);
  EXPECT_EQ(s.cursorColumn(), 1);
}

TEST_F(ScreenTest, NewLineAboveLastRowDoesNotScroll) {
  s.setPixel(10, 20, 12);
  s.moveCursor(24, 1);
  s.printText("Z", true);
  EXPECT_EQ(s.attributeAt(10, 20), 12);
  EXPECT_EQ(s.cursorRow(), 25);
}

TEST_F(ScreenTest, TextWrapsAtColumn80) {
  s.moveCursor(2, 79);
  s.printText("abc");
  // Columns 79 and 80 take a and b; c wraps to column 1 of the next row and leaves the cursor at
  // column 2.
  EXPECT_EQ(textDump(s)[1].substr(78, 2), "ab");
  EXPECT_EQ(textDump(s)[2].substr(0, 1), "c");
  EXPECT_EQ(s.cursorRow(), 3);
  EXPECT_EQ(s.cursorColumn(), 2);
}

TEST_F(ScreenTest, NumbersAndTabs) {
  s.moveCursor(4, 1);
  s.printNumber(7);
  s.printNumber(-3);
  s.tabTo(20);
  s.printFormatted("##_-##", {5, 12});
  // A positive number has a blank in place of its sign, and each number is followed by a blank,
  // which fills six columns. Thirteen blanks lead to column 20. In the format, ## pads to two
  // places and the underscore makes the minus a literal character.
  EXPECT_EQ(textDump(s)[3].substr(0, 25), " 7 -3 " + std::string(13, ' ') + " 5-12 ");
  s.tabTo(10);  // behind the cursor: next row
  EXPECT_EQ(s.cursorRow(), 5);
  EXPECT_EQ(s.cursorColumn(), 10);
}

// Scrolling one row up takes row 3 to row 2 and frees row 6, the bottom of the rectangle;
// scrolling down takes row 2 to row 3 and frees row 2, its top.
struct ScrollCase {
  bool up;
  int movedFrom, movedTo, freed;  // text rows, counted from 0
};

class ScrollRect : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollRect, MovesTheRectangleAndFillsFreedRowsWithSeven) {
  const ScrollCase c = GetParam();
  Screen s;
  s.setGraphicsMode();
  for (int row = 0; row < 10; ++row) {
    s.moveCursor(row + 1, 1);
    // Each row is filled with its own letter, A for row 0 onward, so a letter in the dump tells
    // which row it came from.
    s.printText(std::string(30, static_cast<char>('A' + row)));
  }
  s.scrollTextRect(c.up, 1, 2, 5, 6, 14);
  const auto dump = textDump(s);
  EXPECT_EQ(dump[c.movedTo].substr(5, 10), std::string(10, static_cast<char>('A' + c.movedFrom)));
  // Outside the rectangle nothing moved.
  EXPECT_EQ(dump[c.movedTo].substr(0, 5), std::string(5, static_cast<char>('A' + c.movedTo)));
  EXPECT_EQ(dump[c.movedTo].substr(15, 5), std::string(5, static_cast<char>('A' + c.movedTo)));
  for (int y = c.freed * kCellHeight; y < (c.freed + 1) * kCellHeight; ++y) {
    for (int x = 5 * kCellWidth; x < 15 * kCellWidth; ++x) ASSERT_EQ(s.attributeAt(x, y), 7);
    EXPECT_NE(s.attributeAt(5 * kCellWidth - 1, y), 7);
    EXPECT_NE(s.attributeAt(15 * kCellWidth, y), 7);
  }
  // Rows 1 and 7 lie directly above and below the rectangle of rows 2 to 6 and must keep their
  // letters.
  EXPECT_EQ(dump[1].substr(5, 10), std::string(10, 'B'));
  EXPECT_EQ(dump[7].substr(5, 10), std::string(10, 'H'));
}

INSTANTIATE_TEST_SUITE_P(Directions, ScrollRect,
                         ::testing::Values(ScrollCase{true, 3, 2, 6}, ScrollCase{false, 2, 3, 2}));

TEST_F(ScreenTest, ScrollByMoreThanTheRectangleFreesAllOfIt) {
  s.moveCursor(3, 1);
  s.printText("XXXX");
  s.scrollTextRect(true, 9, 2, 0, 3, 3);
  // Nine rows are asked of a rectangle of two, so nothing is left to move and all 2 * 14 by 4 * 8
  // pixels are filled with 7.
  EXPECT_EQ(extentOf(s, 7).count, 2 * kCellHeight * 4 * kCellWidth);
}

// ------------------------------------------------------------------ palette

TEST(EgaColour, PrimaryAndSecondaryBits) {
  // Bits 0 to 2 add AA to blue, green and red, and bits 3 to 5 add 55 in the same order. 20 is
  // bits 2 and 4, red AA with green 55; 36 is bits 2 and 5, which both go to red and make FF.
  EXPECT_EQ(egaColourRgb(0), 0x000000u);
  EXPECT_EQ(egaColourRgb(1), 0x0000AAu);
  EXPECT_EQ(egaColourRgb(20), 0xAA5500u);  // brown
  EXPECT_EQ(egaColourRgb(56), 0x555555u);
  EXPECT_EQ(egaColourRgb(63), 0xFFFFFFu);
  EXPECT_EQ(egaColourRgb(36), 0xFF0000u);
  EXPECT_EQ(egaColourRgb(24), 0x005500u | 0x000055u);
}

TEST_F(ScreenTest, PaletteChangesAreSeenByTheBackend) {
  const auto before = s.changeCount();
  s.setPalette(1, 24);
  EXPECT_EQ(s.palette()[1], 24);
  // No pixel changes here, so a backend that watches the count would miss the new colour if
  // setPalette() did not raise it.
  EXPECT_GT(s.changeCount(), before);
  // An absent first colour leaves the pen alone; the second one goes into palette entry 0.
  s.setColor(std::nullopt, 3);
  EXPECT_EQ(s.palette()[0], 3);
}

}  // namespace
