#include "device/sdl/sdl_backend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <thread>

#include "device/screen.h"
#include "device/sdl/key_translate.h"
#include "device/sdl/page_layout.h"
#include "device/sdl/sdl_window_backend.h"
#include "device/sdl/square_wave.h"

namespace tov::device {

std::unique_ptr<Backend> makeSdlBackend(std::string& error) { return SdlBackend::open(error); }

std::unique_ptr<SdlBackend> SdlBackend::open(std::string& error) {
  // A program waiting at its menu should not keep the screen from blanking.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, "Tovertal");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlBackend> b(new SdlBackend());  // from here on its destructor cleans up

  // The first window: the largest whole multiple of 640x480 that fits the desktop comfortably.
  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    scale = std::max(1, std::min(usable.w * 9 / 10 / 640, usable.h * 9 / 10 / 480));
  b->window_ = SDL_CreateWindow("Tovertal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                640 * scale, 480 * scale,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!b->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(b->window_, 320, 240);
  b->renderer_ = SDL_CreateRenderer(b->window_, -1, 0);
  if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!b->renderer_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(b->renderer_, &info) == 0) {
    b->targetsSupported_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    b->maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
  }
  if (!b->createTextures(error)) return nullptr;
  SDL_SetRenderDrawColor(b->renderer_, 0, 0, 0, 255);
  SDL_RenderClear(b->renderer_);
  SDL_RenderPresent(b->renderer_);
  SDL_StartTextInput();

  // Sound is a nicety: without an audio device tones are silent pauses.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{};
    want.freq = kToneSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;  // short, so a tone starts soon after it is asked for
    SDL_AudioSpec have{};
    b->audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (b->audio_ != 0) {
      b->audioRate_ = want.freq;  // SDL converts to what the device takes
      SDL_PauseAudioDevice(b->audio_, 0);
    }
  }
  b->lastPump_ = Clock::now();
  return b;
}

SdlBackend::~SdlBackend() {
  if (audio_ != 0) SDL_CloseAudioDevice(audio_);
  destroyTextures();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlBackend::createTextures(std::string& error) {
  page_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                            kScreenWidth, kScreenHeight);
  if (!page_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  SDL_SetTextureScaleMode(page_, SDL_ScaleModeNearest);
  return true;
}

void SdlBackend::destroyTextures() {
  if (target_) SDL_DestroyTexture(target_);
  if (page_) SDL_DestroyTexture(page_);
  target_ = page_ = nullptr;
  targetScaleX_ = targetScaleY_ = 0;
}

double SdlBackend::localClock() const {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  return std::chrono::duration<double>(now.time_since_epoch()).count() +
         static_cast<double>(local.tm_gmtoff);
}

// ---------------------------------------------------------------- waiting

void SdlBackend::throwIfClosed() {
  if (closed_) {
    if (audio_ != 0) SDL_ClearQueuedAudio(audio_);
    throw ExitRequest{0};
  }
}

void SdlBackend::waitPoint(WaitKind kind, Device& device) {
  const auto now = Clock::now();
  if (kind != WaitKind::ClockRead || now - lastPump_ >= kClockReadPump) pumpEvents(device, now);
  presentIfDue(device.screen(), now);
  throwIfClosed();
  // A clock read never rests: loops that count clock reads to measure a second depend on it.
  if (kind == WaitKind::KeyPollEmpty && device.keys().empty())
    std::this_thread::sleep_for(kIdlePoll);
}

void SdlBackend::sleepUntil(Clock::time_point deadline, Device& device) {
  for (;;) {
    const auto now = Clock::now();
    pumpEvents(device, now);
    presentIfDue(device.screen(), now);
    throwIfClosed();
    if (now >= deadline) return;
    std::this_thread::sleep_for(std::min<Clock::duration>(deadline - now, kSleepSlice));
  }
}

void SdlBackend::sleep(double seconds, Device& device) {
  if (!(seconds > 0)) seconds = 0;
  sleepUntil(Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(seconds)),
             device);
}

void SdlBackend::tone(double hertz, double seconds, Device& device) {
  if (!(seconds > 0)) seconds = 0;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(seconds));
  if (audio_ != 0 && seconds > 0) {
    // In step, at most the device's own buffer of the last tone is still waiting. More than half
    // a second means the device stopped taking sound (suspended, unplugged): start afresh.
    const Uint32 bytesPerSecond = static_cast<Uint32>(audioRate_) * sizeof(std::int16_t);
    if (SDL_GetQueuedAudioSize(audio_) > bytesPerSecond / 2) SDL_ClearQueuedAudio(audio_);
    // Rests are queued as silence too, so the notes after them keep their places.
    const auto count = static_cast<std::size_t>(std::llround(seconds * audioRate_));
    const std::vector<std::int16_t> samples = squareWave(hertz, audioRate_, count);
    if (!samples.empty() &&
        SDL_QueueAudio(audio_, samples.data(),
                       static_cast<Uint32>(samples.size() * sizeof(std::int16_t))) == 0)
      samplesQueued_ += samples.size();
  }
  // The tone has ended when its time has passed: audio and the program's clock stay together,
  // and the next tone joins this one without a gap.
  sleepUntil(deadline, device);
}

