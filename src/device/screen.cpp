#include "device/screen.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

#include "text/text.h"

namespace tov::device {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

int roundEven(double v) {
  // Keeps the cast to int in range for huge values; 1e7 still lies far off the page, so a clamped
  // point stays outside. With the shift below, 2.5 gives 2 and 3.5 gives 4.
  v = std::clamp(v, -1e7, 1e7);
  // Rounds to the nearest integer, a half to the even one, as nearbyint does in the default
  // rounding mode, without its call: adding 1.5 * 2^52 leaves no fraction bits.
  constexpr double kShift = 6755399441055744.0;
  return static_cast<int>((v + kShift) - kShift);
}

bool onPage(int x, int y) { return x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight; }

// For every glyph row byte, its eight pixels as bytes in memory order: 0xFF under a set bit
// (bit 7 the leftmost pixel), 0 elsewhere.
constexpr std::array<std::uint64_t, 256> makeGlyphRowMasks() {
  std::array<std::uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    std::array<std::uint8_t, 8> bytes{};
    for (int b = 0; b < 8; ++b) bytes[b] = (bits >> (7 - b)) & 1 ? 0xFF : 0;
    // The compilers' own form: the browser build's C++ library has no std::bit_cast.
    masks[bits] = __builtin_bit_cast(std::uint64_t, bytes);
  }
  return masks;
}
constexpr std::array<std::uint64_t, 256> kGlyphRowMask = makeGlyphRowMasks();
constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;

// A run of one byte, as the rows of fills and discs and the cells under a drawing are: short
// ones by plain stores, since the compiler makes a memset a string instruction, slow to start
// (and would make the loop below one again).
#if defined(__GNUC__) && !defined(__clang__)
[[gnu::optimize("no-tree-loop-distribute-patterns")]]
#endif
[[gnu::noinline]] void fillRow(std::uint8_t* to, std::uint8_t value, std::size_t n) {
  const std::uint64_t word = kEveryByte * value;
  if (n >= 8) {
    if (n > 256) {
      std::memset(to, value, n);
      return;
    }
    for (std::size_t i = 0; i + 8 < n; i += 8) std::memcpy(to + i, &word, 8);
    std::memcpy(to + n - 8, &word, 8);
  } else if (n >= 4) {
    std::memcpy(to, &word, 4);
    std::memcpy(to + n - 4, &word, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = value;
  }
}

// The text cell of a pixel on the page. In a loop of single pixels a division by the constant,
// not the table below: there a load in among the stores of the drawing waits on them.
inline int cellOf(int x, int y) {
  return static_cast<int>(static_cast<unsigned>(y) / kCellHeight * kTextColumns +
                          (static_cast<unsigned>(x) >> 3));
}

// For every pixel row, the index of its first text cell.
constexpr std::array<std::uint16_t, kScreenHeight> makeCellRowStarts() {
  std::array<std::uint16_t, kScreenHeight> starts{};
  for (int y = 0; y < kScreenHeight; ++y)
    starts[y] = static_cast<std::uint16_t>(y / kCellHeight * kTextColumns);
  return starts;
}
constexpr std::array<std::uint16_t, kScreenHeight> kCellRowStart = makeCellRowStarts();

// For the lengths of a line on the page, 2^kLineShift / (2 * length) rounded up: the product with
// it, shifted, divides by 2 * length exactly for every numerator such a line needs.
constexpr int kLineShift = 40;
// Lines shorter than this: a numerator (at most 2 * length^2 + length) times the reciprocal's
// rounding error (below 2 * length) stays below 2^kLineShift, which keeps the shifted product
// the exact quotient.
constexpr int kFormulaLength = 2048;
constexpr std::array<std::uint64_t, kScreenWidth> makeLineReciprocals() {
  std::array<std::uint64_t, kScreenWidth> r{};
  for (int n = 1; n < kScreenWidth; ++n)
    r[n] = ((std::uint64_t{1} << kLineShift) + 2 * n - 1) / (2 * static_cast<std::uint64_t>(n));
  return r;
}
constexpr std::array<std::uint64_t, kScreenWidth> kLineReciprocal = makeLineReciprocals();

}  // namespace

// Bits 0 to 2 are the strong blue, green and red, bits 3 to 5 the weak ones. Colour 20 is strong
// red with weak green, 0xAA5500, and 63 is white.
std::uint32_t egaColourRgb(int c) {
  c &= 63;
  auto level = [](int primary, int secondary) { return primary * 0xAA + secondary * 0x55; };
  std::uint32_t r = level((c >> 2) & 1, (c >> 5) & 1);
  std::uint32_t g = level((c >> 1) & 1, (c >> 4) & 1);
  std::uint32_t b = level(c & 1, (c >> 3) & 1);
  return (r << 16) | (g << 8) | b;
}

std::array<std::uint8_t, 16> defaultEgaPalette() {
  // Attribute 6 maps to 20, which is brown, where 6 would be a dark yellow. Attributes 8 to 15 are
  // 0 to 7 with the three weak bits, 56, added.
  return {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
}

Screen::Screen()
    : pixels_(kScreenWidth * kScreenHeight, 0),
      fillMarks_(kScreenWidth * kScreenHeight, 0),
      palette_(defaultEgaPalette()) {
  fillStack_.reserve(4096);
}

// ---------------------------------------------------------------- set-up and colour

void Screen::setGraphicsMode() {
  palette_ = defaultEgaPalette();
  foreground_ = 15;
  drawColour_ = 15;
  drawAngle_ = 0;
  drawScale_ = 4;
  // The window has to go first: clearScreen() sets the last point through the scale in force.
  clearWindow();
  clearScreen();
}

// A mathematical window with y from -1 to 1 puts y = 1 on row 0 and y = -1 on the last row,
// because its y factor is negative. The corners must differ in both x and y, since their distance
// is a divisor. last_ keeps its logical numbers, so it may mean another pixel afterwards.
void Screen::setWindow(double x1, double y1, double x2, double y2, bool screenOriented) {
  windowSet_ = true;
  // The corners may come in either order; the smaller x is column 0. A screen-oriented window
  // puts the smaller y on row 0, a mathematical one the larger.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  winX1_ = x1;
  scaleX_ = (kScreenWidth - 1) / (x2 - x1);
  if (screenOriented) {
    winY1_ = y1;
    scaleY_ = (kScreenHeight - 1) / (y2 - y1);
  } else {
    winY1_ = y2;
    scaleY_ = -(kScreenHeight - 1) / (y2 - y1);
  }
}

void Screen::clearWindow() {
  windowSet_ = false;
  winX1_ = winY1_ = 0;
  scaleX_ = scaleY_ = 1;
}

// One entry recolours everything drawn with that attribute at once, without writing a pixel. Both
// numbers wrap: attribute 16 is 0, and so is colour 64.
void Screen::setPalette(int attribute, int displayColour) {
  palette_[attribute & 15] = static_cast<std::uint8_t>(displayColour & 63);
  ++changes_;
}

// A new foreground also replaces the colour left by a C command in a draw string. The background
// is palette entry 0, so all pixels with attribute 0 change with it.
void Screen::setColor(std::optional<int> fg, std::optional<int> background) {
  if (fg) {
    foreground_ = *fg & 15;
    drawColour_ = foreground_;
  }
  if (background) setPalette(0, *background);
}

void Screen::clearScreen() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  printed_.fill(0);
  cursorRow_ = 1;
  cursorColumn_ = 1;
  last_ = {toLogicalX(kScreenWidth / 2), toLogicalY(kScreenHeight / 2)};
  ++changes_;
}

