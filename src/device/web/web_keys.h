// The page's key events in the terms of the shared key translation (device/key_translate.h).
#pragma once

#include <string>
#include <string_view>

#include "device/key_translate.h"

namespace tov::device {

// A key event of the page: KeyboardEvent.code and .key, and the modifiers it came with.
struct WebKeyEvent {
  std::string_view code;
  std::string_view key;
  KeyModifiers mods;
};

// What a key event gives the program: a key action (from the shared translation), else the
// key's text as code page 437 (empty when it has none).
struct WebKey {
  KeyAction action;
  std::string text;
};
WebKey translateWebKey(const WebKeyEvent& event, bool numLock);
KeyPlace webKeyPlace(std::string_view code);

}  // namespace tov::device
