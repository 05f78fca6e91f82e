/*
 * Reduces an SDL key press to a physical place, a Latin letter and modifier flags, then hands
 * these to the shared translateKey overload, which picks the action. The place comes from the
 * scancode and so ignores the keyboard layout, while the letter comes from the keycode and follows
 * it. No state is kept between calls.
 */
#include "device/sdl/key_translate.h"

#include <utility>

namespace tov::device {
namespace {

// Searches the table first, then computes F1 to F10; a scancode found in neither way becomes
// Other.
KeyPlace placeOf(SDL_Scancode scancode) {
  static constexpr std::pair<SDL_Scancode, KeyPlace> kPlaces[] = {
      {SDL_SCANCODE_KP_0, KeyPlace::Keypad0},
      {SDL_SCANCODE_KP_1, KeyPlace::Keypad1},
      {SDL_SCANCODE_KP_2, KeyPlace::Keypad2},
      {SDL_SCANCODE_KP_3, KeyPlace::Keypad3},
      {SDL_SCANCODE_KP_4, KeyPlace::Keypad4},
      {SDL_SCANCODE_KP_5, KeyPlace::Keypad5},
      {SDL_SCANCODE_KP_6, KeyPlace::Keypad6},
      {SDL_SCANCODE_KP_7, KeyPlace::Keypad7},
      {SDL_SCANCODE_KP_8, KeyPlace::Keypad8},
      {SDL_SCANCODE_KP_9, KeyPlace::Keypad9},
      {SDL_SCANCODE_KP_PERIOD, KeyPlace::KeypadPeriod},
      {SDL_SCANCODE_KP_PLUS, KeyPlace::KeypadPlus},
      {SDL_SCANCODE_KP_MINUS, KeyPlace::KeypadMinus},
      {SDL_SCANCODE_KP_MULTIPLY, KeyPlace::KeypadMultiply},
      {SDL_SCANCODE_KP_DIVIDE, KeyPlace::KeypadDivide},
      {SDL_SCANCODE_KP_ENTER, KeyPlace::KeypadEnter},
      {SDL_SCANCODE_RETURN, KeyPlace::Return},
      {SDL_SCANCODE_RETURN2, KeyPlace::Return},
      {SDL_SCANCODE_BACKSPACE, KeyPlace::Backspace},
      {SDL_SCANCODE_ESCAPE, KeyPlace::Escape},
      {SDL_SCANCODE_TAB, KeyPlace::Tab},
      {SDL_SCANCODE_UP, KeyPlace::Up},
      {SDL_SCANCODE_DOWN, KeyPlace::Down},
      {SDL_SCANCODE_LEFT, KeyPlace::Left},
      {SDL_SCANCODE_RIGHT, KeyPlace::Right},
      {SDL_SCANCODE_HOME, KeyPlace::Home},
      {SDL_SCANCODE_END, KeyPlace::End},
      {SDL_SCANCODE_PAGEUP, KeyPlace::PageUp},
      {SDL_SCANCODE_PAGEDOWN, KeyPlace::PageDown},
      {SDL_SCANCODE_INSERT, KeyPlace::Insert},
      {SDL_SCANCODE_DELETE, KeyPlace::Delete},
      {SDL_SCANCODE_F11, KeyPlace::F11},
      {SDL_SCANCODE_F12, KeyPlace::F12},
  };
  for (const auto& [code, place] : kPlaces)
    if (code == scancode) return place;
  // Needs F1 to F10 to be consecutive in KeyPlace as they are in SDL: F3 is two past F1 in both.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10)
    return static_cast<KeyPlace>(static_cast<int>(KeyPlace::F1) + (scancode - SDL_SCANCODE_F1));
  return KeyPlace::Other;
}

}  // namespace

KeyAction translateKey(SDL_Scancode scancode, SDL_Keycode sym, std::uint16_t mod, bool numLock) {
  KeyModifiers mods;
  mods.ctrl = (mod & KMOD_CTRL) != 0;
  mods.alt = (mod & KMOD_ALT) != 0;
  mods.gui = (mod & KMOD_GUI) != 0;
  // KMOD_ALT covers both Alt keys, so right Alt sets alt as well as altGr; KMOD_MODE alone sets
  // only altGr.
  mods.altGr = (mod & (KMOD_RALT | KMOD_MODE)) != 0;
  // SDL keycodes for letters are lower case even with Shift held; 0 stands for no letter.
  const char letter = sym >= SDLK_a && sym <= SDLK_z ? static_cast<char>('a' + (sym - SDLK_a)) : 0;
  return translateKey(placeOf(scancode), letter, mods, numLock);
}

}  // namespace tov::device