int Screen::toPixelX(double x) const { return roundEven((x - winX1_) * scaleX_); }
int Screen::toPixelY(double y) const { return roundEven((y - winY1_) * scaleY_); }
double Screen::toLogicalX(double px) const { return px / scaleX_ + winX1_; }
double Screen::toLogicalY(double py) const { return py / scaleY_ + winY1_; }

// ---------------------------------------------------------------- pixel primitives

void Screen::clearCells(int x1, int y1, int x2, int y2) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  const int c1 = x1 / kCellWidth, c2 = x2 / kCellWidth;
  for (int row = y1 / kCellHeight; row <= y2 / kCellHeight; ++row)
    fillRow(&printed_[row * kTextColumns + c1], 0, static_cast<std::size_t>(c2 - c1 + 1));
}

void Screen::plot(int px, int py, int attribute) {
  if (onPage(px, py)) {
    pixels_[py * kScreenWidth + px] = static_cast<std::uint8_t>(attribute & 15);
    clearCellAt(px, py);
    ++changes_;
  }
}

namespace {

// Eight pixels at once: bit 7 of each byte set where the byte is not zero.
inline std::uint64_t nonZeroBytes(std::uint64_t v) {
  constexpr std::uint64_t low7 = 0x7f7f7f7f7f7f7f7fULL;
  return (((v & low7) + low7) | v) & ~low7;
}

inline std::uint64_t everyByte(std::uint8_t b) { return 0x0101010101010101ULL * b; }

// Sixteen pixels, two cells, at once where the compiler has vectors (any target: it splits them
// where it has none).
typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));
typedef std::uint64_t Words2 __attribute__((vector_size(16)));

// One row of a picture. The rows of moving figures are short, a few dozen pixels: copied here
// sixteen at a time (the last sixteen overlapping what went before) they cost a few
// instructions, where a call of the library's copy costs more than the copying. Long rows go to
// the library. The loop is kept a loop: the compiler would turn it back into that call.
#if defined(__GNUC__) && !defined(__clang__)
[[gnu::optimize("no-tree-loop-distribute-patterns")]]
#endif
inline void copyRow(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  if (n >= 16) {
    if (n > 512) {
      std::memcpy(to, from, n);
      return;
    }
    Bytes16 v;
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
      std::memcpy(&v, from + i, 16);
      std::memcpy(to + i, &v, 16);
    }
    if (i < n) {
      std::memcpy(&v, from + n - 16, 16);
      std::memcpy(to + n - 16, &v, 16);
    }
  } else if (n >= 8) {
    std::uint64_t a, b;
    std::memcpy(&a, from, 8);
    std::memcpy(&b, from + n - 8, 8);
    std::memcpy(to, &a, 8);
    std::memcpy(to + n - 8, &b, 8);
  } else if (n >= 4) {
    std::uint32_t a, b;
    std::memcpy(&a, from, 4);
    std::memcpy(&b, from + n - 4, 4);
    std::memcpy(to, &a, 4);
    std::memcpy(to + n - 4, &b, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

}  // namespace

namespace {

// Whether any of n bytes is not zero: all of them looked at, eight at a time, without a branch
// per byte.
bool anyNonZero(const std::uint8_t* p, std::size_t n) {
  std::uint64_t any = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t v;
    std::memcpy(&v, p + i, 8);
    any |= v;
  }
  for (; i < n; ++i) any |= p[i];
  return any != 0;
}

}  // namespace

KeyedSpans keyedSpans(const PictureBuffer& b, int key) {
  KeyedSpans spans;
  spans.key = key & 15;
  spans.rows.resize(static_cast<std::size_t>(std::max(b.height, 0)));
  for (int y = 0; y < b.height; ++y) {
    const std::uint8_t* row = b.pixels.data() + static_cast<std::size_t>(y) * b.width;
    int first = 0, last = b.width;
    while (first < last && row[first] == spans.key) ++first;
    while (last > first && row[last - 1] == spans.key) --last;
    spans.rows[y] = {first, last};
  }
  // The runs, kept where they average at least eight pixels: copying a run costs about what
  // sixteen pixels of the spans cost, so short runs would not pay.
  std::size_t inRuns = 0;
  spans.rowRuns.reserve(static_cast<std::size_t>(std::max(b.height, 0)) + 1);
  for (int y = 0; y < b.height; ++y) {
    const std::uint8_t* row = b.pixels.data() + static_cast<std::size_t>(y) * b.width;
    spans.rowRuns.push_back(static_cast<int>(spans.runs.size()));
    for (int x = spans.rows[y].first; x < spans.rows[y].second;) {
      if (row[x] == spans.key) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < spans.rows[y].second && row[x] != spans.key) ++x;
      spans.runs.push_back({start, x});
      inRuns += static_cast<std::size_t>(x - start);
    }
  }
  spans.rowRuns.push_back(static_cast<int>(spans.runs.size()));
  if (inRuns < 8 * spans.runs.size()) {
    spans.runs.clear();
    spans.rowRuns.clear();
  }
  return spans;
}

void Screen::placeKeyed(int px, int py, const PictureBuffer& b, int key, int through) {
  placeKeyedRows(px, py, b, key, through, nullptr);
}

void Screen::placeKeyed(int px, int py, const PictureBuffer& b, const KeyedSpans& spans,
                        int through) {
  const bool fits = spans.rows.size() == static_cast<std::size_t>(std::max(b.height, 0));
  if (fits && through < 0 && spans.rowRuns.size() == spans.rows.size() + 1) {
    placeRuns(px, py, b, spans);
    return;
  }
  placeKeyedRows(px, py, b, spans.key, through, fits ? spans.rows.data() : nullptr);
}

void Screen::placeRuns(int px, int py, const PictureBuffer& b, const KeyedSpans& spans) {
  const int y0 = std::max(py, 0), y1 = std::min(py + b.height, kScreenHeight);
  bool wrote = false;
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* src = b.pixels.data() + static_cast<std::size_t>(y - py) * b.width;
    std::uint8_t* dst = pixels_.data() + y * kScreenWidth;
    std::uint8_t* cells = &printed_[y / kCellHeight * kTextColumns];
    for (int r = spans.rowRuns[y - py]; r < spans.rowRuns[y - py + 1]; ++r) {
      const int x = std::max(px + spans.runs[r].first, 0);
      const int end = std::min(px + spans.runs[r].second, kScreenWidth);
      if (x >= end) continue;
      copyRow(dst + x, src + (x - px), static_cast<std::size_t>(end - x));
      fillRow(cells + x / kCellWidth, 0,
              static_cast<std::size_t>((end - 1) / kCellWidth - x / kCellWidth + 1));
      wrote = true;
    }
  }
  if (wrote) ++changes_;
}

