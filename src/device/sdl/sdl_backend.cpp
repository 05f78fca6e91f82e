#include "device/sdl/sdl_backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <thread>

#include "device/screen.h"
#include "device/sdl/key_translate.h"
#include "device/page_layout.h"
#include "device/sdl/sdl_window_backend.h"
#include "device/sdl/square_wave.h"
#include "device/sdl/x11_window.h"

namespace tov::device {

std::unique_ptr<Backend> makeSdlBackend(std::string& error, std::ostream& messages) {
  return SdlBackend::open(error, messages);
}

namespace {

// SDL's drivers that show nothing to anyone; they serve tests, and only when asked for.
bool invisibleVideoDriver(std::string_view name) {
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

// Without a runtime directory a Wayland connection cannot exist; trying one only prints a
// complaint about it.
bool waylandReachable() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* display = std::getenv("WAYLAND_DISPLAY");
  return (runtime && *runtime) || (display && display[0] == '/');
}

// SDL's own choice among the drivers that can show a window, or the one the environment names.
bool initVideo(std::string& error) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked && *asked) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    if (!name || invisibleVideoDriver(name)) continue;
    if (std::string_view(name) == "wayland" && !waylandReachable()) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
  error = "no display found";
  return false;
}

bool softwareRasteriser(std::string_view glRenderer) {
  std::string name(glRenderer);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* word : {"llvmpipe", "softpipe", "swrast", "software"})
    if (name.find(word) != std::string::npos) return true;
  return false;
}

// The renderer's OpenGL runs in software: the renderer's context is current right after it
// was made.
bool openGlInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString(kGlRenderer);
  return name && softwareRasteriser(reinterpret_cast<const char*>(name));
}

// Whether any sound output can exist: a sound card, a sound server's socket, or a driver the
// environment names. Asking the sound libraries costs a tenth of a second when there is none.
bool soundOutputPossible() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (set("SDL_AUDIODRIVER") || set("PULSE_SERVER") || set("PIPEWIRE_REMOTE")) return true;
  std::error_code ec;
  std::vector<std::filesystem::path> sockets{"/run/pulse/native", "/dev/dsp"};
  if (set("XDG_RUNTIME_DIR")) {
    const std::filesystem::path runtime = std::getenv("XDG_RUNTIME_DIR");
    sockets.push_back(runtime / "pulse" / "native");
    sockets.push_back(runtime / "pipewire-0");
  }
  for (const auto& p : sockets)
    if (std::filesystem::exists(p, ec)) return true;
  // ALSA's playback devices are /dev/snd/pcmC<card>D<device>p.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;
  }
  return false;
}

// Sound libraries report missing devices on the terminal (ALSA's "cannot find card '0'" and
// more); the program says it in one line of its own instead.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::open(std::string& error, std::ostream& messages) {
  // A program waiting at its menu should not keep the screen from blanking.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, "Tovertal");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlBackend> b(new SdlBackend());  // from here on its destructor cleans up
  if (!initVideo(error)) return nullptr;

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
  if (!b->createRenderer(error)) return nullptr;
  SDL_StartTextInput();
  b->updateFrameInterval();
  b->openAudio(messages);
  b->lastPump_ = b->lastChange_ = Clock::now();
  return b;
}

