// The SDL2 backend: a window that shows the page at 4:3, keys from the keyboard, square-wave
// tones through SDL audio, and the wall clock.
#pragma once

#include <memory>
#include <string>

#include "device/device.h"

namespace tov::device {

// Opens the window and the audio (silence when there is no audio device); nullptr and a message
// in error when there is no display.
std::unique_ptr<Backend> makeSdlBackend(std::string& error);

}  // namespace tov::device