void Screen::placeKeyedRows(int px, int py, const PictureBuffer& b, int key, int through,
                            const std::pair<int, int>* spans) {
  const int x0 = std::max(px, 0), x1 = std::min(px + b.width, kScreenWidth);
  const int y0 = std::max(py, 0), y1 = std::min(py + b.height, kScreenHeight);
  if (x0 >= x1 || y0 >= y1) return;
  const std::uint64_t keys = everyByte(static_cast<std::uint8_t>(key & 15));
  const std::uint64_t throughs = everyByte(static_cast<std::uint8_t>(through & 15));
  bool wrote = false;
  // The pixels of one cell row at a time: each byte written where the picture's is not the key
  // (and the page's is the attribute gone through); the cell forgotten where any was written.
  // A whole cell: eight bytes at once.
  auto cell = [&](const std::uint8_t* src, std::uint8_t* dst, std::uint8_t& printed) {
    std::uint64_t from, to;
    std::memcpy(&from, src, 8);
    std::memcpy(&to, dst, 8);
    std::uint64_t write = nonZeroBytes(from ^ keys);
    if (through >= 0) write &= ~nonZeroBytes(to ^ throughs);
    if (write == 0) return;
    const std::uint64_t mask = (write >> 7) * 0xff;
    to = (to & ~mask) | (from & mask);
    std::memcpy(dst, &to, 8);
    printed = 0;
    wrote = true;
  };
  // Two whole cells.
  Bytes16 keys16, throughs16;
  std::memcpy(&keys16, &keys, 8);
  std::memcpy(reinterpret_cast<std::uint8_t*>(&keys16) + 8, &keys, 8);
  std::memcpy(&throughs16, &throughs, 8);
  std::memcpy(reinterpret_cast<std::uint8_t*>(&throughs16) + 8, &throughs, 8);
  auto cells2 = [&](const std::uint8_t* src, std::uint8_t* dst, std::uint8_t* printed) {
    Bytes16 from, to;
    std::memcpy(&from, src, 16);
    std::memcpy(&to, dst, 16);
    Bytes16 write = reinterpret_cast<Bytes16>(from != keys16);
    if (through >= 0) write &= reinterpret_cast<Bytes16>(to == throughs16);
    const Words2 halves = reinterpret_cast<Words2>(write);
    if ((halves[0] | halves[1]) == 0) return;
    to = (to & ~write) | (from & write);
    std::memcpy(dst, &to, 16);
    if (halves[0]) printed[0] = 0;
    if (halves[1]) printed[1] = 0;
    wrote = true;
  };
  // Part of a cell at an edge of the picture, byte by byte.
  auto partCell = [&](const std::uint8_t* src, std::uint8_t* dst, int n, std::uint8_t& printed) {
    bool any = false;
    for (int i = 0; i < n; ++i)
      if (src[i] != (key & 15) && (through < 0 || dst[i] == (through & 15))) {
        dst[i] = src[i] & 15;
        any = true;
      }
    if (any) {
      printed = 0;
      wrote = true;
    }
  };
  for (int y = y0; y < y1; ++y) {
    // The picture's row, and the page's, from the picture's left edge.
    const std::uint8_t* src = b.pixels.data() + static_cast<std::size_t>(y - py) * b.width;
    std::uint8_t* dst = pixels_.data() + y * kScreenWidth;
    std::uint8_t* cells = &printed_[y / kCellHeight * kTextColumns];
    // Only the part of the row from its first to its last pixel that is not the key: the
    // surround of a figure is passed over eight pixels at a time, or at once with its spans.
    int x = x0, end = x1;
    if (spans) {
      x = std::max(x, px + spans[y - py].first);
      end = std::min(end, px + spans[y - py].second);
    }
    while (!spans && x + 8 <= end) {
      std::uint64_t v;
      std::memcpy(&v, src + (x - px), 8);
      if (nonZeroBytes(v ^ keys)) break;
      x += 8;
    }
    while (!spans && end - 8 >= x) {
      std::uint64_t v;
      std::memcpy(&v, src + (end - 8 - px), 8);
      if (nonZeroBytes(v ^ keys)) break;
      end -= 8;
    }
    if (x >= end) continue;
    if (x % kCellWidth) {
      const int n = std::min(kCellWidth - x % kCellWidth, end - x);
      partCell(src + (x - px), dst + x, n, cells[x / kCellWidth]);
      x += n;
    }
    for (; x + 2 * kCellWidth <= end; x += 2 * kCellWidth)
      cells2(src + (x - px), dst + x, &cells[x / kCellWidth]);
    for (; x + kCellWidth <= end; x += kCellWidth)
      cell(src + (x - px), dst + x, cells[x / kCellWidth]);
    if (x < end) partCell(src + (x - px), dst + x, end - x, cells[x / kCellWidth]);
  }
  if (wrote) ++changes_;
}