bool SdlBackend::createRenderer(std::string& error) {
  // A renderer named in the environment is the user's choice. Otherwise OpenGL only where it
  // can run on a graphics card: Mesa's software rasterisers spend a core or two and a hundred
  // megabytes on what SDL's own software renderer does with a few per cent.
  const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  bool software = false;
  if (!chosen) {
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    const auto x11 = X11Window::of(window_);
    software = (forced && *forced && std::strcmp(forced, "0") != 0) ||
               (x11 && !x11->hardwareOpenGlPossible());
  }
  if (!software) {
    renderer_ = SDL_CreateRenderer(window_, -1, chosen ? 0 : SDL_RENDERER_ACCELERATED);
    if (renderer_ && !chosen && openGlInSoftware(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
  }
  if (!renderer_) {
    // SDL would show the software renderer's picture through OpenGL again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
    // The window's own format where the renderer takes it, so copying it in converts nothing.
    const Uint32 windowFormat = SDL_GetWindowPixelFormat(window_);
    textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
      if (info.texture_formats[i] == windowFormat && windowFormat == SDL_PIXELFORMAT_RGB888)
        textureFormat_ = windowFormat;
  }
  return true;
}

void SdlBackend::openAudio(std::ostream& messages) {
  // Sound is a nicety: without an audio device tones are silent pauses.
  if (soundOutputPossible()) {
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec want{};
      want.freq = kToneSampleRate;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 512;  // short, so a tone starts soon after it is asked for
      SDL_AudioSpec have{};
      audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (audio_ != 0) {
        audioRate_ = want.freq;  // SDL converts to what the device takes
        SDL_PauseAudioDevice(audio_, 0);
      } else {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
      }
    }
  }
  if (audio_ == 0) messages << "tovertal: no sound device; the program runs silently\n";
}

SdlBackend::~SdlBackend() {
  if (audio_ != 0) SDL_CloseAudioDevice(audio_);
  destroyTexture();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlBackend::destroyTexture() {
  if (page_) SDL_DestroyTexture(page_);
  page_ = nullptr;
  textureValid_ = false;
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

void SdlBackend::rest(Clock::duration longest) {
  // Ends early when an event comes in, so a key is not left waiting for the rest to pass.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(longest).count();
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::max<long long>(ms, 1)));
}

void SdlBackend::waitPoint(WaitKind kind, Device& device) {
  const auto now = Clock::now();
  if (kind != WaitKind::ClockRead || now - lastPump_ >= kClockReadPump) pumpEvents(device, now);
  presentIfDue(device.screen(), now);
  throwIfClosed();
  // A clock read never rests: loops that count clock reads to measure a second depend on it.
  if (kind == WaitKind::KeyPollEmpty && device.keys().empty())
    rest(now - lastChange_ >= kStillAfter ? kStillPoll : kIdlePoll);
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
  if (fullScreenPending_ && now >= fullScreenDue_) checkWindowSize(now);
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
          // Holding the key must not flicker.
          if (!event.key.repeat) toggleFullScreen(Clock::now());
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
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          checkWindowSize(Clock::now());
          windowDirty_ = true;
          break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        case SDL_WINDOWEVENT_MOVED:
          updateFrameInterval();
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          windowDirty_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The texture's contents or the texture itself went with the device: made afresh.
      destroyTexture();
      windowDirty_ = true;
      break;
    default:
      break;
  }
}

void SdlBackend::updateFrameInterval() {
  // No more presents than the display shows; 60 a second where it does not say.
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  int hertz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate
                                                                             : 0;
  if (hertz <= 0) hertz = 60;
  hertz = std::clamp(hertz, 24, 240);
  frameInterval_ = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / hertz;
}

// ---------------------------------------------------------------- full screen

void SdlBackend::toggleFullScreen(Clock::time_point now) {
  windowDirty_ = true;
  if (full_ != FullScreen::Off) {
    leaveFullScreen();
    return;
  }
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  const auto x11 = X11Window::of(window_);
  if (x11 && !x11->windowManager()) {
    // A bare X server carries out no full-screen request, but nobody stops a window from
    // covering the whole screen.
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen) != 0)
      return;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, screen.x, screen.y);
    SDL_SetWindowSize(window_, screen.w, screen.h);
    SDL_RaiseWindow(window_);
    full_ = FullScreen::Covering;
    if (x11->realSize() != WindowSize{screen.w, screen.h}) {
      leaveFullScreen();
      return;
    }
  } else {
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
    full_ = FullScreen::Sdl;
    // The window manager answers in its own time; what it did is looked at then.
    if (x11) {
      fullScreenPending_ = true;
      fullScreenDue_ = now + kFullScreenGrace;
    }
  }
  SDL_ShowCursor(SDL_DISABLE);  // the program has no use for the mouse
}

void SdlBackend::leaveFullScreen() {
  if (full_ == FullScreen::Sdl) SDL_SetWindowFullscreen(window_, 0);
  if (full_ == FullScreen::Covering) {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  full_ = FullScreen::Off;
  fullScreenPending_ = false;
  SDL_ShowCursor(SDL_ENABLE);
  windowDirty_ = true;
  checkWindowSize(Clock::now());
}

void SdlBackend::checkWindowSize(Clock::time_point now) {
  // SDL takes its requests as done; the X server says what the window really is. A page drawn
  // for a size the window does not have shows cut off.
  const auto x11 = X11Window::of(window_);
  if (!x11) return;
  const WindowSize real = x11->realSize();
  if (real.width <= 0 || real.height <= 0) return;
  WindowSize believed;
  SDL_GetWindowSize(window_, &believed.width, &believed.height);
  if (full_ == FullScreen::Sdl && fullScreenPending_) {
    SDL_Rect screen{};
    SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen);
    if (real == WindowSize{screen.w, screen.h}) {
      fullScreenPending_ = false;  // granted
      return;
    }
    if (now < fullScreenDue_) return;
    // Refused: back to the window as it was.
    SDL_SetWindowFullscreen(window_, 0);
    full_ = FullScreen::Off;
    fullScreenPending_ = false;
    SDL_ShowCursor(SDL_ENABLE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    windowDirty_ = true;
    return;
  }
  if (real != believed && full_ != FullScreen::Sdl) {
    SDL_SetWindowSize(window_, real.width, real.height);
    windowDirty_ = true;
  }
}

// ---------------------------------------------------------------- presenting

void SdlBackend::presentIfDue(const Screen& screen, Clock::time_point now) {
  const std::uint64_t changes = screen.changeCount();
  if (changes == shownChanges_ && !windowDirty_) return;
  if (changes != shownChanges_) lastChange_ = now;
  if (presents_ > 0 && now - lastPresent_ < frameInterval_) return;
  // Nothing to see; the restore brings a fresh present.
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) return;
  draw(screen, windowDirty_);
  SDL_RenderPresent(renderer_);
  shownChanges_ = changes;
  windowDirty_ = false;
  lastPresent_ = now;
  ++presents_;
}

