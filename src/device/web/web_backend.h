// The browser backend: the page on a canvas at 4:3, keys from the page's keyboard events,
// square-wave tones through WebAudio, and the wall clock and local calendar of the browser. Its
// waits hand control to the browser (the program is built with Asyncify), so the page stays
// alive while the program polls and pauses as it does everywhere.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "device/device.h"
#include "device/page_scaler.h"

namespace tov::device {

class WebBackend final : public Backend {
 public:
  // The longest single rest, so the page is drawn and keys are taken during long delays.
  static constexpr double kSleepSlice = 0.05;
  // A poll of an empty keyboard rests this long (browsers make it at least 4 ms); once the page
  // has stood still for kStillAfter, longer.
  static constexpr double kIdlePoll = 0.004;
  static constexpr double kStillAfter = 0.25;
  static constexpr double kStillPoll = 0.025;
  // Clock reads come in tight loops; the browser gets its turn at most this often there.
  static constexpr double kClockReadYield = 0.016;
  static constexpr double kFrameInterval = 1.0 / 60;

  WebBackend();

  double localClock() const override;
  void waitPoint(WaitKind kind, Device& device) override;
  void sleep(double seconds, Device& device) override;
  void tone(double hertz, double seconds, Device& device) override;
  void setNumLock(bool on) override { numLock_ = on; }

 private:
  void takeKeys(Device& device);
  void presentIfDue(const Screen& screen, double now);
  void draw(const Screen& screen, bool everything);
  // Gives the browser its turn for about this many seconds.
  void rest(double seconds);
  void sleepUntil(double deadline, Device& device);

  PageScaler scaler_;
  std::vector<std::uint32_t> out_;  // the canvas's pixels, red, green, blue, alpha in memory
  std::vector<std::uint8_t> shownPixels_;
  std::array<std::uint8_t, 16> shownPalette_{};
  bool shownValid_ = false;
  std::uint64_t shownChanges_ = ~0ull;
  bool numLock_ = true;
  double lastPresent_ = -1;
  double lastChange_ = 0;
  double lastYield_ = 0;
};

}  // namespace tov::device