void Screen::pixelLine(int x1, int y1, int x2, int y2, int attribute) {
  // Far-off lines are cut to a margin around the page first so that they cost nothing.
  constexpr int kFar = 4096;
  if (std::abs(x1) > kFar || std::abs(x2) > kFar || std::abs(y1) > kFar || std::abs(y2) > kFar) {
    double ax = x1, ay = y1, bx = x2, by = y2;
    double t0 = 0, t1 = 1, dx = bx - ax, dy = by - ay;
    const double lo = -2, hiX = kScreenWidth + 1, hiY = kScreenHeight + 1;
    auto clip = [&](double p, double q) {
      if (p == 0) return q >= 0;
      double r = q / p;
      if (p < 0) {
        if (r > t1) return false;
        t0 = std::max(t0, r);
      } else {
        if (r < t0) return false;
        t1 = std::min(t1, r);
      }
      return true;
    };
    if (!clip(-dx, ax - lo) || !clip(dx, hiX - ax) || !clip(-dy, ay - lo) || !clip(dy, hiY - ay))
      return;
    x1 = roundEven(ax + t0 * dx);
    y1 = roundEven(ay + t0 * dy);
    x2 = roundEven(ax + t1 * dx);
    y2 = roundEven(ay + t1 * dy);
  }
  if (y1 == y2) {
    // A row (the fills of discs and triangles are made of them): the same pixels in one go.
    const int from = std::max(std::min(x1, x2), 0), to = std::min(std::max(x1, x2), kScreenWidth - 1);
    if (y1 >= 0 && y1 < kScreenHeight && from <= to) {
      fillRow(&pixels_[y1 * kScreenWidth + from], static_cast<std::uint8_t>(attribute & 15),
              static_cast<std::size_t>(to - from + 1));
      clearCells(from, y1, to, y1);
    }
    ++changes_;
    return;
  }
  const std::uint8_t a = static_cast<std::uint8_t>(attribute & 15);
  // The line keeps within the rectangle of its ends: beside the page, it draws nothing.
  if (std::max(x1, x2) < 0 || std::min(x1, x2) >= kScreenWidth || std::max(y1, y2) < 0 ||
      std::min(y1, y2) >= kScreenHeight) {
    ++changes_;
    return;
  }
  if (std::max(std::abs(x2 - x1), std::abs(y2 - y1)) < kFormulaLength) {
    clippedLine(x1, y1, x2, y2, a);
    ++changes_;
    return;
  }
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  // Plain pointers: a byte stored through the vector would make every step reload it.
  std::uint8_t* const page = pixels_.data();
  std::uint8_t* const cells = printed_.data();
  for (;;) {
    if (onPage(x1, y1)) {
      page[y1 * kScreenWidth + x1] = a;
      cells[cellOf(x1, y1)] = 0;
    }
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
  ++changes_;
}

// The pixels of pixelLine's loop above without its steps: along the longer axis the line moves
// at every pixel, and at pixel k it has moved along the shorter one by
// floor((2k * minor + major) / (2 * major)), the error terms summed up. Taken as a fixed-point
// product (exact for lines shorter than kFormulaLength), no pixel waits for the one before it;
// and since both coordinates only grow or only shrink with k, the pixels on the page are those
// of one range of k, found at the start, so that none needs a page test.
void Screen::clippedLine(int x1, int y1, int x2, int y2, std::uint8_t a) {
  const int ax = std::abs(x2 - x1), ay = std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const bool alongX = ax >= ay;
  const int major = std::max(ax, ay), minor = std::min(ax, ay);
  const std::uint64_t reciprocal =
      major < kScreenWidth ? kLineReciprocal[major]
                           : ((std::uint64_t{1} << kLineShift) + 2 * major - 1) / (2 * static_cast<std::uint64_t>(major));
  const std::uint64_t step = 2 * static_cast<std::uint64_t>(minor) * reciprocal;
  const std::uint64_t first = static_cast<std::uint64_t>(major) * reciprocal;
  // The range of k on the page: along the longer axis, where its coordinate lies on the page ...
  const int along1 = alongX ? x1 : y1, alongSign = alongX ? sx : sy;
  const int alongLast = (alongX ? kScreenWidth : kScreenHeight) - 1;
  const int across1 = alongX ? y1 : x1, acrossSign = alongX ? sy : sx;
  const int acrossLast = (alongX ? kScreenHeight : kScreenWidth) - 1;
  std::int64_t kFrom = std::max(0, alongSign > 0 ? -along1 : along1 - alongLast);
  std::int64_t kTo = std::min(major, alongSign > 0 ? alongLast - along1 : along1);
  // ... and where the move along the shorter one, floor((2k * minor + major) / (2 * major)),
  // keeps its coordinate on the page: from lo to hi.
  const std::int64_t lo = acrossSign > 0 ? -across1 : across1 - acrossLast;
  const std::int64_t hi = acrossSign > 0 ? acrossLast - across1 : across1;
  const std::int64_t twiceMinor = 2 * static_cast<std::int64_t>(minor);
  if (hi < 0) return;
  if (lo > 0) {
    if (minor == 0) return;
    kFrom = std::max(kFrom, (2 * major * lo - major + twiceMinor - 1) / twiceMinor);
  }
  if (minor > 0)
    kTo = std::min(kTo, (2 * major * (hi + 1) - major + twiceMinor - 1) / twiceMinor - 1);
  if (kFrom > kTo) return;
  // From the first end: the step along the longer axis, and along the shorter one.
  const std::ptrdiff_t origin = static_cast<std::ptrdiff_t>(y1) * kScreenWidth + x1;
  const std::ptrdiff_t alongStep = alongX ? sx : sy * kScreenWidth;
  const std::ptrdiff_t acrossStep = alongX ? sy * kScreenWidth : sx;
  std::uint8_t* const page = pixels_.data();
  std::uint64_t sum = first + static_cast<std::uint64_t>(kFrom) * step;
  for (std::ptrdiff_t k = kFrom; k <= kTo; ++k, sum += step)
    page[origin + k * alongStep + static_cast<std::ptrdiff_t>(sum >> kLineShift) * acrossStep] = a;
  // The cells, a stretch at a time that stays within one cell along the longer axis: the line
  // moves by at most a pixel a step, so it touches every cell between those of the stretch's
  // two ends.
  auto at = [&](std::int64_t k, int& x, int& y) {
    const int off = static_cast<int>((first + static_cast<std::uint64_t>(k) * step) >> kLineShift);
    const int kk = static_cast<int>(k);
    x = x1 + sx * (alongX ? kk : off);
    y = y1 + sy * (alongX ? off : kk);
  };
  const int cell = alongX ? kCellWidth : kCellHeight;
  const int startIn = static_cast<int>(along1 + alongSign * kFrom) % cell;
  std::uint8_t* const cells = printed_.data();
  for (std::int64_t k0 = kFrom, k1 = kFrom + (alongSign > 0 ? cell - startIn : startIn + 1) - 1;
       k0 <= kTo; k0 = k1 + 1, k1 += cell) {
    int xa, ya, xb, yb;
    at(k0, xa, ya);
    at(std::min(k1, kTo), xb, yb);
    const int rowA = kCellRowStart[std::min(ya, yb)], rowB = kCellRowStart[std::max(ya, yb)];
    const int columnA = std::min(xa, xb) >> 3, columnB = std::max(xa, xb) >> 3;
    for (int row = rowA; row <= rowB; row += kTextColumns)
      for (int column = columnA; column <= columnB; ++column) cells[row + column] = 0;
  }
}

void Screen::pixelFillRect(int x1, int y1, int x2, int y2, int attribute) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  const std::uint8_t a = static_cast<std::uint8_t>(attribute & 15);
  if (x1 == 0 && x2 == kScreenWidth - 1) {
    // Whole rows lie one after the other: one fill.
    std::memset(&pixels_[y1 * kScreenWidth], a,
                static_cast<std::size_t>(y2 - y1 + 1) * kScreenWidth);
  } else {
    for (int y = y1; y <= y2; ++y)
      fillRow(&pixels_[y * kScreenWidth + x1], a, static_cast<std::size_t>(x2 - x1 + 1));
  }
  clearCells(x1, y1, x2, y2);
  ++changes_;
}

// ---------------------------------------------------------------- logical drawing

void Screen::drawLine(double x1, double y1, double x2, double y2, std::optional<int> colour,
                      LineStyle style) {
  const int c = colourOr(colour);
  const int px1 = toPixelX(x1), py1 = toPixelY(y1), px2 = toPixelX(x2), py2 = toPixelY(y2);
  switch (style) {
    case LineStyle::Plain:
      pixelLine(px1, py1, px2, py2, c);
      break;
    case LineStyle::Box:
      pixelLine(px1, py1, px2, py1, c);
      pixelLine(px2, py1, px2, py2, c);
      pixelLine(px2, py2, px1, py2, c);
      pixelLine(px1, py2, px1, py1, c);
      break;
    case LineStyle::FilledBox:
      pixelFillRect(px1, py1, px2, py2, c);
      break;
  }
  last_ = {x2, y2};
}

void Screen::drawLineTo(double x2, double y2, std::optional<int> colour, LineStyle style) {
  drawLine(last_.x, last_.y, x2, y2, colour, style);
}

