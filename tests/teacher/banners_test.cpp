#include "teacher/banners.h"

#include <gtest/gtest.h>

#include "support/harness.h"
#include "ui/toolkit.h"

namespace tov {
namespace {

TEST(Banner, InformationScreenHasSixPagesOneKeyEachAndNamesTheDataFolder) {
  const std::string folder = "/scholen/de-regenboog/groep-3/tovertal";
  testing::Harness h(R"(
expect 12 19 TOVERTAL is een rekenprogramma
key x x x
expect 12 19 Alle gegevens staan in vier bestanden:
expect 18 19 ")" + folder + R"("
key x x
expect 20 19 dit programma.
key x
)");
  drawBackdrop(h.ctx->dev, 2);
  showInformationPages(h.ctx->stage, folder + "/");
  EXPECT_TRUE(h.backend->scriptDone());
  EXPECT_EQ(h.row(9).substr(18, 8), "TOVERTAL");

  // A folder too long for the face shows its end.
  const std::string deep = "/home/leerkracht/" + std::string(60, 'x') + "/tovertal";
  testing::Harness d("key x x x\nexpect 18 19 ...xxx\nexpect 18 64 /tovertal\nkey x x x\n");
  drawBackdrop(d.ctx->dev, 2);
  showInformationPages(d.ctx->stage, deep);
  EXPECT_TRUE(d.backend->scriptDone());
  EXPECT_EQ(d.row(18).substr(72), std::string(8, ' ')) << "nothing on the frame";
}

}  // namespace
}  // namespace tov
