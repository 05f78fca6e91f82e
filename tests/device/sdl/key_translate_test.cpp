/*
 * Feeds tables of key presses and UTF-8 text to translateKey and textToCp437 and compares what
 * comes back, with no window and no event loop. A press yields a kind, a code and a swallowText
 * flag; the flag tells that the text event of the same press must not type a second time. The two
 * functions complement each other: plain letters, digits and space give no key action and reach
 * the program as text instead. No row depends on another, so rows can be added anywhere in a
 * table.
 */
#include "device/sdl/key_translate.h"

#include <gtest/gtest.h>

#include "device/device.h"

namespace tov::device {
namespace {

using Kind = KeyAction::Kind;

// After the name come the four arguments of translateKey in their order, then the three results it
// must give. Scancode and symbol are both needed because a layout can put another symbol on the
// same key.
struct KeyCase {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode sym;
  std::uint16_t mod;
  // The program's own lock, separate from the KMOD_NUM bit in mod, which is the system's.
  bool numLock;
  Kind kind;
  int code;
  bool swallow;
};

// Ctrl with a letter gives the letter's place in the alphabet: s is the 19th, so 19, and q gives
// 17. AltGr must win over Ctrl when both bits are set; otherwise AltGr with e would turn into
// Ctrl-E, code 5, and the character it types would be lost.
TEST(TranslateKey, GivesTheProgramsKeyCodes) {
  const KeyCase cases[] = {
      {"up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, true, Kind::Extended, 72, false},
      {"down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, true, Kind::Extended, 80, false},
      {"left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, true, Kind::Extended, 75, false},
      {"right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, true, Kind::Extended, 77, false},
      {"home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, true, Kind::Extended, 71, false},
      {"end", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, true, Kind::Extended, 79, false},
      {"page up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, true, Kind::Extended, 73, false},
      {"page down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, true, Kind::Extended, 81,
       false},
      {"insert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, true, Kind::Extended, 82, false},
      {"delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, true, Kind::Extended, 83, false},
      {"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, true, Kind::Extended, 59, false},
      {"F5", SDL_SCANCODE_F5, SDLK_F5, KMOD_NONE, true, Kind::Extended, 63, false},
      {"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, true, Kind::Extended, 68, false},
      {"F12 is nothing", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, true, Kind::None, 0, false},
      {"enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, true, Kind::Char, 13, false},
      {"backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, true, Kind::Char, 8, false},
      {"escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, true, Kind::Char, 27, false},
      {"tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, true, Kind::Char, 9, false},
      {"ctrl-s", SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL, true, Kind::Char, 19, true},
      {"ctrl-a", SDL_SCANCODE_A, SDLK_a, KMOD_RCTRL, true, Kind::Char, 1, true},
      {"ctrl-z", SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, true, Kind::Char, 26, true},
      // An AZERTY keyboard: the key in the A position says q, and Ctrl follows the symbol.
      {"ctrl by layout", SDL_SCANCODE_A, SDLK_q, KMOD_LCTRL, true, Kind::Char, 17, true},
      // Letters, digits and space are typed through the text event.
      {"letter", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, true, Kind::None, 0, false},
      {"shifted letter", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, true, Kind::None, 0, false},
      {"digit row", SDL_SCANCODE_1, SDLK_1, KMOD_NONE, false, Kind::None, 0, false},
      {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, true, Kind::None, 0, false},
      // Alt and the Windows key are commands here: no key, and their text is not typed.
      {"alt-x", SDL_SCANCODE_X, SDLK_x, KMOD_LALT, true, Kind::None, 0, true},
      {"gui-x", SDL_SCANCODE_X, SDLK_x, KMOD_LGUI, true, Kind::None, 0, true},
      // AltGr types characters (an euro sign, a backslash): leave its text alone.
      {"altgr", SDL_SCANCODE_E, SDLK_e, KMOD_RALT, true, Kind::None, 0, false},
      {"altgr as ctrl+alt", SDL_SCANCODE_E, SDLK_e, KMOD_LCTRL | KMOD_RALT, true, Kind::None, 0,
       false},
      {"F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, true, Kind::ToggleFullScreen, 0, false},
      {"alt-enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, true, Kind::ToggleFullScreen, 0,
       true},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const KeyAction a = translateKey(c.scancode, c.sym, c.mod, c.numLock);
    EXPECT_EQ(a.kind, c.kind);
    // For None and ToggleFullScreen the 0 in the table only fills the column, and the returned
    // code is not checked.
    if (c.kind == Kind::Char || c.kind == Kind::Extended) {
      EXPECT_EQ(a.code, c.code);
    }
    EXPECT_EQ(a.swallowText, c.swallow);
  }
}

TEST(TranslateKey, KeypadTypesWithNumLockAndMovesWithout) {
  struct Pad {
    SDL_Scancode scancode;
    SDL_Keycode symWithSystemNumLock;
    char typed;
    int moves;  // 0: nothing
  };
  const Pad pads[] = {
      {SDL_SCANCODE_KP_0, SDLK_KP_0, '0', 82},      {SDL_SCANCODE_KP_1, SDLK_KP_1, '1', 79},
      {SDL_SCANCODE_KP_2, SDLK_KP_2, '2', 80},      {SDL_SCANCODE_KP_3, SDLK_KP_3, '3', 81},
      {SDL_SCANCODE_KP_4, SDLK_KP_4, '4', 75},      {SDL_SCANCODE_KP_5, SDLK_KP_5, '5', 0},
      {SDL_SCANCODE_KP_6, SDLK_KP_6, '6', 77},      {SDL_SCANCODE_KP_7, SDLK_KP_7, '7', 71},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, '8', 72},      {SDL_SCANCODE_KP_9, SDLK_KP_9, '9', 73},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, '.', 83},
  };
  for (const Pad& p : pads) {
    SCOPED_TRACE(p.typed);
    // The program's num lock decides, whatever the system's lock made of the symbol.
    for (SDL_Keycode sym : {p.symWithSystemNumLock, static_cast<SDL_Keycode>(SDLK_UNKNOWN)}) {
      // KMOD_NUM stays set in both calls while the last argument changes, so a translation that
      // followed the system's lock would fail the second one.
      const KeyAction on = translateKey(p.scancode, sym, KMOD_NUM, true);
      EXPECT_EQ(on.kind, Kind::Char);
      EXPECT_EQ(on.code, static_cast<std::uint8_t>(p.typed));
      // The system may send its own "7" for this press; left alone it would type the digit twice.
      EXPECT_TRUE(on.swallowText);
      const KeyAction off = translateKey(p.scancode, sym, KMOD_NUM, false);
      // Keypad 5 has no movement, so its 0 in the table asks for None rather than for an extended
      // key with code 0.
      EXPECT_EQ(off.kind, p.moves ? Kind::Extended : Kind::None);
      if (p.moves) {
        EXPECT_EQ(off.code, p.moves);
      }
      // This holds for keypad 5 too: a key that does nothing must still keep its digit from being
      // typed.
      EXPECT_TRUE(off.swallowText);
    }
  }
  // The operators and Enter type the same with the lock on or off.
  const std::pair<SDL_Scancode, char> ops[] = {{SDL_SCANCODE_KP_PLUS, '+'},
                                               {SDL_SCANCODE_KP_MINUS, '-'},
                                               {SDL_SCANCODE_KP_MULTIPLY, '*'},
                                               {SDL_SCANCODE_KP_DIVIDE, '/'},
                                               {SDL_SCANCODE_KP_ENTER, '\r'}};
  for (const auto& [scancode, ch] : ops)
    for (bool lock : {true, false}) {
      // With the symbol unknown, the scancode alone has to identify the key.
      const KeyAction a = translateKey(scancode, SDLK_UNKNOWN, KMOD_NONE, lock);
      EXPECT_EQ(a.kind, Kind::Char) << ch;
      EXPECT_EQ(a.code, static_cast<std::uint8_t>(ch)) << ch;
      EXPECT_TRUE(a.swallowText) << ch;
    }
}

// The expected strings hold code page 437 bytes, so the two UTF-8 bytes of é become the single
// byte 0x82, which is 130. A character that is dropped must not disturb its neighbours, and a
// sequence cut short at the end gives nothing instead of a stray byte.
TEST(TextToCp437, MapsTypedTextAndDropsWhatHasNoByte) {
  const std::pair<const char*, std::string> cases[] = {
      {"a", "a"},
      {"?", "?"},
      {"\xC3\xA9", "\x82"},                      // é
      {"\xC3\xAB\xC3\xBC", "\x89\x81"},          // ëü
      {"a\xE2\x82\xAC" "b", "ab"},               // €: no code page 437 form
      {"\xE2\x98\xBA", ""},                      // ☺ is byte 1, which would be Ctrl-A
      {"\xE2\x8C\x82", ""},                      // ⌂ is byte 127
      {"\xF0\x9F\x98\x80x", "x"},                // an emoji
      {"\xC3", ""},                              // cut short
  };
  for (const auto& [utf8, bytes] : cases) EXPECT_EQ(textToCp437(utf8), bytes) << utf8;
}

}  // namespace
}  // namespace tov::device
