/*
 * Draws with the screen toolkit on a harness and reads the result back as text rows, pixels and
 * palette entries. pixelAt takes the same drawing units as drawPanel. Where a function waits for a
 * key, the script supplies it.
 */
#include "ui/toolkit.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace tov {
namespace {

using testing::Harness;

TEST(Toolkit, ResetScreenSetsTheStandardPalette) {
  Harness h;
  resetScreen(h.ctx->screen(), 15, 7);
  const std::array<int, 16> expected = {7, 1, 2, 3, 4, 5, 20, 7, 0, 57, 58, 59, 36, 61, 62, 63};
  for (int a = 0; a < 16; ++a) EXPECT_EQ(h.ctx->screen().palette()[a], expected[a]) << a;
  EXPECT_EQ(h.ctx->screen().foreground(), 15);
}

TEST(Toolkit, PanelEdgesFollowOneAnother) {
  Harness h;
  auto& s = h.ctx->screen();
  // The last two arguments colour the edges: 15 the top and right, 8 the left and bottom.
  drawPanel(h.ctx->screen(), 0, 30, 1310, 150, 0, 15, 8);
  EXPECT_EQ(s.pixelAt(600, 30), 15);    // top edge
  EXPECT_EQ(s.pixelAt(1309, 100), 15);  // right edge, from y = 30 to 147
  EXPECT_EQ(s.pixelAt(1309, 150), 8);   // the bottom edge runs under it
  EXPECT_EQ(s.pixelAt(600, 150), 8);
  EXPECT_EQ(s.pixelAt(2, 100), 8);  // left edge
  // A raised grey panel: face 7 inside its edges.
  drawPanel(h.ctx->screen(), 75, 90, 1200, 1210, 7, 11, 8);
  EXPECT_EQ(s.pixelAt(600, 600), 7);
  EXPECT_EQ(s.pixelAt(1199, 600), 11);
  EXPECT_EQ(s.pixelAt(76, 600), 8);
}

TEST(Toolkit, BackdropKindTwoAddsTheTeacherTab) {
  Harness h;
  drawBackdrop(h.ctx->dev, 2);
  EXPECT_EQ(h.row(2).substr(24, 31), "L E E R K R A C H T E N D E E L");
  // Kind 1 is drawn over kind 2, so the tab's row has to be cleared as well.
  drawBackdrop(h.ctx->dev, 1);
  EXPECT_EQ(h.row(2).find('L'), std::string::npos);
  EXPECT_EQ(h.ctx->screen().pixelAt(600, 60), 1);
  EXPECT_EQ(h.ctx->screen().palette()[1], 24);
}

TEST(Toolkit, PressAnyKeyDiscardsTypedAheadKeysAndLeavesTheNewOne) {
  Harness h("key y\n");
  // The waiting x must not end the pause; y does, and stays queued so that the caller can still
  // read it.
  h.ctx->dev.keys().pushChar('x');
  pressAnyKey(h.ctx->dev);
  EXPECT_EQ(h.row(23).substr(32, 14), "DRUK EEN TOETS");
  EXPECT_EQ(h.ctx->dev.readKey(), "y");
}

TEST(Toolkit, ArrowHintAndItsRemoval) {
  Harness h;
  auto& s = h.ctx->screen();
  clearInnerArea(h.ctx->screen());
  showArrowHint(h.ctx->screen(), 1);
  EXPECT_EQ(h.row(16).substr(45, 7), "Druk op");
  // attributeAt counts screen pixels: with 14 to a text row, y 215 falls in row 16, beside the
  // text.
  EXPECT_EQ(s.attributeAt(450, 215), 15);  // the arrow's shaft
  showArrowHint(h.ctx->screen(), 0);
  for (double x : {730.0, 850.0, 1000.0}) EXPECT_EQ(s.pixelAt(x, 780), 7);
}

TEST(Toolkit, PleaseWaitLine) {
  Harness h;
  showPleaseWait(h.ctx->screen());
  EXPECT_EQ(h.row(23).substr(31, 11), "even geduld");
}

}  // namespace
}  // namespace tov
