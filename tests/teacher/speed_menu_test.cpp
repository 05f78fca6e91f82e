/*
 * Runs the speed menu on scripted keys and checks the speed it leaves in the stage's pace and the
 * line it writes to tovtempo.dat. A lower number is a faster animation: v takes off 5, t adds 5,
 * and the limits are 5 and 9999. Each test sets the starting speed before it opens the menu. Two
 * use the Harness; the third builds device and stage by hand, because it needs a backend that
 * catches a message shown only for a while.
 */
#include "teacher/speed_menu.h"

#include <gtest/gtest.h>

#include <fstream>

#include "device/snapshot.h"
#include "support/harness.h"
#include "ui/toolkit.h"

namespace tov {
namespace {

using testing::Harness;

// Opened as binary so that the carriage return stays in the text on every platform. A file that is
// missing gives an empty string, which then fails the comparison.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Seven times v brings 40 down to 5. The eighth is refused with a notice and leaves the speed at
// 5.
TEST(SpeedMenu, FasterDownToFiveThenTheNotice) {
  Harness h(R"(
key v v v v v v v
expect 8 52 "   5"
key v
key a
)");
  h.ctx->stage.pace.animationSpeed = 40;
  h.ctx->stage.pace.calibrationCount = 600;
  speedSettingMenu(h.ctx->stage, DataDirectory{h.dir});
  EXPECT_EQ(h.ctx->stage.pace.animationSpeed, 5);
  // "IK kan niet sneller" stands for two seconds: the ninth side comes two seconds late.
  EXPECT_GT(h.backend->elapsed(), 2.0);
  EXPECT_EQ(readFile(h.dir / "tovtempo.dat"), " 5\r\n");
}

// Notes what row 20 shows during every delay of two seconds: the red messages of the speed menu.
class MessageWatcher : public device::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  // The row is read before the delay is passed on, while the message still stands; row 20 has
  // index 19. The texts are added together, so a later message does not wipe out an earlier one.
  void sleep(double seconds, device::Device& d) override {
    if (seconds == 2) shown += device::textDump(d.screen())[19];
    HeadlessBackend::sleep(seconds, d);
  }
  std::string shown;
};

// From 9994 one step reaches 9999 exactly, and the second t must leave it there.
TEST(SpeedMenu, SlowerStopsAtTheSlowestSpeed) {
  std::string error;
  auto script = device::parseScript("key t\nexpect 8 52 9999\nkey t\nexpect 8 52 9999\nkey a\n", error);
  std::ostringstream messages;
  const auto dir = testing::freshDirectory("slowest");
  MessageWatcher backend(*device::parseStartTime("2025-09-01 09:00:00"), script, dir, messages);
  device::Device dev(backend);
  Stage stage(dev);
  // Without the Harness the graphics mode and the standard window have to be set here before the
  // menu draws.
  stage.screen().setGraphicsMode();
  setStandardWindow(stage.screen());
  stage.pace.animationSpeed = 9994;
  try {
    speedSettingMenu(stage, DataDirectory{dir});
  } catch (const device::ExitRequest&) {
    ADD_FAILURE() << messages.str();
  }
  EXPECT_EQ(stage.pace.animationSpeed, 9999);
  EXPECT_NE(backend.shown.find("IK kan niet trager"), std::string::npos) << backend.shown;
  EXPECT_EQ(readFile(dir / "tovtempo.dat"), " 9999\r\n");
}

// One step makes 1005 of 1000, key 2 sets 40 and key 3 sets 100. Only the last value is saved, and
// a capital A leaves the menu as well.
TEST(SpeedMenu, StandardValuesAndSlower) {
  Harness h("key t\nexpect 8 52 1005\nkey 2\nexpect 8 52 \"  40\"\nkey 3\nkey A\n");
  h.ctx->stage.pace.animationSpeed = 1000;
  speedSettingMenu(h.ctx->stage, DataDirectory{h.dir});
  EXPECT_EQ(h.ctx->stage.pace.animationSpeed, 100);
  EXPECT_EQ(readFile(h.dir / "tovtempo.dat"), " 100\r\n");
  EXPECT_EQ(h.count("speed", {{"value", 100}, {"saved", true}}), 1) << h.traceText();
}

}  // namespace
}  // namespace tov