void SdlBackend::draw(const Screen& screen, bool everything) {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const PagePlacement layout = pageLayout(outW, outH);
  // The texture is the shown rectangle itself, so the renderer only copies it; a renderer with
  // a smaller largest texture gets the largest it takes, enlarged by the renderer.
  int texW = layout.width, texH = layout.height;
  if (maxTexture_ > 0) {
    texW = std::min(texW, maxTexture_);
    texH = std::min(texH, maxTexture_);
  }
  if (!page_ || texW != scaler_.width() || texH != scaler_.height()) {
    destroyTexture();
    page_ = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STREAMING, texW, texH);
    if (!page_) return;
    const bool exact = texW == layout.width && texH == layout.height;
    SDL_SetTextureScaleMode(page_, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(page_, SDL_BLENDMODE_NONE);
    scaler_.configure(texW, texH);
  }

  // Only the rows that changed since the texture was last filled are made again.
  const std::uint8_t* pixels = screen.pixels();
  if (shownPixels_.size() != static_cast<std::size_t>(kScreenWidth * kScreenHeight))
    shownPixels_.assign(static_cast<std::size_t>(kScreenWidth * kScreenHeight), 0);
  int first = 0, last = kScreenHeight - 1;
  if (textureValid_ && !everything && screen.palette() == shownPalette_) {
    auto rowDiffers = [&](int y) {
      return std::memcmp(pixels + y * kScreenWidth, shownPixels_.data() + y * kScreenWidth,
                         kScreenWidth) != 0;
    };
    while (first < kScreenHeight && !rowDiffers(first)) ++first;
    while (last > first && !rowDiffers(last)) --last;
  }
  if (first <= last) {
    std::memcpy(shownPixels_.data() + first * kScreenWidth, pixels + first * kScreenWidth,
                static_cast<std::size_t>(last - first + 1) * kScreenWidth);
    shownPalette_ = screen.palette();
    std::array<std::uint32_t, 16> colours;
    for (int i = 0; i < 16; ++i) colours[i] = 0xFF000000u | egaColourRgb(shownPalette_[i]);
    const auto [o0, o1] = scaler_.outputRows(first, last);
    if (o0 <= o1) {
      const SDL_Rect rows{0, o0, texW, o1 - o0 + 1};
      void* out = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(page_, &rows, &out, &pitch) == 0) {
        scaler_.scaleRows(pixels, colours, o0, o1, static_cast<std::uint8_t*>(out), pitch);
        SDL_UnlockTexture(page_);
      }
    }
    textureValid_ = true;
  }

  // The bars beside or above and below the page, then the page.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  const SDL_Rect bars[] = {
      {0, 0, layout.x, outH},
      {layout.x + layout.width, 0, outW - layout.x - layout.width, outH},
      {layout.x, 0, layout.width, layout.y},
      {layout.x, layout.y + layout.height, layout.width, outH - layout.y - layout.height},
  };
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
  const SDL_Rect shown{layout.x, layout.y, layout.width, layout.height};
  SDL_RenderCopy(renderer_, page_, nullptr, &shown);
}

std::vector<std::uint32_t> SdlBackend::readBack(const Screen& screen, int& width, int& height,
                                                bool everything) {
  draw(screen, everything);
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

// The entry of the window module (see device/window_module.h).
extern "C" __attribute__((visibility("default"))) tov::device::Backend* tovertalOpenWindow(
    const char* abi, std::string* error, std::ostream* messages) {
  if (std::string_view(abi) != TOVERTAL_VERSION) {
    *error = std::string("the window module is of version ") + TOVERTAL_VERSION + ", not " + abi;
    return nullptr;
  }
  return tov::device::SdlBackend::open(*error, *messages).release();
}
