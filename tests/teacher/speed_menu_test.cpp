#include "teacher/speed_menu.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/harness.h"

namespace tov {
namespace {

using testing::Harness;

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(SpeedMenu, FasterDownToFiveThenTheNotice) {
  Harness h(R"(
key v v v v v v v
expect 8 52 "   5"
key v
key a
)");
  h.ctx->stage.pace.animationSpeed = 40;
  h.ctx->stage.pace.calibrationCount = 600;
  speedSettingMenu(h.ctx->stage, h.dir);
  EXPECT_EQ(h.ctx->stage.pace.animationSpeed, 5);
  // "IK kan niet sneller" stands for two seconds: the ninth side comes two seconds late.
  EXPECT_GT(h.backend->elapsed(), 2.0);
  EXPECT_EQ(readFile(h.dir / "tovtempo.dat"), " 5\r\n");
}

TEST(SpeedMenu, StandardValuesAndSlower) {
  Harness h("key t\nexpect 8 52 1005\nkey 2\nexpect 8 52 \"  40\"\nkey 3\nkey A\n");
  h.ctx->stage.pace.animationSpeed = 1000;
  speedSettingMenu(h.ctx->stage, h.dir);
  EXPECT_EQ(h.ctx->stage.pace.animationSpeed, 100);
  EXPECT_EQ(readFile(h.dir / "tovtempo.dat"), " 100\r\n");
  EXPECT_EQ(h.count("speed", {{"value", 100}, {"saved", true}}), 1) << h.traceText();
}

}  // namespace
}  // namespace tov
