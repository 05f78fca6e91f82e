// The SDL backend on a real X server without a window manager (Xvfb, no OpenGL driver), as on a
// classroom PC that starts only the program. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "device/sdl/sdl_window_backend.h"
#include "device/sdl/x11_window.h"

namespace tov::device {
namespace {

// An Xvfb of its own for each test; it names its display once it takes clients.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    if (pid_ < 0) {
      ::close(fds[0]);
      return;
    }
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

class BareXServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (display().empty()) GTEST_SKIP() << "no Xvfb";
    setenv("DISPLAY", display().c_str(), 1);
    // SDL's own choice of driver and renderer, as in a classroom.
    unsetenv("SDL_VIDEODRIVER");
    if (renderDriver)
      setenv("SDL_RENDER_DRIVER", renderDriver, 1);
    else
      unsetenv("SDL_RENDER_DRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    backend = SdlBackend::open(error, messages);
    ASSERT_TRUE(backend) << error;
    device.emplace(*backend);
  }
  void TearDown() override {
    device.reset();
    backend.reset();
  }
  const std::string& display() {
    if (!server) server.emplace();
    return server->display();
  }

  WindowSize realSize() { return X11Window::of(backend->window())->realSize(); }
  void pressF11() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(backend->window());
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_F11;
    e.key.keysym.sym = SDLK_F11;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // Lets the window answer until the condition holds, for at most two seconds.
  bool settles(const std::function<bool()>& done) {
    for (int i = 0; i < 200; ++i) {
      backend->sleep(0.01, *device);
      if (done()) return true;
    }
    return false;
  }

  // A renderer the environment names.
  const char* renderDriver = nullptr;
  std::optional<XServer> server;
  std::ostringstream messages;
  std::unique_ptr<SdlBackend> backend;
  std::optional<Device> device;
};

void expectLightPath(SdlBackend& backend, Device& device) {
  SDL_RendererInfo info;
  ASSERT_EQ(SDL_GetRendererInfo(backend.renderer(), &info), 0);
  EXPECT_STREQ(info.name, "software");
  device.screen().plot(1, 1, 15);
  backend.sleep(0.05, device);
  ASSERT_GE(backend.presentCount(), 1u);
  // Mesa's software rasteriser would come in through GLX, under the renderer or under SDL's
  // presenting of the software renderer's picture.
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    EXPECT_EQ(line.find("libGLX_mesa"), std::string::npos) << line;
    EXPECT_EQ(line.find("_dri.so"), std::string::npos) << line;
  }
}

TEST_F(BareXServerTest, DrawsWithSdlsSoftwareRendererAndLoadsNoOpenGl) { expectLightPath(*backend, *device); }

// Whatever renderer the environment names, there is no graphics card behind it here: the same
// light path.
class NamedRenderer : public BareXServerTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    renderDriver = GetParam();
    BareXServerTest::SetUp();
  }
};

TEST_P(NamedRenderer, DrawsWithSdlsSoftwareRendererAndLoadsNoOpenGl) { expectLightPath(*backend, *device); }

INSTANTIATE_TEST_SUITE_P(BareX, NamedRenderer, ::testing::Values("software", "opengl", "opengles2"));

TEST_F(BareXServerTest, FullScreenCoversTheScreenAndTheSecondToggleRestoresTheWindow) {
  const WindowSize before = realSize();
  ASSERT_EQ(before, (WindowSize{640, 480}));
  Screen& screen = device->screen();
  screen.pixelFillRect(0, 0, kScreenWidth - 1, kScreenHeight - 1, 4);

  pressF11();
  EXPECT_TRUE(settles([&] { return realSize() == WindowSize{1280, 1024}; }));
  EXPECT_TRUE(backend->fullScreen());
  int w = 0, h = 0;
  std::vector<std::uint32_t> shown = backend->readBack(screen, w, h);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 1024);
  // 1280 wide at 4:3 is 960 high: bars of 32 above and below, the page between.
  EXPECT_EQ(shown[std::size_t(512) * w + 640], 0xAA0000u);
  EXPECT_EQ(shown[std::size_t(40) * w + 5], 0xAA0000u);
  EXPECT_EQ(shown[std::size_t(10) * w + 640], 0u);

  pressF11();
  EXPECT_TRUE(settles([&] { return realSize() == before; }));
  EXPECT_FALSE(backend->fullScreen());
  shown = backend->readBack(screen, w, h);
  EXPECT_EQ(w, before.width);
  EXPECT_EQ(h, before.height);

  // And once more: the toggle keeps working.
  pressF11();
  EXPECT_TRUE(settles([&] { return realSize() == WindowSize{1280, 1024}; }));
  pressF11();
  EXPECT_TRUE(settles([&] { return realSize() == before; }));
}

}  // namespace
}  // namespace tov::device
