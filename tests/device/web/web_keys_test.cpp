/*
 * Checks how a browser key event, given as a code, a key value and modifiers, becomes either an
 * action for the program or text to type. One table holds an event, the num lock state and the
 * expected result in each row, and a single loop passes every row through translateWebKey. Text
 * and action exclude each other in these rows: a row that expects text has Kind::None, and a row
 * with an action expects empty text.
 */
#include "device/web/web_keys.h"

#include <gtest/gtest.h>

#include "device/device.h"

namespace tov::device {
namespace {

using Kind = KeyAction::Kind;

struct WebKeyCase {
  const char* name;
  // The physical place of the key, which decides the keypad rows: Numpad8 gives '8' with num lock
  // on even when key says ArrowUp.
  const char* code;
  // What the layout makes of the key, in UTF-8, or a name such as Enter. Bytes C3 A9 (e acute)
  // must come out as the single byte 82.
  const char* key;
  KeyModifiers mods;
  bool numLock;
  Kind kind;
  int keyCode;       // the character or scan code of an action
  const char* text;  // code page 437 text of a key without an action
};

constexpr KeyModifiers kNone{};
// The flags are set by position: control first, alt second, AltGr fourth. No case sets the third,
// so reordering KeyModifiers would silently change what these rows test.
constexpr KeyModifiers kCtrl{true, false, false, false};
constexpr KeyModifiers kAlt{false, true, false, false};
constexpr KeyModifiers kAltGr{false, false, false, true};
constexpr KeyModifiers kCtrlAlt{true, true, false, false};

TEST(TranslateWebKey, GivesTheProgramsKeysAsTheDesktopDoes) {
  const WebKeyCase cases[] = {
      {"letter", "KeyA", "a", kNone, true, Kind::None, 0, "a"},
      {"capital", "KeyA", "A", kNone, true, Kind::None, 0, "A"},
      {"digit", "Digit7", "7", kNone, true, Kind::None, 0, "7"},
      {"space", "Space", " ", kNone, true, Kind::None, 0, " "},
      {"e acute", "Quote", "\xC3\xA9", kNone, true, Kind::None, 0, "\x82"},
      {"e diaeresis", "KeyE", "\xC3\xAB", kNone, true, Kind::None, 0, "\x89"},
      {"sharp s", "Minus", "\xC3\x9F", kNone, true, Kind::None, 0, "\xE1"},
      {"no code page 437 form", "KeyE", "\xE2\x82\xAC", kNone, true, Kind::None, 0, ""},
      {"dead key", "Quote", "Dead", kNone, true, Kind::None, 0, ""},
      {"shift alone", "ShiftLeft", "Shift", kNone, true, Kind::None, 0, ""},
      {"altgr types", "KeyE", "\xC3\xA9", kAltGr, true, Kind::None, 0, "\x82"},
      {"ctrl+alt is altgr", "KeyQ", "@", kCtrlAlt, true, Kind::None, 0, "@"},
      {"alt+letter is no text", "KeyA", "a", kAlt, true, Kind::None, 0, ""},
      {"ctrl-s", "KeyS", "s", kCtrl, true, Kind::Char, kCtrlS, ""},
      {"ctrl-s follows the layout", "KeyO", "s", kCtrl, true, Kind::Char, kCtrlS, ""},
      {"enter", "Enter", "Enter", kNone, true, Kind::Char, kEnter, ""},
      {"keypad enter", "NumpadEnter", "Enter", kNone, true, Kind::Char, kEnter, ""},
      {"backspace", "Backspace", "Backspace", kNone, true, Kind::Char, kBackspace, ""},
      {"escape", "Escape", "Escape", kNone, true, Kind::Char, kEscape, ""},
      {"up", "ArrowUp", "ArrowUp", kNone, true, Kind::Extended, scan::kUp, ""},
      {"page down", "PageDown", "PageDown", kNone, true, Kind::Extended, scan::kPageDown, ""},
      {"F1", "F1", "F1", kNone, true, Kind::Extended, scan::kF1, ""},
      {"F10", "F10", "F10", kNone, true, Kind::Extended, scan::kF1 + 9, ""},
      {"F11 is full screen", "F11", "F11", kNone, true, Kind::ToggleFullScreen, 0, ""},
      {"alt+enter is full screen", "Enter", "Enter", kAlt, true, Kind::ToggleFullScreen, 0, ""},
      {"F12 is nothing", "F12", "F12", kNone, true, Kind::None, 0, ""},
      // The keypad by its place, after the program's num lock, not the system's.
      {"keypad 8 types", "Numpad8", "ArrowUp", kNone, true, Kind::Char, '8', ""},
      {"keypad 8 moves", "Numpad8", "8", kNone, false, Kind::Extended, scan::kUp, ""},
      {"keypad 5 without num lock", "Numpad5", "5", kNone, false, Kind::None, 0, ""},
      {"keypad plus", "NumpadAdd", "+", kNone, true, Kind::Char, '+', ""},
  };
  for (const WebKeyCase& c : cases) {
    const WebKey got = translateWebKey({c.code, c.key, c.mods}, c.numLock);
    EXPECT_EQ(got.action.kind, c.kind) << c.name;
    // For None and ToggleFullScreen the row's 0 is only filler, so the code is not compared.
    if (c.kind == Kind::Char || c.kind == Kind::Extended)
      EXPECT_EQ(got.action.code, c.keyCode) << c.name;
    EXPECT_EQ(got.text, c.text) << c.name;
  }
}

}  // namespace
}  // namespace tov::device
