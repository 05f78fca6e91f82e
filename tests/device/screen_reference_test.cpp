// The page's lines, circles and fills against plain forms of the same drawing made of plot()
// calls: the same pixels, and the same characters forgotten, wherever the drawing lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "device/screen.h"

using namespace tov::device;

namespace {

// A page with a character in every cell, so that every cell a drawing touches shows.
void printedPage(Screen& s) {
  s.setGraphicsMode();
  for (int row = 1; row <= kTextRows; ++row)
    for (int column = 1; column <= kTextColumns; ++column)
      s.drawGlyph(row, column, static_cast<std::uint8_t>('A' + (row + column) % 26), 7);
}

// Pixels and text grid the same; the first difference otherwise.
::testing::AssertionResult samePage(const Screen& a, const Screen& b) {
  const bool samePixels = std::memcmp(a.pixels(), b.pixels(), kScreenWidth * kScreenHeight) == 0;
  for (int i = 0; !samePixels && i < kScreenWidth * kScreenHeight; ++i)
    if (a.pixels()[i] != b.pixels()[i])
      return ::testing::AssertionFailure()
             << "pixel " << i % kScreenWidth << "," << i / kScreenWidth << ": "
             << int(a.pixels()[i]) << " against " << int(b.pixels()[i]);
  for (int row = 1; row <= kTextRows; ++row)
    for (int column = 1; column <= kTextColumns; ++column)
      if (a.printedAt(row, column) != b.printedAt(row, column))
        return ::testing::AssertionFailure() << "cell " << row << "," << column;
  return ::testing::AssertionSuccess();
}

// The line as the page draws it: from the first end, a step along x, y or both at a time.
void referenceLine(Screen& s, int x1, int y1, int x2, int y2, int attribute) {
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    s.plot(x1, y1, attribute);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

TEST(ScreenReference, LinesInEveryDirectionOnAndOffThePage) {
  Screen drawn, plotted;
  printedPage(drawn);
  printedPage(plotted);
  std::vector<int> deltas;
  for (int d = -13; d <= 13; ++d) deltas.push_back(d);
  for (int d : {40, 97, 333, 700, 2100}) {
    deltas.push_back(d);
    deltas.push_back(-d);
  }
  // The middle, the corners and the edges: lines wholly on the page, leaving it, or only
  // touching it at one end.
  const int origins[][2] = {{320, 175}, {0, 0},      {639, 349},   {2, 346},
                            {636, 1},   {-3, 170},   {330, 352},   {-500, -400},
                            {1000, 600}};
  int colour = 0;
  for (const auto& o : origins)
    for (int dx : deltas)
      for (int dy : deltas) {
        colour = colour % 15 + 1;
        drawn.pixelLine(o[0], o[1], o[0] + dx, o[1] + dy, colour);
        referenceLine(plotted, o[0], o[1], o[0] + dx, o[1] + dy, colour);
        ASSERT_TRUE(samePage(drawn, plotted))
            << "from " << o[0] << "," << o[1] << " by " << dx << "," << dy;
      }
}

// The outline as the page defines it: the points at n even steps of the angle, rounded, and a
// line between two of them that do not touch.
void referenceCircle(Screen& s, double cx, double cy, double rx, double ry, int attribute) {
  auto round = [](double v) { return static_cast<int>(std::nearbyint(v)); };
  if (rx < 0.5 && ry < 0.5) {
    s.plot(round(cx), round(cy), attribute);
    return;
  }
  const double a2 = 2 * std::numbers::pi;
  const double step = std::min(0.05, 0.7 / std::max(rx, ry));
  const int n = std::max(1, static_cast<int>(std::ceil(a2 / step)));
  int ox = round(cx + rx), oy = round(cy - ry * std::sin(0.0));
  s.plot(ox, oy, attribute);
  for (int i = 1; i <= n; ++i) {
    const double t = a2 * i / n;
    const int px = round(cx + rx * std::cos(t)), py = round(cy - ry * std::sin(t));
    referenceLine(s, ox, oy, px, py, attribute);
    ox = px;
    oy = py;
  }
}

TEST(ScreenReference, CirclesOnThePageAndOverItsEdges) {
  struct Case {
    double x, y, radius, aspect;
  };
  // Whole on the page, at each edge and corner, around the page, and of a pixel or two.
  const Case cases[] = {{320, 175, 100, kDefaultAspect}, {320.5, 175.25, 57.3, 1.0},
                        {3, 175, 40, kDefaultAspect},    {636, 100, 25, 0.5},
                        {320, 2, 60, 2.0},               {200, 348, 33.3, kDefaultAspect},
                        {0, 0, 90, 1.0},                 {639, 349, 12, kDefaultAspect},
                        {320, 175, 500, kDefaultAspect}, {-30, 175, 31, 1.0},
                        {100, 100, 0.4, 1.0},            {101, 101, 1.2, kDefaultAspect},
                        {50, 300, 3, 0.3},               {600, 20, 250, 4.0}};
  for (const Case& c : cases) {
    Screen drawn, plotted;
    printedPage(drawn);
    printedPage(plotted);
    drawn.drawCircle(c.x, c.y, c.radius, 12, std::nullopt, std::nullopt, c.aspect);
    const double rx = c.aspect < 1 ? c.radius : c.radius / c.aspect;
    const double ry = c.aspect < 1 ? c.radius * c.aspect : c.radius;
    referenceCircle(plotted, c.x, c.y, rx, ry, 12);
    EXPECT_TRUE(samePage(drawn, plotted)) << c.x << "," << c.y << " radius " << c.radius;
  }
}

// The fill as the page defines it: every pixel reached from the seed through its four
// neighbours without crossing the border attribute, painted as plot() paints it.
void referenceFill(Screen& s, int x, int y, int border, const std::string& tile, int fill) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  if (s.attributeAt(x, y) == border) return;
  std::vector<bool> seen(kScreenWidth * kScreenHeight);
  std::vector<int> todo{y * kScreenWidth + x};
  seen[todo[0]] = true;
  std::vector<int> reached;
  while (!todo.empty()) {
    const int at = todo.back();
    todo.pop_back();
    reached.push_back(at);
    const int px = at % kScreenWidth, py = at / kScreenWidth;
    const int next[][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
    for (const auto& n : next) {
      if (n[0] < 0 || n[1] < 0 || n[0] >= kScreenWidth || n[1] >= kScreenHeight) continue;
      const int i = n[1] * kScreenWidth + n[0];
      if (seen[i] || s.attributeAt(n[0], n[1]) == border) continue;
      seen[i] = true;
      todo.push_back(i);
    }
  }
  for (int at : reached) {
    const int px = at % kScreenWidth, py = at / kScreenWidth;
    int colour = fill;
    if (!tile.empty()) {
      const int row = py % static_cast<int>(tile.size() / 4);
      colour = 0;
      for (int plane = 0; plane < 4; ++plane)
        if ((static_cast<unsigned char>(tile[row * 4 + plane]) >> (7 - px % 8)) & 1)
          colour |= 1 << plane;
    }
    s.plot(px, py, colour);
  }
}

TEST(ScreenReference, FillsOfOpenShapesUpToThePageEdges) {
  // Shapes with gaps, pixels of the fill colour and of other colours inside, lines to the edges.
  auto shapes = [](Screen& s) {
    printedPage(s);
    s.drawLine(100, 60, 400, 300, 15, LineStyle::Box);
    s.pixelLine(100, 180, 250, 180, 15);
    s.pixelLine(251, 181, 399, 181, 15);  // a diagonal gap the fill passes only one way
    s.pixelLine(0, 20, 639, 40, 15);
    s.pixelLine(500, 0, 520, 349, 15);
    s.pixelFillRect(140, 100, 150, 110, 4);
    s.pixelFillRect(160, 100, 170, 110, 15);
    s.drawCircle(300, 250, 30, 15);
    s.drawCircle(560, 200, 50, 15);
    s.plot(101, 61, 2);
    for (int x = 0; x < kScreenWidth; x += 7) s.plot(x, 300 + x % 40, 15);
    s.pixelLine(400, 320, 410, 349, 9);
  };
  struct Case {
    int x, y, border;
    std::string tile;
    int fill;
  };
  const std::string stripes{'\xf0', '\x0f', '\0', '\0', '\x81', '\0', '\x42', '\x18'};
  const Case cases[] = {{200, 120, 15, "", 2},      {200, 120, 15, "", 15},
                        {5, 5, 15, "", 3},          {600, 345, 15, "", 1},
                        {300, 250, 15, stripes, 0}, {200, 250, 4, "", 6},
                        {5, 100, 9, stripes, 0},    {160, 100, 15, "", 2}};
  for (const Case& c : cases) {
    Screen painted, plotted;
    shapes(painted);
    shapes(plotted);
    if (c.tile.empty())
      painted.paintArea(c.x, c.y, c.fill, c.border);
    else
      painted.paintTile(c.x, c.y, c.tile, c.border);
    referenceFill(plotted, c.x, c.y, c.border, c.tile, c.fill);
    EXPECT_TRUE(samePage(painted, plotted)) << "seed " << c.x << "," << c.y;
  }
}

}  // namespace
