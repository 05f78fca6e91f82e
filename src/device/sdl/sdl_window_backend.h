// The SDL2 backend's class, for the factory in sdl_backend.h and for its tests. Only one may be
// open at a time: it owns SDL's initialisation.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/device.h"

namespace tov::device {

class SdlBackend final : public Backend {
 public:
  using Clock = std::chrono::steady_clock;
  // The page is shown at most this often; a poll between frames changes nothing on the glass.
  static constexpr auto kFrameInterval = std::chrono::microseconds(16'667);
  // The longest single sleep, so the window keeps answering during long delays and tones.
  static constexpr auto kSleepSlice = std::chrono::milliseconds(10);
  // A poll of an empty keyboard rests this long: polling loops must not heat the processor.
  static constexpr auto kIdlePoll = std::chrono::milliseconds(1);
  // Clock reads come in tight loops; events are collected at most this often there.
  static constexpr auto kClockReadPump = std::chrono::milliseconds(1);

  // nullptr and a message when there is no display; no audio device only means silence.
  static std::unique_ptr<SdlBackend> open(std::string& error);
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
  bool fullScreen() const;
  // Draws the page as the window would show it and reads the output back (0xRRGGBB, by rows).
  std::vector<std::uint32_t> readBack(const Screen& screen, int& width, int& height);

 private:
  SdlBackend() = default;
  bool createTextures(std::string& error);
  void destroyTextures();
  void pumpEvents(Device& device, Clock::time_point now);
  void handleEvent(const SDL_Event& event, Device& device);
  void presentIfDue(const Screen& screen, Clock::time_point now);
  void draw(const Screen& screen);
  void toggleFullScreen();
  void sleepUntil(Clock::time_point deadline, Device& device);
  void throwIfClosed();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* page_ = nullptr;    // 640x350, drawn enlarged by nearest pixel
  SDL_Texture* target_ = nullptr;  // the enlarged page, smoothed into the window
  int targetScaleX_ = 0, targetScaleY_ = 0;
  bool targetsSupported_ = false;
  int maxTexture_ = 0;
  SDL_AudioDeviceID audio_ = 0;
  int audioRate_ = 0;

  bool numLock_ = true;
  bool swallowText_ = false;
  bool closed_ = false;
  bool windowDirty_ = true;
  std::uint64_t shownChanges_ = 0;
  std::uint64_t presents_ = 0;
  std::uint64_t samplesQueued_ = 0;
  Clock::time_point lastPresent_{};
  Clock::time_point lastPump_{};
};

}  // namespace tov::device
