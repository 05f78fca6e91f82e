/*
 * Turns the text of a script into two lists of commands, one to run in turn and one sorted by
 * time. parseScript() cuts the source into lines, splitWord() takes off the command word and
 * parseCommand() checks the arguments and fills in the command. The first fault ends the parse
 * with a message that names its line. The backend indexes keys and screen cells without checks of
 * its own, so it relies on the limits kept here.
 */
#include "device/headless/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "device/device.h"
#include "text/text.h"

namespace tov::device {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values, which a plain char can hold for bytes above 127.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The whole text must be the number: "12x", "+5" and an empty text fail. Negative numbers pass, so
// callers check the range.
bool toInt(std::string_view s, int& v) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A number of seconds, 0 or more.
bool seconds(std::string_view s, double& v) {
  // strtod needs a terminated string, which a view does not promise.
  const std::string arg(trim(s));
  char* stop = nullptr;
  v = std::strtod(arg.c_str(), &stop);
  // The comparison turns away NaN as well as negatives, and isfinite turns away infinity.
  return !arg.empty() && *stop == '\0' && v >= 0 && std::isfinite(v);
}

}  // namespace

std::optional<ScriptKey> keyByName(std::string_view name) {
  const std::string cp = text::utf8ToCp437(name);
  // One character stands for itself with its case kept, so "F" is the letter and not a function
  // key. The length is taken after conversion because a character such as é has two bytes in
  // UTF-8.
  if (cp.size() == 1) return ScriptKey{false, static_cast<std::uint8_t>(cp[0])};
  const std::string n = lower(name);
  struct Named {
    const char* name;
    ScriptKey key;
  };
  // These names must be in lower case, as they are compared with the lowered name.
  static const Named kNames[] = {
      {"enter", {false, 13}},          {"return", {false, 13}},
      {"backspace", {false, 8}},       {"escape", {false, 27}},
      {"esc", {false, 27}},            {"space", {false, 32}},
      {"tab", {false, 9}},             {"ctrl-s", {false, 19}},
      {"up", {true, scan::kUp}},       {"down", {true, scan::kDown}},
      {"left", {true, scan::kLeft}},   {"right", {true, scan::kRight}},
      {"home", {true, scan::kHome}},   {"end", {true, scan::kEnd}},
      {"pageup", {true, scan::kPageUp}}, {"pagedown", {true, scan::kPageDown}},
      {"insert", {true, scan::kInsert}}, {"delete", {true, scan::kDelete}},
  };
  for (const Named& k : kNames)
    if (n == k.name) return k.key;
  // F1 to F10 have consecutive scan codes: "f10" gives 59 + 10 - 1 = 68, and "f11" is refused.
  if (n.size() >= 2 && n[0] == 'f') {
    int f = 0;
    if (toInt(std::string_view(n).substr(1), f) && f >= 1 && f <= 10)
      return ScriptKey{true, static_cast<std::uint8_t>(scan::kF1 + f - 1)};
  }
  return std::nullopt;
}

