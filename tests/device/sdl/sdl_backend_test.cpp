// The SDL backend with SDL's offscreen video and dummy audio drivers: real SDL events go in
// through the backend's waits, and the key queue, the presents and the clocks are checked.
#include "device/sdl/sdl_window_backend.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "device/sdl/sdl_backend.h"

namespace tov::device {
namespace {

using Seconds = std::chrono::duration<double>;

double threadCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Wall and processor time of a piece of work on this thread.
struct Cost {
  double wall = 0, cpu = 0;
};
template <class F>
Cost measure(F&& work) {
  const auto start = std::chrono::steady_clock::now();
  const double cpu = threadCpuSeconds();
  work();
  return {Seconds(std::chrono::steady_clock::now() - start).count(), threadCpuSeconds() - cpu};
}

class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { open("dummy"); }
  void TearDown() override { close(); }

  void open(const char* audioDriver) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", audioDriver, 1);
    // The offscreen driver's OpenGL surface keeps the first window size; the software renderer
    // follows resizes, which the read-back tests need.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    std::string error;
    messages.str("");
    backend = SdlBackend::open(error, messages);
    ASSERT_TRUE(backend) << error;
    device.emplace(*backend);
  }
  void close() {
    device.reset();
    backend.reset();
  }

  void keyDown(SDL_Scancode scancode, SDL_Keycode sym, std::uint16_t mod = KMOD_NONE,
               bool up = false, bool repeat = false) {
    SDL_Event e{};
    e.type = up ? SDL_KEYUP : SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(backend->window());
    e.key.state = up ? SDL_RELEASED : SDL_PRESSED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void keyUp(SDL_Scancode scancode, SDL_Keycode sym, std::uint16_t mod = KMOD_NONE) {
    keyDown(scancode, sym, mod, true);
  }
  void text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(backend->window());
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  // What the program reads after one look at the keyboard.
  std::vector<int> typed() {
    backend->waitPoint(WaitKind::KeyPollWaiting, *device);
    std::vector<int> bytes;
    for (int b; (b = device->keys().popByte()) >= 0;) bytes.push_back(b);
    return bytes;
  }

  // Waits out the frame interval, then looks once.
  void nextFrame() {
    backend->sleep(0.02, *device);
    backend->waitPoint(WaitKind::KeyPollWaiting, *device);
  }

  std::ostringstream messages;
  std::unique_ptr<SdlBackend> backend;
  std::optional<Device> device;
};

TEST(SdlBackendFactory, OpensOrSaysWhy) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  std::ostringstream messages;
  EXPECT_NE(makeSdlBackend(error, messages), nullptr) << error;
  EXPECT_EQ(messages.str(), "");