void Screen::drawCircle(double x, double y, double radius, std::optional<int> colour,
                        std::optional<double> startAngle, std::optional<double> endAngle,
                        std::optional<double> aspect) {
  const int c = colourOr(colour);
  const double cx = std::clamp((x - winX1_) * scaleX_, -1e7, 1e7);
  const double cy = std::clamp((y - winY1_) * scaleY_, -1e7, 1e7);
  last_ = {x, y};
  const double asp = aspect.value_or(kDefaultAspect);
  double r = std::fabs(radius * scaleX_);
  double rx = r, ry = r;
  if (asp < 1) {
    ry = r * asp;
  } else {
    rx = r / asp;
  }
  double a1 = startAngle.value_or(0);
  double a2 = endAngle.value_or(kTwoPi);
  const bool line1 = a1 < 0, line2 = a2 < 0;
  a1 = std::fabs(a1);
  a2 = std::fabs(a2);
  if (a2 < a1) a2 += kTwoPi;
  auto pointAt = [&](double t, int& px, int& py) {
    px = roundEven(cx + rx * std::cos(t));
    py = roundEven(cy - ry * std::sin(t));
  };
  const int icx = roundEven(cx), icy = roundEven(cy);
  if (rx < 0.5 && ry < 0.5) {
    plot(icx, icy, c);
    return;
  }
  // Steps small enough that consecutive points touch, so outlines are closed for fills.
  const double step = std::min(0.05, 0.7 / std::max(rx, ry));
  const int n = std::max(1, static_cast<int>(std::ceil((a2 - a1) / step)));
  int ox, oy;
  pointAt(a1, ox, oy);
  plot(ox, oy, c);
  // The points turn by a fixed angle: a rotation of the last one instead of a sine and a cosine
  // each, taken afresh every few steps. Where a coordinate comes so near a half that the
  // rotation's rounding could decide it, the point is computed as the angle gives it, so the
  // outline is the same to the pixel.
  const double turn = (a2 - a1) / n;
  const double turnCos = std::cos(turn), turnSin = std::sin(turn);
  // How near a half the rotated value may come before the angle itself decides: far above the
  // rotation's error (a few units in the last place per step, taken afresh every kFresh steps).
  const double nearX = rx * 1e-13 + std::fabs(cx) * 1e-14 + 1e-12;
  const double nearY = ry * 1e-13 + std::fabs(cy) * 1e-14 + 1e-12;
  // x and y side by side: the point, its rounding and its test for a half at once.
  typedef double Pair __attribute__((vector_size(16)));
  typedef std::int64_t Mask __attribute__((vector_size(16)));
  constexpr double kShift = 6755399441055744.0;
  const Pair centre = {cx, cy}, radii = {rx, -ry}, shift = {kShift, kShift};
  const Pair within = {0.5 - nearX, 0.5 - nearY}, far = {1e7, 1e7};
  const Mask magnitude = {INT64_MAX, INT64_MAX};
  auto abs2 = [&](Pair v) { return reinterpret_cast<Pair>(reinterpret_cast<Mask>(v) & magnitude); };
  constexpr int kFresh = 64;
  // Wholly on the page (a rounded point lies at most a pixel beyond the radius), the points
  // need no page test.
  const bool inside = cx - rx >= 1 && cx + rx <= kScreenWidth - 2 && cy - ry >= 1 &&
                      cy + ry <= kScreenHeight - 2;
  std::uint8_t* const page = pixels_.data();
  std::uint8_t* const cells = printed_.data();
  const auto a = static_cast<std::uint8_t>(c);
  double cosT = 0, sinT = 0;
  for (int i = 1, fresh = 0; i <= n; ++i, --fresh) {
    if (fresh == 0) {
      const double t = a1 + (a2 - a1) * i / n;
      cosT = std::cos(t);
      sinT = std::sin(t);
      fresh = kFresh;
    } else {
      const double nextCos = cosT * turnCos - sinT * turnSin;
      sinT = sinT * turnCos + cosT * turnSin;
      cosT = nextCos;
    }
    const Pair v = centre + radii * Pair{cosT, sinT};
    const Pair r = (v + shift) - shift;
    // Too near a half (or too far off) to trust: the angle decides.
    const Mask doubtful = (abs2(v - r) > within) | (abs2(v) > far);
    int px, py;
    if (doubtful[0] | doubtful[1]) {
      const double t = a1 + (a2 - a1) * i / n;
      px = doubtful[0] ? roundEven(cx + rx * std::cos(t)) : static_cast<int>(r[0]);
      py = doubtful[1] ? roundEven(cy - ry * std::sin(t)) : static_cast<int>(r[1]);
    } else {
      px = static_cast<int>(r[0]);
      py = static_cast<int>(r[1]);
    }
    if (std::abs(px - ox) <= 1 && std::abs(py - oy) <= 1) {
      // The line between two touching points is the two points, and the last one is there.
      if (inside || onPage(px, py)) {
        page[py * kScreenWidth + px] = a;
        cells[cellOf(px, py)] = 0;
      }
    } else {
      pixelLine(ox, oy, px, py, c);
    }
    ox = px;
    oy = py;
  }
  ++changes_;
  if (line1) {
    int px, py;
    pointAt(a1, px, py);
    pixelLine(icx, icy, px, py, c);
  }
  if (line2) {
    int px, py;
    pointAt(a2, px, py);
    pixelLine(icx, icy, px, py, c);
  }
}

void Screen::paint(int px, int py, int border, std::string_view tile, int fill) {
  if (!onPage(px, py)) return;
  border &= 15;
  if (pixels_[py * kScreenWidth + px] == border) return;
  const int tileRows = static_cast<int>(tile.size() / 4);
  // The colours of one tile row, pixel by pixel in a group of eight.
  auto tileRow = [&](int y, std::uint8_t (&colours)[8]) {
    const int row = y % tileRows;
    for (int b = 0; b < 8; ++b) {
      const int bit = 7 - b;
      int a = 0;
      for (int plane = 0; plane < 4; ++plane)
        if ((static_cast<unsigned char>(tile[row * 4 + plane]) >> bit) & 1) a |= 1 << plane;
      colours[b] = static_cast<std::uint8_t>(a);
    }
  };
  // A pixel is done when its mark is this fill's: the marks are cleared once in 255 fills, not
  // on every one, and the stack keeps its room from fill to fill.
  if (++fillMark_ == 0) {
    std::fill(fillMarks_.begin(), fillMarks_.end(), 0);
    fillMark_ = 1;
  }
  const std::uint8_t mark = fillMark_;
  std::uint8_t* const page = pixels_.data();
  std::uint8_t* const marks = fillMarks_.data();
  auto open = [&](int i) { return marks[i] != mark && page[i] != border; };
  // Eight pixels at once from i: bit 7 of each byte set where the pixel is open.
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel x rises with the byte");
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  const std::uint64_t marks8 = everyByte(mark), borders8 = everyByte(static_cast<std::uint8_t>(border));
  auto open8 = [&](int i) {
    std::uint64_t m, p;
    std::memcpy(&m, marks + i, 8);
    std::memcpy(&p, page + i, 8);
    return nonZeroBytes(m ^ marks8) & nonZeroBytes(p ^ borders8);
  };
  fillStack_.clear();
  fillStack_.push_back(py * kScreenWidth + px);
  while (!fillStack_.empty()) {
    const int at = fillStack_.back();
    fillStack_.pop_back();
    if (!open(at)) continue;
    const int y = at / kScreenWidth, rowStart = y * kScreenWidth;
    int xl = at - rowStart, xr = xl;
    // The open run through the pixel, eight pixels a step while they are all open.
    while (xl >= 8) {
      const std::uint64_t o = open8(rowStart + xl - 8);
      if (o == kHigh) {
        xl -= 8;
        continue;
      }
      xl -= __builtin_clzll(~o & kHigh) >> 3;
      break;
    }
    if (xl < 8)
      while (xl > 0 && open(rowStart + xl - 1)) --xl;
    while (xr + 8 < kScreenWidth) {
      const std::uint64_t o = open8(rowStart + xr + 1);
      if (o == kHigh) {
        xr += 8;
        continue;
      }
      xr += __builtin_ctzll(~o & kHigh) >> 3;
      break;
    }
    if (xr + 8 >= kScreenWidth)
      while (xr < kScreenWidth - 1 && open(rowStart + xr + 1)) ++xr;
    fillRow(marks + rowStart + xl, mark, static_cast<std::size_t>(xr - xl + 1));
    if (tileRows == 0) {
      fillRow(page + rowStart + xl, static_cast<std::uint8_t>(fill & 15), static_cast<std::size_t>(xr - xl + 1));
    } else {
      std::uint8_t colours[8];
      tileRow(y, colours);
      for (int i = xl; i <= xr; ++i) page[rowStart + i] = colours[i & 7];
    }
    fillRow(&printed_[kCellRowStart[y] + (xl >> 3)], 0, static_cast<std::size_t>((xr >> 3) - (xl >> 3) + 1));
    // Above and below: the first pixel of every open run, eight pixels a step.
    for (int ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      const int next = ny * kScreenWidth;
      bool inRun = false;
      int i = xl;
      for (; i + 8 <= xr + 1; i += 8) {
        const std::uint64_t o = open8(next + i);
        std::uint64_t starts = o & ~((o << 8) | (inRun ? 0x80 : 0));
        while (starts) {
          fillStack_.push_back(next + i + (__builtin_ctzll(starts) >> 3));
          starts &= starts - 1;
        }
        inRun = (o >> 63) != 0;
      }
      for (; i <= xr; ++i) {
        const bool o = open(next + i);
        if (o && !inRun) fillStack_.push_back(next + i);
        inRun = o;
      }
    }
  }
  ++changes_;
}