namespace {

// One command of a line; false with what is wrong.
bool parseCommand(const std::string& word, std::string_view rest, ScriptCommand& cmd,
                  std::string& what) {
  if (word == "type") {
    // rest is not trimmed, so blanks at either end of the text are typed too. kind stays at its
    // default, Keys.
    for (char c : text::utf8ToCp437(rest)) cmd.keys.push_back({false, static_cast<std::uint8_t>(c)});
    if (cmd.keys.empty()) return what = "type needs a text", false;
  } else if (word == "key") {
    std::istringstream names{std::string(rest)};
    std::string name;
    // Blanks separate the names, so a blank itself has to be written as Space.
    while (names >> name) {
      const auto k = keyByName(name);
      if (!k) return what = "unknown key '" + name + "'", false;
      cmd.keys.push_back(*k);
    }
    if (cmd.keys.empty()) return what = "key needs a key name", false;
  } else if (word == "wait") {
    if (!seconds(rest, cmd.seconds)) return what = "wait needs seconds", false;
    cmd.kind = ScriptCommand::Kind::Wait;
  } else if (word == "snap") {
    cmd.name = std::string(trim(rest));
    // The name becomes a file name, and a '/' in it would point into another directory.
    if (cmd.name.empty() || cmd.name.find('/') != std::string::npos || cmd.name[0] == '.')
      return what = "snap needs a plain name", false;
    cmd.kind = ScriptCommand::Kind::Snap;
  } else if (word == "expect") {
    // For "3 10 Hello world", a finds the blank after 3, after becomes "10 Hello world", b finds
    // the blank after 10, and text is "Hello world".
    std::string_view r = trim(rest);
    const std::size_t a = r.find(' ');
    if (a == std::string_view::npos) return what = "expect needs ROW COL TEXT", false;
    std::string_view after = r.substr(a + 1);
    while (!after.empty() && after.front() == ' ') after.remove_prefix(1);
    const std::size_t b = after.find(' ');
    if (!toInt(r.substr(0, a), cmd.row) ||
        !toInt(after.substr(0, b == std::string_view::npos ? after.size() : b), cmd.column))
      return what = "expect needs ROW COL TEXT", false;
    std::string_view text = b == std::string_view::npos ? std::string_view{} : after.substr(b + 1);
    // The outer blanks were trimmed above, so only quotes can keep them. A lone quote mark is too
    // short for a pair and stays as the text.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
      text = text.substr(1, text.size() - 2);
    if (cmd.row < 1 || cmd.row > kTextRows || cmd.column < 1 || cmd.column > kTextColumns)
      return what = "expect outside the 25 x 80 screen", false;
    // In code page 437 each character is one byte, so the text's size equals the number of screen
    // columns it covers.
    cmd.text = text::utf8ToCp437(text);
    if (cmd.text.empty()) return what = "expect needs a text", false;
    cmd.kind = ScriptCommand::Kind::Expect;
  } else {
    return what = "unknown command '" + word + "'", false;
  }
  return true;
}

// The first word of a line in lower case, and the rest after one separator (type keeps the
// blanks of its text).
std::string splitWord(std::string_view line, std::string_view& rest) {
  // Only one separator is dropped: "type  a" with two blanks leaves " a", which types a blank and
  // then the a.
  const std::size_t sp = line.find_first_of(" \t");
  rest = sp == std::string_view::npos ? std::string_view{} : line.substr(sp + 1);
  return lower(line.substr(0, sp));
}

}  // namespace

std::optional<Script> parseScript(std::string_view source, std::string& error) {
  Script script;
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos <= source.size()) {
    std::size_t end = source.find('\n', pos);
    // The last line may lack a newline. Its end is then the source size, which is also what stops
    // the loop below.
    if (end == std::string_view::npos) end = source.size();
    std::string_view raw = source.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // Only leading blanks go here, because trailing ones may belong to a type command.
    std::string_view line = raw;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') {
      if (end == source.size()) break;
      continue;
    }
    // Returning nullopt from here lets a caller set the message and leave the parse in one
    // statement.
    auto fail = [&](const std::string& what) {
      error = "script line " + std::to_string(lineNo) + ": " + what;
      return std::nullopt;
    };
    ScriptCommand cmd;
    cmd.line = lineNo;
    std::string_view rest;
    std::string word = splitWord(line, rest);
    if (word == "at") {
      std::string_view command = trim(rest);
      const std::size_t sp = command.find_first_of(" \t");
      // seconds() refuses negatives, so a parsed time never looks like the -1 that marks a command
      // to run in turn. "at 0 snap x" is therefore a timed command.
      if (sp == std::string_view::npos || !seconds(command.substr(0, sp), cmd.at))
        return fail("at needs SECONDS and a snap or expect");
      command = trim(command.substr(sp + 1));
      // word and rest now describe the inner command, so parseCommand() handles it like one
      // without "at".
      word = splitWord(command, rest);
      if (word != "snap" && word != "expect") return fail("at takes only snap or expect");
    }
    std::string what;
    if (!parseCommand(word, rest, cmd, what)) return fail(what);
    (cmd.at >= 0 ? script.timed : script.commands).push_back(std::move(cmd));
    if (end == source.size()) break;
  }
  // advance() stops at the first command that is not yet due, so the list must be in time order.
  // The stable sort keeps commands with equal times in line order.
  std::stable_sort(script.timed.begin(), script.timed.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
  return script;
}

}  // namespace tov::device
