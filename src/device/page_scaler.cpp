/*
 * Scales a page of colour attributes to 32-bit output pixels through two tables, one tap per
 * output column and one per output row. configure() builds the tables and buffers and must come
 * first; outputRows() then turns changed page rows into the output rows to pass to scaleRows().
 * That stretches the page rows it needs to the output width through line(), which keeps two of
 * them, and blends two stretched rows where the row's tap has a weight.
 */
#include "device/page_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "device/screen.h"

namespace tov::device {

namespace {

// Beyond eight times the page a larger block changes nothing that can be seen.
constexpr int kMostScale = 8;

// a blended towards b by w / 256, channel by channel.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  // w must be in 0 to 256. Red and blue share one multiplication: each weighted sum is at most 255
  // * 256, so it fits in 16 bits and does not spill into the other channel.
  const std::uint32_t v = 256 - w;
  const std::uint32_t rb = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const std::uint32_t g = (((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
  return 0xFF000000u | rb | g;
}

}  // namespace

std::vector<PageScaler::Tap> PageScaler::taps(int output, int page) {
  // The whole multiple that makes the page at least as large as the output.
  const int scale = std::clamp((output + page - 1) / page, 1, kMostScale);
  const int enlarged = page * scale;
  std::vector<Tap> t(static_cast<std::size_t>(output));
  for (int o = 0; o < output; ++o) {
    // The centre of output pixel o in the enlarged page, sampled between two block pixels.
    const double u = (o + 0.5) * enlarged / output - 0.5;
    int i = static_cast<int>(std::floor(u));
    double f = u - i;
    if (i < 0) {
      i = 0;
      f = 0;
    }
    if (i >= enlarged - 1) {
      i = enlarged - 1;
      f = 0;
    }
    const int p0 = i / scale;
    const int p1 = std::min(i + 1, enlarged - 1) / scale;
    // Only a sample across a block edge gets a weight. With 350 page rows on 525 output rows,
    // scale is 2 and enlarged 700: o = 1 gives u = 1.5, between blocks 0 and 1, so w = 128.
    int w = p1 == p0 ? 0 : static_cast<int>(std::lround(f * 256));
    int index = p0;
    // A fraction that rounds up to 256 becomes the next pixel unblended, so weights stay below
    // 256.
    if (w >= 256) {
      index = p1;
      w = 0;
    }
    t[static_cast<std::size_t>(o)] = {static_cast<std::uint16_t>(index),
                                      static_cast<std::uint16_t>(w)};
  }
  return t;
}

void PageScaler::configure(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  columns_ = taps(width_, kScreenWidth);
  rows_ = taps(height_, kScreenHeight);
  for (auto& l : lines_) l.assign(static_cast<std::size_t>(width_), 0);
  lineRow_[0] = lineRow_[1] = -1;
  pageLine_.assign(kScreenWidth, 0);
}

std::pair<int, int> PageScaler::outputRows(int firstRow, int lastRow) const {
  // Stays {height_, -1} when no tap touches the rows, as can happen in a small output: at 100
  // output rows, page row 3 falls between two taps.
  int first = height_, last = -1;
  for (int o = 0; o < height_; ++o) {
    const Tap& t = rows_[static_cast<std::size_t>(o)];
    const int top = t.index, bottom = t.index + (t.weight ? 1 : 0);
    if (bottom < firstRow || top > lastRow) continue;
    first = std::min(first, o);
    last = o;
  }
  return {first, last};
}

const std::uint32_t* PageScaler::line(const std::uint8_t* page,
                                      const std::array<std::uint32_t, 16>& colours, int row) {
  for (int k = 0; k < 2; ++k)
    if (lineRow_[k] == row) {
      // The row just returned must survive the next call, since scaleRows() holds its pointer
      // while it asks for the row below.
      nextLine_ = k ^ 1;  // the other one goes first
      return lines_[k].data();
    }
  const int k = nextLine_;
  nextLine_ ^= 1;
  lineRow_[k] = row;
  const std::uint8_t* src = page + row * kScreenWidth;
  for (int x = 0; x < kScreenWidth; ++x) pageLine_[x] = colours[src[x] & 15];
  std::uint32_t* out = lines_[k].data();
  const Tap* c = columns_.data();
  for (int x = 0; x < width_; ++x) {
    const Tap t = c[x];
    out[x] = t.weight == 0 ? pageLine_[t.index]
                           : blend(pageLine_[t.index], pageLine_[t.index + 1], t.weight);
  }
  return out;
}

void PageScaler::scaleRows(const std::uint8_t* page, const std::array<std::uint32_t, 16>& colours,
                           int first, int last, std::uint8_t* out, int pitch) {
  lineRow_[0] = lineRow_[1] = -1;  // the page has changed since the last call
  first = std::max(first, 0);
  last = std::min(last, height_ - 1);
  const std::size_t bytes = static_cast<std::size_t>(width_) * sizeof(std::uint32_t);
  for (int o = first; o <= last; ++o, out += pitch) {
    const Tap t = rows_[static_cast<std::size_t>(o)];
    auto* dst = reinterpret_cast<std::uint32_t*>(out);
    const std::uint32_t* a = line(page, colours, t.index);
    if (t.weight == 0) {
      std::memcpy(dst, a, bytes);
      continue;
    }
    const std::uint32_t* b = line(page, colours, t.index + 1);
    for (int x = 0; x < width_; ++x) dst[x] = blend(a[x], b[x], t.weight);
  }
}

}  // namespace tov::device