// ---------------------------------------------------------------- events

void SdlBackend::pumpEvents(Device& device, Clock::time_point now) {
  lastPump_ = now;
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(event, device);
}

void SdlBackend::handleEvent(const SDL_Event& event, Device& device) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& k = event.key.keysym;
      const KeyAction action = translateKey(k.scancode, k.sym, k.mod, numLock_);
      swallowText_ = action.swallowText;
      switch (action.kind) {
        case KeyAction::Kind::Char:
          device.keys().pushChar(action.code);
          break;
        case KeyAction::Kind::Extended:
          device.keys().pushExtended(action.code);
          break;
        case KeyAction::Kind::ToggleFullScreen:
          if (!event.key.repeat) toggleFullScreen();  // holding the key must not flicker
          break;
        case KeyAction::Kind::None:
          break;
      }
      break;
    }
    case SDL_KEYUP:
      // The text of a press comes before its release; later text is typed afresh.
      swallowText_ = false;
      break;
    case SDL_TEXTINPUT:
      if (swallowText_) {
        swallowText_ = false;
        break;
      }
      for (const char ch : textToCp437(event.text.text))
        device.keys().pushChar(static_cast<std::uint8_t>(ch));
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          windowDirty_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      windowDirty_ = true;
      break;
    case SDL_RENDER_DEVICE_RESET: {
      // The textures are gone with the device; new ones are made on the new one.
      destroyTextures();
      std::string ignored;
      createTextures(ignored);
      windowDirty_ = true;
      break;
    }
    default:
      break;
  }
}

bool SdlBackend::fullScreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlBackend::toggleFullScreen() {
  const bool full = !fullScreen();
  SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_ShowCursor(full ? SDL_DISABLE : SDL_ENABLE);  // the program has no use for the mouse
  windowDirty_ = true;
}

// ---------------------------------------------------------------- presenting

void SdlBackend::presentIfDue(const Screen& screen, Clock::time_point now) {
  const std::uint64_t changes = screen.changeCount();
  if (changes == shownChanges_ && !windowDirty_) return;
  if (presents_ > 0 && now - lastPresent_ < kFrameInterval) return;
  // Nothing to see; the restore brings a fresh present.
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) return;
  draw(screen);
  SDL_RenderPresent(renderer_);
  shownChanges_ = changes;
  windowDirty_ = false;
  lastPresent_ = now;
  ++presents_;
}

void SdlBackend::draw(const Screen& screen) {
  if (!page_) return;
  std::array<std::uint32_t, 16> colours;
  for (int i = 0; i < 16; ++i) colours[i] = 0xFF000000u | egaColourRgb(screen.palette()[i]);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(page_, nullptr, &pixels, &pitch) == 0) {
    const std::uint8_t* src = screen.pixels();
    for (int y = 0; y < kScreenHeight; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
      for (int x = 0; x < kScreenWidth; ++x) row[x] = colours[*src++ & 15];
    }
    SDL_UnlockTexture(page_);
  }

  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const PageLayout layout = pageLayout(outW, outH, maxTexture_);
  if (targetsSupported_ && (layout.scaleX != targetScaleX_ || layout.scaleY != targetScaleY_)) {
    if (target_) SDL_DestroyTexture(target_);
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                kScreenWidth * layout.scaleX, kScreenHeight * layout.scaleY);
    if (target_) SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
    targetScaleX_ = layout.scaleX;
    targetScaleY_ = layout.scaleY;
  }

  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect shown{layout.x, layout.y, layout.width, layout.height};
  if (target_ && SDL_SetRenderTarget(renderer_, target_) == 0) {
    SDL_RenderCopy(renderer_, page_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, target_, nullptr, &shown);
  } else {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, page_, nullptr, &shown);
  }
}

std::vector<std::uint32_t> SdlBackend::readBack(const Screen& screen, int& width, int& height) {
  draw(screen);
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                           width * static_cast<int>(sizeof(std::uint32_t))) != 0)
    return {};
  for (auto& p : pixels) p &= 0xFFFFFFu;
  SDL_RenderPresent(renderer_);
  return pixels;
}

}  // namespace tov::device
