// SDL's key events in the terms of the shared key translation (device/key_translate.h).
#pragma once

#include <SDL.h>

#include <cstdint>

#include "device/key_translate.h"

namespace tov::device {

// A key press. Printable characters are left to SDL's text event; this gives the keys that have
// no text: movement, function and editing keys, Ctrl+letter, and the keypad.
KeyAction translateKey(SDL_Scancode scancode, SDL_Keycode sym, std::uint16_t mod, bool numLock);

}  // namespace tov::device
