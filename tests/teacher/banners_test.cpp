#include "teacher/banners.h"

#include <gtest/gtest.h>

#include "support/harness.h"
#include "ui/toolkit.h"

namespace tov {
namespace {

TEST(Banner, InformationScreenHasSixPagesOneKeyEach) {
  testing::Harness h(R"(
expect 12 19 TOVERTAL is een rekenprogramma
key x x x x x
expect 20 19 dit programma.
key x
)");
  drawBackdrop(h.ctx->dev, 2);
  showTeacherBanner(h.ctx->stage, TeacherBanner::information);
  EXPECT_TRUE(h.backend->scriptDone());
  EXPECT_EQ(h.row(9).substr(18, 8), "TOVERTAL");
}

}  // namespace
}  // namespace tov
