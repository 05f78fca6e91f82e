// What only the X server can tell about a window SDL opened on it: its real size (SDL believes
// its own requests, which a bare X server without a window manager does not carry out for full
// screen), whether a window manager runs, and whether OpenGL can be more than a software
// rasteriser there.
#pragma once

#include <SDL.h>

#include <optional>

namespace tov::device {

struct WindowSize {
  int width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};

class X11Window {
 public:
  // Nothing when SDL does not show the window through X11.
  static std::optional<X11Window> of(SDL_Window* window);

  WindowSize realSize() const;
  bool windowManager() const;
  // Direct rendering needs DRI2, DRI3 or NVIDIA's own GLX; without them (Xvfb, Xvnc, a server
  // with the frame-buffer driver) Mesa can only rasterise in software.
  bool hardwareOpenGlPossible() const;

 private:
  X11Window(void* display, unsigned long window) : display_(display), window_(window) {}
  void* display_;
  unsigned long window_;
};

}  // namespace tov::device
