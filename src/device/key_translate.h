// From key presses of any window backend to the bytes the program reads: the PC key codes (a
// character, or character 0 and a scan code) and code page 437 text. A backend names the key
// by its place on the keyboard; printable characters come as text, which follows the keyboard
// layout and its dead keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tov::device {

// The keys that give no text (and the keypad, which the program reads by place).
enum class KeyPlace {
  Other,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadEnter,
  Return, Backspace, Escape, Tab,
  Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

struct KeyModifiers {
  bool ctrl = false, alt = false, gui = false;
  // AltGr as the system reports it (right Alt on X11 and Wayland, the mode key); Ctrl+Alt
  // counts as AltGr too, as Windows sends it so.
  bool altGr = false;
};

struct KeyAction {
  enum class Kind { None, Char, Extended, ToggleFullScreen };
  Kind kind = Kind::None;
  std::uint8_t code = 0;
  // The same press may also bring text (a keypad digit, Alt+letter): that text must be dropped,
  // or the key would be typed twice or typed when it was a command.
  bool swallowText = false;
};

// A key press. letter is the symbol's letter 'a'-'z' under the keyboard layout, or 0: Ctrl+letter
// follows the layout, not the key's place. The keypad types or moves according to the program's
// num lock.
KeyAction translateKey(KeyPlace place, char letter, KeyModifiers mods, bool numLock);

// Text typed as code page 437 bytes. Characters without a code page 437 form are dropped, and
// so are those that would read back as control keys.
std::string textToCp437(std::string_view utf8);

}  // namespace tov::device
