/*
 * Turns one browser key event into an action or text for the program. The physical key's code is
 * looked up as a KeyPlace, and translateKey weighs that place with the typed letter, the modifiers
 * and Num Lock. Only when no action results can the typed character pass through as text. Nothing
 * is kept between calls, so the caller supplies the Num Lock state each time.
 */
#include "device/web/web_keys.h"

#include <cctype>
#include <utility>

namespace tov::device {

// The match is exact and case-sensitive. Codes outside the table, such as "KeyA" or "Digit1",
// become Other, so a letter key is told apart only by the letter passed beside its place.
KeyPlace webKeyPlace(std::string_view code) {
  static constexpr std::pair<std::string_view, KeyPlace> kPlaces[] = {
      {"Numpad0", KeyPlace::Keypad0},         {"Numpad1", KeyPlace::Keypad1},
      {"Numpad2", KeyPlace::Keypad2},         {"Numpad3", KeyPlace::Keypad3},
      {"Numpad4", KeyPlace::Keypad4},         {"Numpad5", KeyPlace::Keypad5},
      {"Numpad6", KeyPlace::Keypad6},         {"Numpad7", KeyPlace::Keypad7},
      {"Numpad8", KeyPlace::Keypad8},         {"Numpad9", KeyPlace::Keypad9},
      {"NumpadDecimal", KeyPlace::KeypadPeriod}, {"NumpadAdd", KeyPlace::KeypadPlus},
      {"NumpadSubtract", KeyPlace::KeypadMinus}, {"NumpadMultiply", KeyPlace::KeypadMultiply},
      {"NumpadDivide", KeyPlace::KeypadDivide},  {"NumpadEnter", KeyPlace::KeypadEnter},
      {"Enter", KeyPlace::Return},            {"Backspace", KeyPlace::Backspace},
      {"Escape", KeyPlace::Escape},           {"Tab", KeyPlace::Tab},
      {"ArrowUp", KeyPlace::Up},              {"ArrowDown", KeyPlace::Down},
      {"ArrowLeft", KeyPlace::Left},          {"ArrowRight", KeyPlace::Right},
      {"Home", KeyPlace::Home},               {"End", KeyPlace::End},
      {"PageUp", KeyPlace::PageUp},           {"PageDown", KeyPlace::PageDown},
      {"Insert", KeyPlace::Insert},           {"Delete", KeyPlace::Delete},
      {"F1", KeyPlace::F1},   {"F2", KeyPlace::F2},   {"F3", KeyPlace::F3},
      {"F4", KeyPlace::F4},   {"F5", KeyPlace::F5},   {"F6", KeyPlace::F6},
      {"F7", KeyPlace::F7},   {"F8", KeyPlace::F8},   {"F9", KeyPlace::F9},
      {"F10", KeyPlace::F10}, {"F11", KeyPlace::F11}, {"F12", KeyPlace::F12},
  };
  for (const auto& [name, place] : kPlaces)
    if (name == code) return place;
  return KeyPlace::Other;
}

namespace {

// One character's UTF-8, as KeyboardEvent.key gives a printable key; named keys ("Shift",
// "Dead", "Unidentified") are longer words.
bool oneCharacter(std::string_view key) {
  if (key.empty()) return false;
  const auto lead = static_cast<unsigned char>(key[0]);
  // The lead byte tells how long the character should be: "é" is C3 A9, so 0xC3 gives 2 and the
  // size agrees, while "Tab" starts with an ASCII byte, gives 1 and fails at size 3.
  const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return key.size() == len;
}

}  // namespace

WebKey translateWebKey(const WebKeyEvent& event, bool numLock) {
  // Taken from the key, not the code, so it follows the keyboard layout; "A" and "a" both give
  // 'a', and anything but a single-byte letter leaves 0.
  char letter = 0;
  if (event.key.size() == 1 && std::isalpha(static_cast<unsigned char>(event.key[0])))
    letter = static_cast<char>(std::tolower(static_cast<unsigned char>(event.key[0])));
  WebKey out;
  out.action = translateKey(webKeyPlace(event.code), letter, event.mods, numLock);
  // An action excludes text, and swallowText drops the character even without an action.
  if (out.action.kind == KeyAction::Kind::None && !out.action.swallowText &&
      oneCharacter(event.key))
    out.text = textToCp437(event.key);
  return out;
}

}  // namespace tov::device
