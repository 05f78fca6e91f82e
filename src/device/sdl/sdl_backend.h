// The SDL2 backend: a window that shows the page at 4:3, keys from the keyboard, square-wave
// tones through SDL audio, and the wall clock. The program reaches it through the window module
// (device/window_module.h), so that runs without a window never load SDL.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "device/device.h"

namespace tov::device {

// Opens the window and the audio (silence when there is no audio device, said in one line on
// messages); nullptr and a message in error when there is no display.
std::unique_ptr<Backend> makeSdlBackend(std::string& error, std::ostream& messages);

}  // namespace tov::device
