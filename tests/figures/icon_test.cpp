#include "figures/icon.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "support/harness.h"

namespace tov {
namespace {

// The icon at every size the menus ask for: square, transparent in the corners, the face
// opaque and in its own colours (the brown head, the light muzzle, the white eyes).
TEST(Icon, TheMonkeysFaceAtEverySize) {
  for (int size : {16, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE("size " + std::to_string(size));
    const IconImage icon = drawIcon(size);
    ASSERT_EQ(icon.size, size);
    ASSERT_EQ(icon.rgba.size(), 4u * size * size);
    auto pixel = [&](int x, int y) { return &icon.rgba[4u * (y * size + x)]; };
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
      EXPECT_EQ(pixel(x, y)[3], 0) << x << "," << y;
    int opaque = 0;
    std::set<std::uint32_t> colours;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const std::uint8_t* p = pixel(x, y);
        if (p[3] < 255) continue;
        ++opaque;
        colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
      }
    // The face is wider than high: less than the square, but more than a speck.
    EXPECT_GT(opaque, size * size * 3 / 10);
    EXPECT_LT(opaque, size * size * 7 / 10);
    EXPECT_TRUE(colours.count(0xAA5500)) << "the brown head";
    EXPECT_TRUE(colours.count(0xFFFF55)) << "the muzzle";
    if (size >= 32) {
      EXPECT_TRUE(colours.count(0xFFFFFF)) << "the eyes";
    }
  }
}

TEST(Icon, WrittenWhereTheIconThemeLooks) {
  const auto dir = testing::freshDirectory("icons");
  std::ostringstream err;
  const int sizes[] = {16, 48};
  ASSERT_EQ(writeIcons(dir, sizes, err), 0) << err.str();
  EXPECT_TRUE(std::filesystem::exists(dir / "hicolor/16x16/apps/tovertal.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "hicolor/48x48/apps/tovertal.png"));
  std::ofstream(dir / "taken") << "x";
  EXPECT_EQ(writeIcons(dir / "taken", sizes, err), 1);
  EXPECT_NE(err.str().find("taken"), std::string::npos);
}

}  // namespace
}  // namespace tov