  setenv("SDL_VIDEODRIVER", "no-such-display", 1);
  error.clear();
  EXPECT_EQ(makeSdlBackend(error, messages), nullptr);
  EXPECT_FALSE(error.empty());
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// Started over ssh or before the desktop is up: SDL would fall back to a driver that shows
// nothing, and the program would run unseen for ever.
TEST(SdlBackendFactory, WithoutADisplayRefusesTheInvisibleDrivers) {
  std::error_code ec;
  if (std::filesystem::exists("/dev/dri", ec)) GTEST_SKIP() << "a console display may open here";
  const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"};
  std::vector<std::optional<std::string>> saved;
  for (const char* n : names) {
    const char* v = std::getenv(n);
    saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    unsetenv(n);
  }
  std::string error;
  std::ostringstream messages;
  EXPECT_EQ(makeSdlBackend(error, messages), nullptr);
  EXPECT_EQ(error, "no display found");
  for (std::size_t i = 0; i < saved.size(); ++i)
    if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
}

TEST_F(SdlBackendTest, WindowIsTitledAndResizable) {
  EXPECT_STREQ(SDL_GetWindowTitle(backend->window()), "Tovertal");
  EXPECT_TRUE(SDL_GetWindowFlags(backend->window()) & SDL_WINDOW_RESIZABLE);
}

// Each press as SDL sends it: the key, its text when it has one, the release.
TEST_F(SdlBackendTest, KeyPressesArriveOnceAsTheProgramsBytes) {
  struct Press {
    const char* name;
    std::function<void()> send;
    std::vector<int> bytes;
  };
  const std::vector<Press> presses = {
      {"up", [&] { keyDown(SDL_SCANCODE_UP, SDLK_UP); keyUp(SDL_SCANCODE_UP, SDLK_UP); },
       {0, 72}},
      {"F2", [&] { keyDown(SDL_SCANCODE_F2, SDLK_F2); keyUp(SDL_SCANCODE_F2, SDLK_F2); },
       {0, 60}},
      {"enter", [&] { keyDown(SDL_SCANCODE_RETURN, SDLK_RETURN); keyUp(SDL_SCANCODE_RETURN, SDLK_RETURN); },
       {13}},
      {"ctrl-s",
       [&] { keyDown(SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL); keyUp(SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL); },
       {19}},
      {"letter",
       [&] { keyDown(SDL_SCANCODE_A, SDLK_a); text("a"); keyUp(SDL_SCANCODE_A, SDLK_a); },
       {'a'}},
      {"space",
       [&] { keyDown(SDL_SCANCODE_SPACE, SDLK_SPACE); text(" "); keyUp(SDL_SCANCODE_SPACE, SDLK_SPACE); },
       {' '}},
      {"e acute after a dead key",
       [&] {
         keyDown(SDL_SCANCODE_APOSTROPHE, SDLK_UNKNOWN);
         keyUp(SDL_SCANCODE_APOSTROPHE, SDLK_UNKNOWN);
         keyDown(SDL_SCANCODE_E, SDLK_e);
         text("\xC3\xA9");
         keyUp(SDL_SCANCODE_E, SDLK_e);
       },
       {130}},
      {"euro sign", [&] { text("\xE2\x82\xAC"); }, {}},
      {"keypad digit with its text",
       [&] { keyDown(SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM); text("7"); keyUp(SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM); },
       {'7'}},
      {"keypad plus with its text",
       [&] { keyDown(SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS); text("+"); keyUp(SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS); },
       {'+'}},
      {"alt-x",
       [&] { keyDown(SDL_SCANCODE_X, SDLK_x, KMOD_LALT); text("x"); keyUp(SDL_SCANCODE_X, SDLK_x, KMOD_LALT); },
       {}},
      // Keys rolled over: the second key's text belongs to it, not to the first.
      {"arrow rolled into a letter",
       [&] { keyDown(SDL_SCANCODE_LEFT, SDLK_LEFT); keyDown(SDL_SCANCODE_B, SDLK_b); text("b"); },
       {0, 75, 'b'}},
      {"ctrl-s rolled into a letter",
       [&] { keyDown(SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL); keyDown(SDL_SCANCODE_C, SDLK_c); text("c"); },
       {19, 'c'}},
      // A keypad key without text (the system's num lock off) must not eat the next text.
      {"keypad without text, then text",
       [&] { keyDown(SDL_SCANCODE_KP_4, SDLK_KP_4); keyUp(SDL_SCANCODE_KP_4, SDLK_KP_4); text("q"); },
       {'4', 'q'}},
  };
  std::vector<int> all;
  for (const Press& p : presses) {
    SCOPED_TRACE(p.name);
    p.send();
    EXPECT_EQ(typed(), p.bytes);
    all.insert(all.end(), p.bytes.begin(), p.bytes.end());
  }
  // All at once, as from a fast typist between two looks at the keyboard.
  for (const Press& p : presses) p.send();
  EXPECT_EQ(typed(), all);
}

TEST_F(SdlBackendTest, KeypadFollowsTheProgramsNumLock) {
  auto pad = [&](SDL_Scancode scancode, SDL_Keycode sym, const char* systemText) {
    keyDown(scancode, sym);
    if (systemText) text(systemText);
    keyUp(scancode, sym);
    return typed();
  };
  EXPECT_EQ(pad(SDL_SCANCODE_KP_1, SDLK_KP_1, "1"), (std::vector<int>{'1'}));
  EXPECT_EQ(pad(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, "."), (std::vector<int>{'.'}));
  device->setKeyboardLocks(false);
  EXPECT_EQ(pad(SDL_SCANCODE_KP_1, SDLK_KP_1, "1"), (std::vector<int>{0, 79}));
  EXPECT_EQ(pad(SDL_SCANCODE_KP_8, SDLK_UP, nullptr), (std::vector<int>{0, 72}));
  EXPECT_EQ(pad(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, "."), (std::vector<int>{0, 83}));
  EXPECT_EQ(pad(SDL_SCANCODE_KP_5, SDLK_KP_5, "5"), (std::vector<int>{}));
  device->setKeyboardLocks(true);
  EXPECT_EQ(pad(SDL_SCANCODE_KP_8, SDLK_UP, nullptr), (std::vector<int>{'8'}));
}

TEST_F(SdlBackendTest, FullScreenKeysToggleWithoutTypingAnything) {
  ASSERT_FALSE(backend->fullScreen());
  keyDown(SDL_SCANCODE_F11, SDLK_F11);
  EXPECT_EQ(typed(), std::vector<int>{});
  EXPECT_TRUE(backend->fullScreen());
  keyDown(SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, false, true);  // held down: no flicker
  typed();
  EXPECT_TRUE(backend->fullScreen());
  keyUp(SDL_SCANCODE_F11, SDLK_F11);
  keyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  keyUp(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  EXPECT_EQ(typed(), std::vector<int>{});
  EXPECT_FALSE(backend->fullScreen());
}

TEST_F(SdlBackendTest, PresentsOnlyAChangedPage) {
  Screen& screen = device->screen();
  backend->waitPoint(WaitKind::KeyPollWaiting, *device);
  const auto first = backend->presentCount();
  EXPECT_EQ(first, 1u);  // the page as it stands when the program first looks

  for (int i = 0; i < 5; ++i) nextFrame();
  EXPECT_EQ(backend->presentCount(), first);

  screen.plot(10, 10, 4);
  nextFrame();
  EXPECT_EQ(backend->presentCount(), first + 1);

  // A palette change alone is a change: flashes must show.
  screen.setPalette(4, 60);
  nextFrame();
  EXPECT_EQ(backend->presentCount(), first + 2);

  // A page changed and then held by a delay shows during the delay.
  screen.plot(11, 10, 4);
  backend->sleep(0.1, *device);
  EXPECT_EQ(backend->presentCount(), first + 3);
}

TEST_F(SdlBackendTest, PresentsMovingPagesAtFrameRate) {
  Screen& screen = device->screen();
  const auto before = backend->presentCount();
  const auto start = std::chrono::steady_clock::now();
  int x = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300)) {
    screen.plot(x++ % kScreenWidth, 20, 15);  // a change before every clock read
    backend->waitPoint(WaitKind::ClockRead, *device);
  }
  const auto presents = backend->presentCount() - before;
  // About 18 at 60 Hz; the bounds only tell a cap from none and a moving page from a still one.
  EXPECT_GE(presents, 5u);
  EXPECT_LE(presents, 30u);
}

