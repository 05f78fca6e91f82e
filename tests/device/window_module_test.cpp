/*
 * Checks that openWindowBackend passes over a missing module path to reach a working one, and
 * returns null with a reason when no path serves.
 */
#include "device/window_module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace tov::device {
namespace {

TEST(WindowModule, OpensTheWindowThroughTheFirstModuleThatExists) {
  // Set before the backend opens, so that SDL needs neither a display nor a sound card.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  std::ostringstream messages;
  auto backend = openWindowBackend({"/nonexistent/tovertal-sdl.so", TOVERTAL_TEST_WINDOW_MODULE},
                                   error, messages);
  ASSERT_TRUE(backend) << error;
  // Declared after backend, so it is destroyed before the backend it was built on.
  Device device(*backend);
  device.screen().plot(3, 3, 15);
  EXPECT_FALSE(device.keyWaiting());  // a wait through the module's backend
  EXPECT_GT(device.secondsSinceMidnight(), 0);
}

TEST(WindowModule, SaysWhatIsMissing) {
  std::string error;
  std::ostringstream messages;
  EXPECT_EQ(openWindowBackend({"/nonexistent/tovertal-sdl.so"}, error, messages), nullptr);
  // The message gives the file name without its directory.
  EXPECT_EQ(error, "the module tovertal-sdl.so is not installed");

  // A file that is no module of the program.
  EXPECT_EQ(openWindowBackend({"/proc/self/exe"}, error, messages), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tov::device
