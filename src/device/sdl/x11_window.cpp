/*
 * Puts questions to the X server about a window that SDL opened. X11Window::of takes the display
 * and window handles out of SDL and the queries use them directly, so an X11Window must not
 * outlive SDL's window. Without X11 support in SDL, of returns nothing and the other methods are
 * stubs.
 */
#include "device/sdl/x11_window.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace tov::device {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {
Display* displayOf(void* d) { return static_cast<Display*>(d); }
}  // namespace

std::optional<X11Window> X11Window::of(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL compares this version with its own before filling the rest, so it has to be set first.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return std::nullopt;
  return X11Window(info.info.x11.display, info.info.x11.window);
}

WindowSize X11Window::realSize() const {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(displayOf(display_), window_, &a)) return {};
  return {a.width, a.height};
}

bool X11Window::windowManager() const {
  // A window manager that follows the desktop conventions names its window on the root window.
  Display* d = displayOf(display_);
  // True asks for an existing atom without creating one; None then means that no client has used
  // the name.
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &items, &after, &data);
  // A missing property also returns Success, with type None and no items, so the status alone
  // proves nothing.
  const bool found = status == Success && type == XA_WINDOW && items == 1;
  if (data) XFree(data);
  return found;
}

bool X11Window::hardwareOpenGlPossible() const {
  Display* d = displayOf(display_);
  int opcode = 0, event = 0, error = 0;
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
    if (XQueryExtension(d, extension, &opcode, &event, &error)) return true;
  return false;
}

#else

std::optional<X11Window> X11Window::of(SDL_Window*) { return std::nullopt; }
WindowSize X11Window::realSize() const { return {}; }
bool X11Window::windowManager() const { return true; }
bool X11Window::hardwareOpenGlPossible() const { return true; }

#endif

}  // namespace tov::device