TEST_F(SdlBackendTest, ShowsThePaletteColoursLetterboxedAt4To3) {
  Screen& screen = device->screen();
  screen.pixelFillRect(0, 0, kScreenWidth - 1, kScreenHeight - 1, 1);
  screen.setPalette(1, 4);  // red
  SDL_SetWindowSize(backend->window(), 1000, 500);
  nextFrame();
  int w = 0, h = 0;
  std::vector<std::uint32_t> shown = backend->readBack(screen, w, h);
  ASSERT_EQ(w, 1000);
  ASSERT_EQ(h, 500);
  ASSERT_EQ(shown.size(), 1000u * 500u);
  auto at = [&](int x, int y) { return shown[static_cast<std::size_t>(y) * w + x]; };
  // 500 high at 4:3 is 667 wide, centred: bars of 166 either side.
  EXPECT_EQ(at(500, 250), 0xAA0000u);
  EXPECT_EQ(at(170, 5), 0xAA0000u);
  EXPECT_EQ(at(829, 495), 0xAA0000u);
  EXPECT_EQ(at(100, 250), 0u);
  EXPECT_EQ(at(900, 250), 0u);

  screen.setPalette(1, 2);  // green
  shown = backend->readBack(screen, w, h);
  EXPECT_EQ(at(500, 250), 0x00AA00u);
}

TEST_F(SdlBackendTest, EnlargesThePageSharply) {
  Screen& screen = device->screen();
  // One-pixel stripes: a smoothed enlargement would show only greys.
  for (int x = 0; x < kScreenWidth; x += 2) screen.pixelLine(x, 0, x, kScreenHeight - 1, 15);
  SDL_SetWindowSize(backend->window(), 1280, 960);
  nextFrame();
  int w = 0, h = 0;
  const std::vector<std::uint32_t> shown = backend->readBack(screen, w, h);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 960);
  int pure = 0;
  for (int x = 0; x < w; ++x) {
    const std::uint32_t p = shown[static_cast<std::size_t>(h / 2) * w + x];
    pure += p == 0xFFFFFFu || p == 0u;
  }
  EXPECT_GT(pure, w * 9 / 10);
}

// A present makes only the changed rows again; the window must show what a whole new picture
// would, whatever changed: pixels here and there, text, a scrolled area, the palette.
TEST_F(SdlBackendTest, APresentOfChangedRowsShowsWhatAWholePictureWould) {
  Screen& screen = device->screen();
  SDL_SetWindowSize(backend->window(), 1000, 750);  // no whole multiple: edges are blended
  nextFrame();
  int w = 0, h = 0;
  const std::vector<std::function<void()>> changes = {
      [&] { screen.pixelFillRect(0, 0, kScreenWidth - 1, kScreenHeight - 1, 1); },
      [&] { screen.plot(10, 0, 14); },
      [&] { screen.plot(639, 349, 12); },
      [&] { screen.drawCircle(320, 175, 40, 15); },
      [&] {
        screen.moveCursor(12, 30);
        screen.printText("Wat kiest u ?");
      },
      [&] { screen.scrollTextRect(true, 1, 5, 10, 20, 60); },
      [&] { screen.setPalette(1, 24); },
      [&] {
        screen.plot(5, 100, 3);
        screen.plot(600, 300, 3);
      },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    changes[i]();
    const std::vector<std::uint32_t> presented = backend->readBack(screen, w, h, false);
    ASSERT_EQ(presented.size(), 1000u * 750u);
    EXPECT_TRUE(presented == backend->readBack(screen, w, h, true));
  }
}