void Screen::paintArea(double x, double y, int fill, int border) {
  paint(toPixelX(x), toPixelY(y), border, {}, fill);
  last_ = {x, y};
}

void Screen::paintTile(double x, double y, std::string_view tile, int border) {
  paint(toPixelX(x), toPixelY(y), border, tile, 0);
  last_ = {x, y};
}

void Screen::setPixel(double x, double y, std::optional<int> colour) {
  plot(toPixelX(x), toPixelY(y), colourOr(colour));
  last_ = {x, y};
}

int Screen::pixelAt(double x, double y) const {
  const int px = toPixelX(x), py = toPixelY(y);
  return onPage(px, py) ? pixels_[py * kScreenWidth + px] : -1;
}

void Screen::capturePicture(double x1, double y1, double x2, double y2,
                            PictureBuffer& buffer) const {
  int px1 = toPixelX(x1), py1 = toPixelY(y1), px2 = toPixelX(x2), py2 = toPixelY(y2);
  if (px1 > px2) std::swap(px1, px2);
  if (py1 > py2) std::swap(py1, py2);
  // A buffer holds at most the full page.
  px2 = std::min(px2, px1 + kScreenWidth - 1);
  py2 = std::min(py2, py1 + kScreenHeight - 1);
  capturePixels(px1, py1, px2 - px1 + 1, py2 - py1 + 1, buffer);
}

void Screen::capturePixels(int px1, int py1, int width, int height, PictureBuffer& buffer) const {
  const int px2 = px1 + width - 1, py2 = py1 + height - 1;
  buffer.width = width;
  buffer.height = height;
  buffer.takenX = px1;
  buffer.takenY = py1;
  // The cells under the part on the page.
  const int cx1 = std::max(px1, 0) / kCellWidth, cx2 = std::min(px2, kScreenWidth - 1) / kCellWidth;
  const int cy1 = std::max(py1, 0) / kCellHeight, cy2 = std::min(py2, kScreenHeight - 1) / kCellHeight;
  buffer.partCells.clear();
  if (px2 < 0 || py2 < 0 || px1 >= kScreenWidth || py1 >= kScreenHeight) {
    buffer.cellColumns = buffer.cellRows = 0;
    buffer.cells.clear();
  } else {
    buffer.cellLeft = cx1;
    buffer.cellTop = cy1;
    buffer.cellColumns = cx2 - cx1 + 1;
    buffer.cellRows = cy2 - cy1 + 1;
    buffer.cells.resize(static_cast<std::size_t>(buffer.cellColumns) * buffer.cellRows);
    const auto columns = static_cast<std::size_t>(buffer.cellColumns);
    std::uint8_t* cell = buffer.cells.data();
    for (int r = cy1; r <= cy2; ++r) {
      // A row of cells at once; one by one only where a character stands in it.
      copyRow(cell, &printed_[r * kTextColumns + cx1], columns);
      cell += columns;
      if (!anyNonZero(cell - columns, columns)) continue;
      for (int c = cx1; c <= cx2; ++c) {
        if (cell[c - cx1 - static_cast<int>(columns)] == 0) continue;
        const bool whole = c * kCellWidth >= px1 && c * kCellWidth + kCellWidth - 1 <= px2 &&
                           r * kCellHeight >= py1 && r * kCellHeight + kCellHeight - 1 <= py2;
        if (whole) continue;
        for (int y = 0; y < kCellHeight; ++y) {
          const std::uint8_t* from = &pixels_[(r * kCellHeight + y) * kScreenWidth + c * kCellWidth];
          buffer.partCells.insert(buffer.partCells.end(), from, from + kCellWidth);
        }
      }
    }
  }
  // Every byte written once: the part on the page copied row by row, the rest 0. A buffer that
  // held as large a picture before takes this one without a new allocation.
  buffer.pixels.resize(static_cast<std::size_t>(buffer.width) * buffer.height);
  const int left = std::clamp(px1, 0, kScreenWidth), right = std::clamp(px2 + 1, 0, kScreenWidth);
  const auto before = static_cast<std::size_t>(std::max(0, left - px1));
  const auto inside = static_cast<std::size_t>(std::max(0, right - left));
  const auto after = static_cast<std::size_t>(buffer.width) - before - inside;
  std::uint8_t* out = buffer.pixels.data();
  if (px1 == 0 && buffer.width == kScreenWidth && py1 >= 0 && py2 < kScreenHeight) {
    // Whole rows of the page: one copy.
    std::memcpy(out, &pixels_[py1 * kScreenWidth], buffer.pixels.size());
    return;
  }
  for (int y = py1; y <= py2; ++y, out += buffer.width) {
    if (y < 0 || y >= kScreenHeight || inside == 0) {
      std::memset(out, 0, static_cast<std::size_t>(buffer.width));
      continue;
    }
    if (before) std::memset(out, 0, before);
    copyRow(out + before, &pixels_[y * kScreenWidth + left], inside);
    if (after) std::memset(out + before + inside, 0, after);
  }
}

void Screen::restoreCells(int px, int py, const PictureBuffer& b) {
  const int dx = px - b.takenX, dy = py - b.takenY;
  // Moved by part of a cell, the characters no longer stand in cells: they stay forgotten.
  if (dx % kCellWidth != 0 || dy % kCellHeight != 0 || !anyNonZero(b.cells.data(), b.cells.size()))
    return;
  const int dc = dx / kCellWidth, dr = dy / kCellHeight;
  const std::uint8_t* part = b.partCells.data();
  const std::uint8_t* const partEnd = part + b.partCells.size();
  for (int r = 0; r < b.cellRows; ++r)
    for (int c = 0; c < b.cellColumns; ++c) {
      const std::uint8_t ch = b.cells[static_cast<std::size_t>(r) * b.cellColumns + c];
      if (ch == 0) continue;
      const int sr = b.cellTop + r, sc = b.cellLeft + c;
      const bool whole = sc * kCellWidth >= b.takenX &&
                         sc * kCellWidth + kCellWidth - 1 <= b.takenX + b.width - 1 &&
                         sr * kCellHeight >= b.takenY &&
                         sr * kCellHeight + kCellHeight - 1 <= b.takenY + b.height - 1;
      const int tr = sr + dr, tc = sc + dc;
      const bool onPage = tr >= 0 && tr < kTextRows && tc >= 0 && tc < kTextColumns;
      if (whole) {
        if (onPage) printed_[tr * kTextColumns + tc] = ch;
        continue;
      }
      if (part + kCellWidth * kCellHeight > partEnd) return;
      bool same = onPage;
      for (int y = 0; same && y < kCellHeight; ++y)
        same = std::memcmp(&pixels_[(tr * kCellHeight + y) * kScreenWidth + tc * kCellWidth],
                           part + y * kCellWidth, kCellWidth) == 0;
      if (same) printed_[tr * kTextColumns + tc] = ch;
      part += kCellWidth * kCellHeight;
    }
}

