/*
 * Checks how pageLayout places a 4:3 page in an output of a given size and picks whole enlargement
 * factors for it. A table pins exact results, and a sweep over output sizes from one pixel up
 * checks fit and shape.
 */
#include "device/sdl/page_layout.h"

#include <gtest/gtest.h>

namespace tov::device {
namespace {

TEST(PageLayout, LetterboxesAt4To3AndEnlargesToAtLeastTheShownSize) {
  struct Case {
    int w, h, maxTexture;
    PageLayout want;
  };
  // At 1920x1080 the page is 1080 * 4 / 3 = 1440 wide, leaving (1920 - 1440) / 2 = 240 at the
  // left. Over a 640x350 page the factors 2.25 and 3.09 round up to 3 and 4.
  const Case cases[] = {
      {640, 480, 0, {0, 0, 640, 480, 1, 2}},
      {1280, 960, 0, {0, 0, 1280, 960, 2, 3}},
      {1920, 1080, 0, {240, 0, 1440, 1080, 3, 4}},   // wide: bars left and right
      {800, 1000, 0, {0, 200, 800, 600, 2, 2}},      // tall: bars above and below
      {3840, 2160, 4096, {480, 0, 2880, 2160, 5, 7}},
      {3840, 2160, 2048, {480, 0, 2880, 2160, 3, 5}},  // limited by the texture size
      {20000, 15000, 0, {0, 0, 20000, 15000, 8, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const PageLayout l = pageLayout(c.w, c.h, c.maxTexture);
    EXPECT_EQ(l.x, c.want.x);
    EXPECT_EQ(l.y, c.want.y);
    EXPECT_EQ(l.width, c.want.width);
    EXPECT_EQ(l.height, c.want.height);
    EXPECT_EQ(l.scaleX, c.want.scaleX);
    EXPECT_EQ(l.scaleY, c.want.scaleY);
  }
}

TEST(PageLayout, AlwaysFitsTheOutput) {
  for (int w = 1; w < 700; w += 37)
    for (int h = 1; h < 700; h += 41) {
      const PageLayout l = pageLayout(w, h, 0);
      ASSERT_GE(l.x, 0);
      ASSERT_GE(l.y, 0);
      ASSERT_LE(l.x + l.width, w);
      ASSERT_LE(l.y + l.height, h);
      ASSERT_TRUE(l.width == w || l.height == h) << w << "x" << h;
      // One pixel of rounding in the width shifts the ratio by 1 / height, so small pages get more
      // slack.
      ASSERT_NEAR(static_cast<double>(l.width) / l.height, 4.0 / 3.0, 2.0 / l.height + 1e-9);
    }
}

}  // namespace
}  // namespace tov::device
