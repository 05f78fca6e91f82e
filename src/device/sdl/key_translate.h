// From SDL key and text events to the bytes the program reads: the PC key codes (a character, or
// character 0 and a scan code) and code page 437 text.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tov::device {

struct KeyAction {
  enum class Kind { None, Char, Extended, ToggleFullScreen };
  Kind kind = Kind::None;
  std::uint8_t code = 0;
  // The same press may also arrive as an SDL_TEXTINPUT (a keypad digit, Alt+letter): that text
  // event must be dropped, or the key would be typed twice or typed when it was a command.
  bool swallowText = false;
};

// A key press. Printable characters are left to the text event (they follow the keyboard layout
// and dead keys); this gives the keys that have no text: movement, function and editing keys,
// Ctrl+letter, and the keypad, which types or moves according to the program's num lock.
KeyAction translateKey(SDL_Scancode scancode, SDL_Keycode sym, std::uint16_t mod, bool numLock);

// The text of an SDL_TEXTINPUT event as code page 437 bytes. Characters without a code page 437
// form are dropped, and so are those that would read back as control keys.
std::string textToCp437(std::string_view utf8);

}  // namespace tov::device
