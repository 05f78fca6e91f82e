/*
 * Checks how pageLayout fits a 4:3 page into an output of w by h pixels: a table of exact
 * placements first, then a sweep over small and odd sizes for the rules each result must keep.
 */
#include "device/page_layout.h"

#include <gtest/gtest.h>

namespace tov::device {
namespace {

TEST(PageLayout, LetterboxesAt4To3) {
  struct Case {
    int w, h;
    PagePlacement want;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
      {800, 1000, {0, 200, 800, 600}},     // tall: bars above and below
      {3840, 2160, {480, 0, 2880, 2160}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const PagePlacement l = pageLayout(c.w, c.h);
    EXPECT_EQ(l.x, c.want.x);
    EXPECT_EQ(l.y, c.want.y);
    EXPECT_EQ(l.width, c.want.width);
    EXPECT_EQ(l.height, c.want.height);
  }
}

TEST(PageLayout, AlwaysFitsTheOutput) {
  for (int w = 1; w < 700; w += 37)
    for (int h = 1; h < 700; h += 41) {
      const PagePlacement l = pageLayout(w, h);
      ASSERT_GE(l.x, 0);
      ASSERT_GE(l.y, 0);
      ASSERT_LE(l.x + l.width, w);
      ASSERT_LE(l.y + l.height, h);
      // One side must fill the output; otherwise the page could still grow.
      ASSERT_TRUE(l.width == w || l.height == h) << w << "x" << h;
      // Whole pixels seldom give exactly 4:3, so the width may be about two pixels off, which is
      // 2/height in the ratio.
      ASSERT_NEAR(static_cast<double>(l.width) / l.height, 4.0 / 3.0, 2.0 / l.height + 1e-9);
    }
}

}  // namespace
}  // namespace tov::device
