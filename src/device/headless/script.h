// Scripts for headless runs: one command a line, '#' starts a comment.
//   type TEXT            the rest of the line, character by character
//   key NAME ...         characters or names: Enter Backspace Escape Space Tab Up Down Left Right
//                        Home End PageUp PageDown Insert Delete F1-F10 Ctrl-S
//   wait SECONDS         type nothing until that much program time has passed
//   snap NAME            NAME.png and NAME.txt of the page as it is
//   expect ROW COL TEXT  the text dump must show TEXT there ("..." keeps outer blanks)
//   at SECONDS snap NAME / at SECONDS expect ROW COL TEXT
//                        the same at that program time since the start of the run, whatever
//                        the program is doing then (a pause, a tone, a moving figure)
// The commands without "at" act in turn, each when the program next finds the keyboard empty.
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
  double at = -1;    // timed snap or expect: program seconds since the start; -1: in turn
};

struct Script {
  std::vector<ScriptCommand> commands;  // in turn
  std::vector<ScriptCommand> timed;     // by time, then by line
};

// Parses a script; on a fault returns nothing and says where in error.
std::optional<Script> parseScript(std::string_view source, std::string& error);
std::optional<ScriptKey> keyByName(std::string_view name);

}  // namespace tov::device
