#include "device/sdl/key_translate.h"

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
  SDL_Scancode scancode;
  char ch;
  std::uint8_t move;
};
constexpr KeypadKey kKeypad[] = {
    {SDL_SCANCODE_KP_0, '0', scan::kInsert},   {SDL_SCANCODE_KP_1, '1', scan::kEnd},
    {SDL_SCANCODE_KP_2, '2', scan::kDown},     {SDL_SCANCODE_KP_3, '3', scan::kPageDown},
    {SDL_SCANCODE_KP_4, '4', scan::kLeft},     {SDL_SCANCODE_KP_5, '5', 0},
    {SDL_SCANCODE_KP_6, '6', scan::kRight},    {SDL_SCANCODE_KP_7, '7', scan::kHome},
    {SDL_SCANCODE_KP_8, '8', scan::kUp},       {SDL_SCANCODE_KP_9, '9', scan::kPageUp},
    {SDL_SCANCODE_KP_PERIOD, '.', scan::kDelete},
};

}  // namespace

KeyAction translateKey(SDL_Scancode scancode, SDL_Keycode sym, std::uint16_t mod, bool numLock) {
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;
  // AltGr types characters: it shows as right Alt (X11, Wayland), as Ctrl+Alt (Windows) or as
  // the mode key. Only the other combinations are commands whose text must not be typed.
  const bool altGr = (mod & (KMOD_RALT | KMOD_MODE)) != 0 || (ctrl && alt);
  const bool command = !altGr && (ctrl || alt || (mod & KMOD_GUI) != 0);

  // The keypad goes by scancode: SDL reports its symbols according to the system's num lock,
  // but the program keeps its own. The text SDL may send along is never wanted.
  for (const KeypadKey& k : kKeypad) {
    if (k.scancode != scancode) continue;
    if (numLock) return typed(static_cast<std::uint8_t>(k.ch), true);
    if (k.move == 0) return {KeyAction::Kind::None, 0, true};
    return extended(k.move, true);
  }

  switch (scancode) {
    case SDL_SCANCODE_KP_PLUS: return typed('+', true);
    case SDL_SCANCODE_KP_MINUS: return typed('-', true);
    case SDL_SCANCODE_KP_MULTIPLY: return typed('*', true);
    case SDL_SCANCODE_KP_DIVIDE: return typed('/', true);
    case SDL_SCANCODE_KP_ENTER: return typed(kEnter, true);
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
      if (alt) return {KeyAction::Kind::ToggleFullScreen, 0, true};
      return typed(kEnter, command);
    case SDL_SCANCODE_F11: return {KeyAction::Kind::ToggleFullScreen, 0, command};
    case SDL_SCANCODE_BACKSPACE: return typed(kBackspace, command);
    case SDL_SCANCODE_ESCAPE: return typed(kEscape, command);
    case SDL_SCANCODE_TAB: return typed('\t', command);
    case SDL_SCANCODE_UP: return extended(scan::kUp, command);
    case SDL_SCANCODE_DOWN: return extended(scan::kDown, command);
    case SDL_SCANCODE_LEFT: return extended(scan::kLeft, command);
    case SDL_SCANCODE_RIGHT: return extended(scan::kRight, command);
    case SDL_SCANCODE_HOME: return extended(scan::kHome, command);
    case SDL_SCANCODE_END: return extended(scan::kEnd, command);
    case SDL_SCANCODE_PAGEUP: return extended(scan::kPageUp, command);
    case SDL_SCANCODE_PAGEDOWN: return extended(scan::kPageDown, command);
    case SDL_SCANCODE_INSERT: return extended(scan::kInsert, command);
    case SDL_SCANCODE_DELETE: return extended(scan::kDelete, command);
    default: break;
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10)
    return extended(static_cast<std::uint8_t>(scan::kF1 + (scancode - SDL_SCANCODE_F1)), command);

  // Ctrl+letter follows the layout (the symbol, not the key position).
  if (ctrl && !altGr && sym >= SDLK_a && sym <= SDLK_z)
    return typed(static_cast<std::uint8_t>(sym - SDLK_a + 1), true);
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
