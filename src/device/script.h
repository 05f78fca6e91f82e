// Scripts for headless runs: one command a line, '#' starts a comment.
//   type TEXT            the rest of the line, character by character
//   key NAME ...         characters or names: Enter Backspace Escape Space Tab Up Down Left Right
//                        Home End PageUp PageDown Insert Delete F1-F10 Ctrl-S
//   wait SECONDS         type nothing until that much program time has passed
//   snap NAME            NAME.png and NAME.txt of the page as it is
//   expect ROW COL TEXT  the text dump must show TEXT there ("..." keeps outer blanks)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tov::device {

struct ScriptKey {
  bool extended = false;
  std::uint8_t code = 0;
};

struct ScriptCommand {
  enum class Kind { Keys, Wait, Snap, Expect } kind = Kind::Keys;
  int line = 0;
  std::vector<ScriptKey> keys;
  double seconds = 0;
  std::string name;  // snapshot name
  int row = 0, column = 0;
  std::string text;  // expected text, code page 437
};

struct Script {
  std::vector<ScriptCommand> commands;
};

// Parses a script; on a fault returns nothing and says where in error.
std::optional<Script> parseScript(std::string_view source, std::string& error);
std::optional<ScriptKey> keyByName(std::string_view name);

}  // namespace tov::device
