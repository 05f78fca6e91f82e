// The SDL2 backend's class, for the factory in sdl_backend.h and for its tests. Only one may be
// open at a time: it owns SDL's initialisation.
#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/page_scaler.h"

namespace tov::device {

class SdlBackend final : public Backend {
 public:
  using Clock = std::chrono::steady_clock;
  // The longest single sleep, so the window keeps answering during long delays and tones.
  static constexpr auto kSleepSlice = std::chrono::milliseconds(10);
  // A poll of an empty keyboard rests this long: polling loops must not heat the processor.
  static constexpr auto kIdlePoll = std::chrono::milliseconds(1);
  // Once the page has stood still this long, empty polls rest longer; a key still ends the
  // rest at once.
  static constexpr auto kStillAfter = std::chrono::milliseconds(250);
  static constexpr auto kStillPoll = std::chrono::milliseconds(20);
  // Clock reads come in tight loops; events are collected at most this often there.
  static constexpr auto kClockReadPump = std::chrono::milliseconds(1);
  // How long a window manager may take to carry out full screen before it counts as refused.
  static constexpr auto kFullScreenGrace = std::chrono::milliseconds(1500);

  // nullptr and a message when there is no display; no audio device only means silence, said
  // in one line on messages.
  static std::unique_ptr<SdlBackend> open(std::string& error, std::ostream& messages);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  double localClock() const override;
  void waitPoint(WaitKind kind, Device& device) override;
  void sleep(double seconds, Device& device) override;
  void tone(double hertz, double seconds, Device& device) override;
  void setNumLock(bool on) override { numLock_ = on; }

  // --- for tests ---
  std::uint64_t presentCount() const { return presents_; }
  bool hasAudio() const { return audio_ != 0; }
  std::uint64_t samplesQueued() const { return samplesQueued_; }
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  bool fullScreen() const { return full_ != FullScreen::Off; }
  Clock::duration frameInterval() const { return frameInterval_; }
  // Draws the page as the window would show it and reads the output back (0xRRGGBB, by rows);
  // everything false draws as a present does, only the rows changed since the last one.
  std::vector<std::uint32_t> readBack(const Screen& screen, int& width, int& height,
                                      bool everything = true);

 private:
  enum class FullScreen { Off, Sdl, Covering };

  SdlBackend() = default;
  bool createRenderer(std::string& error);
  void openAudio(std::ostream& messages);
  void destroyTexture();
  void pumpEvents(Device& device, Clock::time_point now);
  void handleEvent(const SDL_Event& event, Device& device);
  void presentIfDue(const Screen& screen, Clock::time_point now);
  void draw(const Screen& screen, bool everything);
  void updateFrameInterval();
  void toggleFullScreen(Clock::time_point now);
  void leaveFullScreen();
  void checkWindowSize(Clock::time_point now);
  void rest(Clock::duration longest);
  void sleepUntil(Clock::time_point deadline, Device& device);
  void throwIfClosed();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* page_ = nullptr;  // the page at the shown size, streamed in by changed rows
  Uint32 textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
  int maxTexture_ = 0;
  PageScaler scaler_;
  // The page and palette as the texture holds them, to find the rows that changed.
  std::vector<std::uint8_t> shownPixels_;
  std::array<std::uint8_t, 16> shownPalette_{};
  bool textureValid_ = false;

  SDL_AudioDeviceID audio_ = 0;
  int audioRate_ = 0;

  FullScreen full_ = FullScreen::Off;
  SDL_Rect windowed_{};                 // the window's place before full screen
  Clock::time_point fullScreenDue_{};   // a window manager's full screen is checked then
  bool fullScreenPending_ = false;

  bool numLock_ = true;
  bool swallowText_ = false;
  bool closed_ = false;
  bool windowDirty_ = true;
  Clock::duration frameInterval_ = std::chrono::microseconds(16'667);
  std::uint64_t shownChanges_ = 0;
  std::uint64_t presents_ = 0;
  std::uint64_t samplesQueued_ = 0;
  Clock::time_point lastPresent_{};
  Clock::time_point lastPump_{};
  Clock::time_point lastChange_{};
};

}  // namespace tov::device