TEST_F(SdlBackendTest, ClosingTheWindowEndsTheRun) {
  quit();
  try {
    backend->waitPoint(WaitKind::KeyPollEmpty, *device);
    FAIL() << "no ExitRequest";
  } catch (const ExitRequest& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  close();

  // Closed during a long delay or a long tone: the wait ends at once.
  for (int tone = 0; tone < 2; ++tone) {
    open("dummy");
    quit();
    const Cost cost = measure([&] {
      EXPECT_THROW(tone ? backend->tone(440, 5.0, *device) : backend->sleep(5.0, *device),
                   ExitRequest);
    });
    EXPECT_LT(cost.wall, 1.0);
    close();
  }
}

TEST_F(SdlBackendTest, SleepTakesItsTimeWithoutBurningTheProcessor) {
  backend->waitPoint(WaitKind::KeyPollWaiting, *device);  // the first present is not the sleep's
  const Cost cost = measure([&] { backend->sleep(0.05, *device); });
  EXPECT_GE(cost.wall, 0.045);
  EXPECT_LT(cost.wall, 1.0);
  EXPECT_LT(cost.cpu, cost.wall / 2);
}

TEST_F(SdlBackendTest, EmptyKeyPollsRestButClockReadsDoNot) {
  backend->waitPoint(WaitKind::KeyPollWaiting, *device);
  const Cost polls = measure([&] {
    for (int i = 0; i < 100; ++i) backend->waitPoint(WaitKind::KeyPollEmpty, *device);
  });
  EXPECT_GE(polls.wall, 0.09);
  EXPECT_LT(polls.cpu, polls.wall / 2);

  // A thousand clock reads that each rested a millisecond would take a second.
  const Cost reads = measure([&] {
    for (int i = 0; i < 1000; ++i) backend->waitPoint(WaitKind::ClockRead, *device);
  });
  EXPECT_LT(reads.wall, 0.5);
}

TEST_F(SdlBackendTest, TonePlaysForItsLengthWithoutBurningTheProcessor) {
  ASSERT_TRUE(backend->hasAudio());
  backend->waitPoint(WaitKind::KeyPollWaiting, *device);
  const auto queued = backend->samplesQueued();
  const Cost note = measure([&] { backend->tone(440, 0.1, *device); });
  EXPECT_GE(note.wall, 0.095);
  EXPECT_LT(note.wall, 1.0);
  EXPECT_LT(note.cpu, note.wall / 2);
  EXPECT_EQ(backend->samplesQueued() - queued, 4410u);

  const Cost rest = measure([&] { backend->tone(0, 0.05, *device); });
  EXPECT_GE(rest.wall, 0.045);
  EXPECT_LT(rest.wall, 1.0);
}

TEST_F(SdlBackendTest, WithoutAudioAToneIsASilentPauseAndOneLineSaysSo) {
  close();
  open("no-such-audio");
  EXPECT_FALSE(backend->hasAudio());
  EXPECT_EQ(messages.str(), "tovertal: no sound device; the program runs silently\n");
  const Cost note = measure([&] { backend->tone(440, 0.05, *device); });
  EXPECT_GE(note.wall, 0.045);
  EXPECT_LT(note.wall, 1.0);
  EXPECT_EQ(backend->samplesQueued(), 0u);
}

TEST_F(SdlBackendTest, LocalClockIsTheWallClockInLocalTime) {
  const char* oldTz = std::getenv("TZ");
  const std::optional<std::string> saved = oldTz ? std::optional<std::string>(oldTz) : std::nullopt;
  auto offsetWith = [&](const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
    const double utc =
        Seconds(std::chrono::system_clock::now().time_since_epoch()).count();
    return backend->localClock() - utc;
  };
  EXPECT_NEAR(offsetWith("TOV-2"), 7200.0, 1.0);  // two hours east of Greenwich
  EXPECT_NEAR(offsetWith("TOV+5"), -18000.0, 1.0);
  if (saved)
    setenv("TZ", saved->c_str(), 1);
  else
    unsetenv("TZ");
  tzset();

  // Fractional: a short pause shows in it.
  const double a = backend->localClock();
  backend->sleep(0.02, *device);
  const double b = backend->localClock();
  EXPECT_GT(b - a, 0.015);
  EXPECT_LT(b - a, 1.0);
}

}  // namespace
}  // namespace tov::device
