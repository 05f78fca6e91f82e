#include "device/key_translate.h"

#include "device/device.h"
#include "text/text.h"

namespace tov::device {
namespace {

KeyAction typed(std::uint8_t ch, bool swallow = false) {
  return {KeyAction::Kind::Char, ch, swallow};
}
KeyAction extended(std::uint8_t code, bool swallow = false) {
  return {KeyAction::Kind::Extended, code, swallow};
}

// The keypad: its character with num lock on, its movement scan code (0: none) with it off.
struct KeypadKey {
  KeyPlace place;
  char ch;
  std::uint8_t move;
};
constexpr KeypadKey kKeypad[] = {
    {KeyPlace::Keypad0, '0', scan::kInsert},   {KeyPlace::Keypad1, '1', scan::kEnd},
    {KeyPlace::Keypad2, '2', scan::kDown},     {KeyPlace::Keypad3, '3', scan::kPageDown},
    {KeyPlace::Keypad4, '4', scan::kLeft},     {KeyPlace::Keypad5, '5', 0},
    {KeyPlace::Keypad6, '6', scan::kRight},    {KeyPlace::Keypad7, '7', scan::kHome},
    {KeyPlace::Keypad8, '8', scan::kUp},       {KeyPlace::Keypad9, '9', scan::kPageUp},
    {KeyPlace::KeypadPeriod, '.', scan::kDelete},
};

}  // namespace

KeyAction translateKey(KeyPlace place, char letter, KeyModifiers mods, bool numLock) {
  const bool ctrl = mods.ctrl, alt = mods.alt;
  // AltGr types characters. Only the other combinations are commands whose text must not be
  // typed.
  const bool altGr = mods.altGr || (ctrl && alt);
  const bool command = !altGr && (ctrl || alt || mods.gui);

  // The keypad goes by place: systems report its symbols according to their own num lock, but
  // the program keeps its own. The text that may come along is never wanted.
  for (const KeypadKey& k : kKeypad) {
    if (k.place != place) continue;
    if (numLock) return typed(static_cast<std::uint8_t>(k.ch), true);
    if (k.move == 0) return {KeyAction::Kind::None, 0, true};
    return extended(k.move, true);
  }

  switch (place) {
    case KeyPlace::KeypadPlus: return typed('+', true);
    case KeyPlace::KeypadMinus: return typed('-', true);
    case KeyPlace::KeypadMultiply: return typed('*', true);
    case KeyPlace::KeypadDivide: return typed('/', true);
    case KeyPlace::KeypadEnter: return typed(kEnter, true);
    case KeyPlace::Return:
      if (alt) return {KeyAction::Kind::ToggleFullScreen, 0, true};
      return typed(kEnter, command);
    case KeyPlace::F11: return {KeyAction::Kind::ToggleFullScreen, 0, command};
    case KeyPlace::Backspace: return typed(kBackspace, command);
    case KeyPlace::Escape: return typed(kEscape, command);
    case KeyPlace::Tab: return typed('\t', command);
    case KeyPlace::Up: return extended(scan::kUp, command);
    case KeyPlace::Down: return extended(scan::kDown, command);
    case KeyPlace::Left: return extended(scan::kLeft, command);
    case KeyPlace::Right: return extended(scan::kRight, command);
    case KeyPlace::Home: return extended(scan::kHome, command);
    case KeyPlace::End: return extended(scan::kEnd, command);
    case KeyPlace::PageUp: return extended(scan::kPageUp, command);
    case KeyPlace::PageDown: return extended(scan::kPageDown, command);
    case KeyPlace::Insert: return extended(scan::kInsert, command);
    case KeyPlace::Delete: return extended(scan::kDelete, command);
    default: break;
  }
  if (place >= KeyPlace::F1 && place <= KeyPlace::F10)
    return extended(static_cast<std::uint8_t>(scan::kF1 + (static_cast<int>(place) -
                                                            static_cast<int>(KeyPlace::F1))),
                    command);

  if (ctrl && !altGr && letter >= 'a' && letter <= 'z')
    return typed(static_cast<std::uint8_t>(letter - 'a' + 1), true);
  return {KeyAction::Kind::None, 0, command};
}

std::string textToCp437(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (len > utf8.size() - i) len = utf8.size() - i;
    const std::string_view one = utf8.substr(i, len);
    i += len;
    const std::string byte = text::utf8ToCp437(one);
    if (byte.size() != 1) continue;
    const auto b = static_cast<unsigned char>(byte[0]);
    if (b == '?' && one != "?") continue;  // no code page 437 form
    // Bytes 1-31 and 127 have glyphs (faces, arrows, a house) but would arrive as control keys.
    if (b < 32 || b == 127) continue;
    out += byte[0];
  }
  return out;
}

}  // namespace tov::device