void Screen::placePicture(double x, double y, const PictureBuffer& buffer) {
  if (buffer.empty()) return;
  const int px = toPixelX(x), py = toPixelY(y);
  const int x0 = std::max(px, 0), x1 = std::min(px + buffer.width, kScreenWidth);
  if (x0 < x1 && px == 0 && buffer.width == kScreenWidth) {
    // Whole rows: one copy.
    const int first = std::max(py, 0), last = std::min(py + buffer.height, kScreenHeight);
    if (first < last)
      std::memcpy(&pixels_[first * kScreenWidth], &buffer.pixels[(first - py) * kScreenWidth],
                  static_cast<std::size_t>(last - first) * kScreenWidth);
    clearCells(x0, py, x1 - 1, py + buffer.height - 1);
    restoreCells(px, py, buffer);
  } else if (x0 < x1) {
    for (int row = 0; row < buffer.height; ++row) {
      const int sy = py + row;
      if (sy < 0 || sy >= kScreenHeight) continue;
      copyRow(&pixels_[sy * kScreenWidth + x0], &buffer.pixels[row * buffer.width + (x0 - px)],
              static_cast<std::size_t>(x1 - x0));
    }
    clearCells(x0, py, x1 - 1, py + buffer.height - 1);
    restoreCells(px, py, buffer);
  }
  ++changes_;
  last_ = {x, y};
}

void Screen::holdPage() {
  held_ = pixels_;
  heldPrinted_ = printed_;
  heldLast_ = last_;
  heldRow_ = cursorRow_;
  heldColumn_ = cursorColumn_;
}

void Screen::dropPage() {
  pixels_.swap(held_);
  printed_ = heldPrinted_;
  last_ = heldLast_;
  cursorRow_ = heldRow_;
  cursorColumn_ = heldColumn_;
  ++changes_;
}

void Screen::restorePart(const PictureBuffer& b, int x1, int y1, int x2, int y2) {
  x1 = std::max({x1, b.takenX, 0});
  y1 = std::max({y1, b.takenY, 0});
  x2 = std::min({x2, b.takenX + b.width - 1, kScreenWidth - 1});
  y2 = std::min({y2, b.takenY + b.height - 1, kScreenHeight - 1});
  if (x1 > x2 || y1 > y2) return;
  for (int y = y1; y <= y2; ++y)
    copyRow(&pixels_[y * kScreenWidth + x1],
            &b.pixels[static_cast<std::size_t>(y - b.takenY) * b.width + (x1 - b.takenX)],
            static_cast<std::size_t>(x2 - x1 + 1));
  clearCells(x1, y1, x2, y2);
  ++changes_;
}

// ---------------------------------------------------------------- draw strings

namespace {

struct DrawParser {
  std::string_view s;
  std::size_t i = 0;
  void skip() {
    while (i < s.size() && (s[i] == ' ' || s[i] == ';' || s[i] == '\t')) ++i;
  }
  bool atEnd() {
    skip();
    return i >= s.size();
  }
  bool peekSign() {
    skip();
    return i < s.size() && (s[i] == '+' || s[i] == '-');
  }
  // Without digits or a dot it gives nothing and puts i back on the sign. "1.2.3" is taken whole,
  // and strtod reads it as 1.2.
  std::optional<double> number() {
    skip();
    std::size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
    if (i == start || (i == start + 1 && !std::isdigit(static_cast<unsigned char>(s[start])) &&
                       s[start] != '.')) {
      i = start;
      return std::nullopt;
    }
    return std::strtod(std::string(s.substr(start, i - start)).c_str(), nullptr);
  }
};

}  // namespace

// The pen moves in pixels, starting at the rounded last point, and is turned back into logical
// numbers at the end. The window therefore has no say in the steps between.
void Screen::drawString(std::string_view commands, std::span<const std::string_view> refs) {
  double penX = toPixelX(last_.x), penY = toPixelY(last_.y);
  runDraw(commands, refs, penX, penY, 0);
  last_ = {toLogicalX(penX), toLogicalY(penY)};
}

void Screen::runDraw(std::string_view commands, std::span<const std::string_view> refs,
                     double& penX, double& penY, int depth) {
  // X lets a string call itself or others; nine levels run, and a deeper call does nothing.
  if (depth > 8) return;
  DrawParser p{commands};
  // These hold for the next move: moveTo() and P clear them, while C, T, A and S leave them
  // standing. Each level has its own pair, so a B before X does not reach into the called string.
  bool blank = false, back = false;
  // A step in pixels under the current angle; x is stretched so turned shapes keep their look.
  auto turned = [&](double dx, double dy, double& tx, double& ty) {
    // Scale 4 is one pixel per unit, so S8 makes U5 go 10 pixels.
    const double k = drawScale_ / 4;
    dx *= k;
    dy *= k;
    if (drawAngle_ == 0) {
      tx = dx;
      ty = dy;
      return;
    }
    const double a = drawAngle_ * std::numbers::pi / 180;
    const double c = std::cos(a), s = std::sin(a);
    // The turn is made with x stretched by the aspect, and x is shrunk again afterwards. At 90
    // degrees a step up becomes a step to the left, so angles run counterclockwise.
    const double physX = dx * kDefaultAspect;
    const double rx = physX * c + dy * s;
    const double ry = -physX * s + dy * c;
    tx = rx / kDefaultAspect;
    ty = ry;
  };
  auto moveTo = [&](double nx, double ny) {
    // Only the ends of the line are rounded; the pen keeps its fraction, so many small turned
    // steps do not drift.
    if (!blank)
      pixelLine(roundEven(penX), roundEven(penY), roundEven(nx), roundEven(ny), drawColour_);
    if (!back) {
      penX = nx;
      penY = ny;
    }
    blank = back = false;
  };
  while (!p.atEnd()) {
    const char cmd = static_cast<char>(std::toupper(static_cast<unsigned char>(p.s[p.i++])));
    double dx = 0, dy = 0;
    switch (cmd) {
      case 'B':
        blank = true;
        continue;
      case 'N':
        back = true;
        continue;
      case 'U': dy = -1; break;
      case 'D': dy = 1; break;
      case 'L': dx = -1; break;
      case 'R': dx = 1; break;
      case 'E': dx = 1; dy = -1; break;
      case 'F': dx = 1; dy = 1; break;
      case 'G': dx = -1; dy = 1; break;
      case 'H': dx = -1; dy = -1; break;
      case 'M': {
        // The sign of x decides for both numbers: M+5,10 is a step that is scaled and turned,
        // while M5,+10 goes to pixel (5,10). It has to be looked at before number() takes it.
        const bool relative = p.peekSign();
        const double x = p.number().value_or(0);
        p.skip();
        if (p.i < p.s.size() && p.s[p.i] == ',') ++p.i;
        const double y = p.number().value_or(0);
        if (relative) {
          double tx, ty;
          turned(x, y, tx, ty);
          moveTo(penX + tx, penY + ty);
        } else {
          moveTo(x, y);
        }
        continue;
      }
      case 'C':
        drawColour_ = static_cast<int>(p.number().value_or(drawColour_)) & 15;
        continue;
      case 'P': {
        const int fill = static_cast<int>(p.number().value_or(drawColour_));
        p.skip();
        if (p.i < p.s.size() && p.s[p.i] == ',') ++p.i;
        const int border = static_cast<int>(p.number().value_or(drawColour_));
        paint(roundEven(penX), roundEven(penY), border, {}, fill);
        blank = back = false;
        continue;
      }
      case 'T': {
        p.skip();
        // TA takes degrees and A quarter turns, but both set the same angle, so the last one
        // counts: A1 equals TA90.
        if (p.i < p.s.size() && std::toupper(static_cast<unsigned char>(p.s[p.i])) == 'A') ++p.i;
        drawAngle_ = p.number().value_or(0);
        continue;
      }
      case 'A':
        drawAngle_ = 90 * static_cast<int>(p.number().value_or(0));
        continue;
      case 'S':
        drawScale_ = p.number().value_or(4);
        continue;
      case 'X': {
        // The number is an index into refs, and a bad one is passed over. The called string moves
        // this same pen.
        const auto n = p.number();
        if (n && *n >= 0 && static_cast<std::size_t>(*n) < refs.size())
          runDraw(refs[static_cast<std::size_t>(*n)], refs, penX, penY, depth + 1);
        continue;
      }
      default:
        continue;  // unknown letters draw nothing
    }
    // A letter alone moves one unit, and a negative number turns it round: U-5 equals D5.
    const double n = p.number().value_or(1);
    double tx, ty;
    turned(dx * n, dy * n, tx, ty);
    moveTo(penX + tx, penY + ty);
  }
}

