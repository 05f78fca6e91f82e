#include "device/page_scaler.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "device/screen.h"

namespace tov::device {
namespace {

constexpr int kPage = kScreenWidth * kScreenHeight;

std::array<std::uint32_t, 16> testColours() {
  std::array<std::uint32_t, 16> c;
  for (int i = 0; i < 16; ++i) c[i] = 0xFF000000u | egaColourRgb(defaultEgaPalette()[i]);
  return c;
}

std::vector<std::uint32_t> scaleAll(PageScaler& s, const std::vector<std::uint8_t>& page) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(s.width()) * s.height());
  s.scaleRows(page.data(), testColours(), 0, s.height() - 1,
              reinterpret_cast<std::uint8_t*>(out.data()), s.width() * 4);
  return out;
}

const int kSizes[][2] = {{1280, 960}, {1440, 1080}, {640, 480}, {800, 600}, {320, 240},
                         {2880, 2160}, {1000, 750}};

// What the window shows after a change made only the changed rows again must be what a whole
// new picture shows.
TEST(PageScaler, RemakingTheOutputRowsOfChangedRowsGivesTheWholePicture) {
  std::mt19937 rng(5);
  for (const auto& size : kSizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    PageScaler s;
    s.configure(size[0], size[1]);
    std::vector<std::uint8_t> page(kPage);
    for (auto& p : page) p = static_cast<std::uint8_t>(rng() % 16);
    std::vector<std::uint32_t> shown = scaleAll(s, page);
    for (int round = 0; round < 20; ++round) {
      const int first = static_cast<int>(rng() % kScreenHeight);
      const int last = std::min(kScreenHeight - 1, first + static_cast<int>(rng() % 40));
      for (int y = first; y <= last; ++y)
        for (int x = 0; x < kScreenWidth; x += 1 + static_cast<int>(rng() % 7))
          page[y * kScreenWidth + x] = static_cast<std::uint8_t>(rng() % 16);
      const auto [o0, o1] = s.outputRows(first, last);
      ASSERT_LE(o0, o1);
      s.scaleRows(page.data(), testColours(), o0, o1,
                  reinterpret_cast<std::uint8_t*>(shown.data() + std::size_t(o0) * s.width()),
                  s.width() * 4);
      ASSERT_EQ(shown, scaleAll(s, page)) << "rows " << first << "-" << last;
    }
  }
}

// Each page pixel a block of whole output pixels: at exact multiples nothing is blended, and
// otherwise only where a block edge falls inside an output pixel.
TEST(PageScaler, KeepsPixelsSharp) {
  std::vector<std::uint8_t> page(kPage);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) page[y * kScreenWidth + x] = (x + y) % 2 ? 15 : 0;
  for (const auto& size : kSizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    PageScaler s;
    s.configure(size[0], size[1]);
    const std::vector<std::uint32_t> out = scaleAll(s, page);
    std::size_t pure = 0;
    for (std::uint32_t p : out) pure += p == 0xFF000000u || p == 0xFFFFFFFFu;
    const double share = static_cast<double>(pure) / out.size();
    if (size[0] % kScreenWidth == 0 && size[1] % kScreenHeight == 0) {
      EXPECT_EQ(share, 1.0);
    } else if (size[0] >= 1000) {
      EXPECT_GT(share, 0.3);  // a smoothed enlargement of a checkerboard is all grey
    }
  }
  // 1280 wide is exactly twice: every column of a row pure, each page column twice.
  PageScaler s;
  s.configure(1280, 960);
  const std::vector<std::uint32_t> out = scaleAll(s, page);
  const std::uint32_t* row = &out[std::size_t(480) * 1280];
  int blended = 0;
  for (int x = 0; x < 1280; x += 2) {
    EXPECT_EQ(row[x], row[x + 1]);
    blended += row[x] != 0xFF000000u && row[x] != 0xFFFFFFFFu;
  }
  EXPECT_TRUE(blended == 0 || blended == 640);  // a whole row pure, or a whole row between two
}

TEST(PageScaler, AnEvenColourStaysThatColourAndEdgesBlendOnlyTheirTwoColours) {
  std::vector<std::uint8_t> page(kPage, 4);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = kScreenWidth / 2; x < kScreenWidth; ++x) page[y * kScreenWidth + x] = 1;
  const auto colours = testColours();
  PageScaler s;
  s.configure(1000, 750);
  const std::vector<std::uint32_t> out = scaleAll(s, page);
  for (int y = 0; y < 750; y += 7)
    for (int x = 0; x < 1000; ++x) {
      const std::uint32_t p = out[std::size_t(y) * 1000 + x];
      if (x < 495) {
        ASSERT_EQ(p, colours[4]) << x;
      }
      if (x > 505) {
        ASSERT_EQ(p, colours[1]) << x;
      }
      // Red (0xAA0000) to blue (0x0000AA): no green ever, red and blue between.
      ASSERT_EQ(p & 0x00FF00u, 0u);
    }
}

}  // namespace
}  // namespace tov::device