// ---------------------------------------------------------------- text

void Screen::moveCursor(int row, int column) {
  cursorRow_ = std::clamp(row, 1, kTextRows);
  cursorColumn_ = std::clamp(column, 1, kTextColumns);
}

void Screen::drawGlyph(int row, int column, std::uint8_t ch, int attribute, bool over) {
  static_assert(kCellWidth == 8);
  const int x0 = (column - 1) * kCellWidth, y0 = (row - 1) * kCellHeight;
  const std::uint64_t a = kEveryByte * static_cast<std::uint8_t>(attribute & 15);
  const std::uint8_t* const rows = kFont8x14[ch];
  std::uint8_t* const out = pixels_.data() + y0 * kScreenWidth + x0;
#pragma GCC unroll 14
  for (int r = 0; r < kCellHeight; ++r) {
    // The eight pixels of a glyph row at once: 0xFF where its bit is set, then the attribute.
    const std::uint64_t mask = kGlyphRowMask[rows[r]];
    std::uint64_t line = mask & a;
    if (over) {
      std::uint64_t page;
      std::memcpy(&page, out + r * kScreenWidth, sizeof page);
      line |= page & ~mask;
    }
    std::memcpy(out + r * kScreenWidth, &line, sizeof line);
  }
  printed_[(row - 1) * kTextColumns + (column - 1)] = ch;
  ++changes_;
}

void Screen::newLine() {
  cursorColumn_ = 1;
  if (cursorRow_ < kTextRows)
    ++cursorRow_;
  else
    scrollPage();
}

void Screen::scrollPage() {
  // Source and target overlap, which memcpy does not allow. printed_ moves by one row along with
  // the pixels, so each character stays with its cell.
  std::memmove(pixels_.data(), pixels_.data() + kCellHeight * kScreenWidth,
               static_cast<std::size_t>((kScreenHeight - kCellHeight) * kScreenWidth));
  std::fill(pixels_.end() - kCellHeight * kScreenWidth, pixels_.end(), 0);
  std::memmove(printed_.data(), printed_.data() + kTextColumns, (kTextRows - 1) * kTextColumns);
  std::fill(printed_.end() - kTextColumns, printed_.end(), 0);
  ++changes_;
}

void Screen::printGlyphs(std::string_view text, bool over) {
  for (char ch : text) {
    if (cursorColumn_ > kTextColumns) newLine();
    drawGlyph(cursorRow_, cursorColumn_, static_cast<std::uint8_t>(ch), foreground_, over);
    ++cursorColumn_;
  }
}

void Screen::printText(std::string_view text, bool newLineAfter) {
  printGlyphs(text, false);
  if (newLineAfter) newLine();
}

void Screen::printTextOver(std::string_view text) { printGlyphs(text, true); }

void Screen::printNumber(double value) { printText(text::numberText(value) + " "); }

void Screen::printFormatted(std::string_view picture, std::initializer_list<double> values) {
  printText(text::formatPicture(picture, values));
}

void Screen::tabTo(int column) {
  column = std::clamp(column, 1, kTextColumns);
  // From column 10, tabTo(5) goes to the next line and prints 4 blanks, while tabTo(10) prints
  // nothing. The blanks are real characters and overwrite the cells they pass.
  if (cursorColumn_ > column) newLine();
  if (column > cursorColumn_) printText(text::spaces(column - cursorColumn_));
}

void Screen::scrollTextRect(bool up, int lines, int top, int left, int bottom, int right) {
  // Rows and columns count from 0 here, unlike those of moveCursor(), and the last ones are
  // included.
  top = std::clamp(top, 0, kTextRows - 1);
  bottom = std::clamp(bottom, 0, kTextRows - 1);
  left = std::clamp(left, 0, kTextColumns - 1);
  right = std::clamp(right, 0, kTextColumns - 1);
  if (top > bottom || left > right || lines <= 0) return;
  const int x0 = left * kCellWidth, width = (right - left + 1) * kCellWidth;
  const int y0 = top * kCellHeight, y1 = (bottom + 1) * kCellHeight;  // y1 exclusive
  // Five lines on a rectangle of three rows become three: the copying loops then make no turn, and
  // the whole rectangle is freed.
  const int shift = std::min(lines * kCellHeight, y1 - y0);
  // The characters move with their cells; the freed rows hold none.
  const int rowShift = shift / kCellHeight;
  const auto cells = static_cast<std::size_t>(right - left + 1);
  auto cellRow = [&](int row) { return &printed_[row * kTextColumns + left]; };
  if (up) {
    // Moving up copies from the top row down, and the other branch from the bottom row up, so each
    // row is read before it is overwritten.
    for (int y = y0; y + shift < y1; ++y)
      std::memcpy(&pixels_[y * kScreenWidth + x0], &pixels_[(y + shift) * kScreenWidth + x0],
                  static_cast<std::size_t>(width));
    // Freed pixels get attribute 7 here, where scrollPage() fills with 0.
    for (int y = y1 - shift; y < y1; ++y)
      std::memset(&pixels_[y * kScreenWidth + x0], 7, static_cast<std::size_t>(width));
    for (int row = top; row + rowShift <= bottom; ++row)
      std::memcpy(cellRow(row), cellRow(row + rowShift), cells);
    for (int row = bottom - rowShift + 1; row <= bottom; ++row) std::memset(cellRow(row), 0, cells);
  } else {
    for (int y = y1 - 1; y - shift >= y0; --y)
      std::memcpy(&pixels_[y * kScreenWidth + x0], &pixels_[(y - shift) * kScreenWidth + x0],
                  static_cast<std::size_t>(width));
    for (int y = y0; y < y0 + shift; ++y)
      std::memset(&pixels_[y * kScreenWidth + x0], 7, static_cast<std::size_t>(width));
    for (int row = bottom; row - rowShift >= top; --row)
      std::memcpy(cellRow(row), cellRow(row - rowShift), cells);
    for (int row = top; row < top + rowShift; ++row) std::memset(cellRow(row), 0, cells);
  }
  ++changes_;
}

}  // namespace tov::device
