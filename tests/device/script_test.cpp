/*
 * Checks how script text becomes commands, by parsing short literals and comparing the resulting
 * fields. Plain commands land in `commands` in the order of their lines, while those with an `at`
 * prefix go to `timed`, ordered by moment. Typed text and named keys both end up as lists of
 * ScriptKey. Text that must parse goes through one shared helper; the faulty lines call
 * parseScript directly, because they need its error text.
 */
#include "device/headless/script.h"

#include <gtest/gtest.h>

#include <string>

#include "device/device.h"

using namespace tov::device;

namespace {

using Kind = ScriptCommand::Kind;

// A failed parse is recorded with its message but does not stop the test: the caller gets an empty
// Script, so check the size before indexing into it.
Script parse(std::string_view text) {
  std::string error;
  auto s = parseScript(text, error);
  EXPECT_TRUE(s) << error;
  return s ? *s : Script{};
}

TEST(ScriptParse, TypeGivesEveryCharacterIncludingInnerBlanks) {
  const Script s = parse("type Jan de Vries\n");
  ASSERT_EQ(s.commands.size(), 1u);
  const auto& keys = s.commands[0].keys;
  // 3 + 1 + 2 + 1 + 5: the blank after `type` and the line end yield no keys, the inner blanks do.
  ASSERT_EQ(keys.size(), 12u);
  std::string typed;
  for (const ScriptKey& k : keys) {
    EXPECT_FALSE(k.extended);
    typed += static_cast<char>(k.code);
  }
  EXPECT_EQ(typed, "Jan de Vries");
}

TEST(ScriptParse, TypeConvertsToCodePage437) {
  // Two keys for two accented letters, so the text is counted in characters and not in UTF-8
  // bytes.
  const Script s = parse("type \u00e9\u00e4");
  ASSERT_EQ(s.commands[0].keys.size(), 2u);
  EXPECT_EQ(s.commands[0].keys[0].code, 130);
  EXPECT_EQ(s.commands[0].keys[1].code, 132);
}

TEST(ScriptParse, KeyNames) {
  const Script s = parse("key Enter up F10 Ctrl-S a Space Backspace Escape Tab PageDown F1");
  // Extended keys hold a scan code, the others a character code; Ctrl-S is 19 because S is the
  // 19th letter.
  const ScriptKey want[] = {{false, 13}, {true, 72}, {true, 68}, {false, 19}, {false, 'a'},
                            {false, 32}, {false, 8},  {false, 27}, {false, 9},  {true, 81},
                            {true, 59}};
  ASSERT_EQ(s.commands.size(), 1u);
  ASSERT_EQ(s.commands[0].keys.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(s.commands[0].keys[i].extended, want[i].extended) << i;
    EXPECT_EQ(s.commands[0].keys[i].code, want[i].code) << i;
  }
}

TEST(ScriptParse, CommandsCommentsAndLineNumbers) {
  const Script s = parse(
      "# the start menu\r\n"
      "\r\n"
      "  wait 2.5\r\n"
      "snap menu\r\n"
      "expect 23 33 DRUK EEN TOETS\r\n"
      "expect 3 10 \"  JA \"\r\n"
      "key Escape");
  ASSERT_EQ(s.commands.size(), 5u);
  EXPECT_EQ(s.commands[0].kind, Kind::Wait);
  EXPECT_DOUBLE_EQ(s.commands[0].seconds, 2.5);
  // The comment and the blank line before it count too, so faults can point at the line in the
  // file.
  EXPECT_EQ(s.commands[0].line, 3);
  EXPECT_EQ(s.commands[1].kind, Kind::Snap);
  EXPECT_EQ(s.commands[1].name, "menu");
  EXPECT_EQ(s.commands[2].kind, Kind::Expect);
  EXPECT_EQ(s.commands[2].row, 23);
  EXPECT_EQ(s.commands[2].column, 33);
  EXPECT_EQ(s.commands[2].text, "DRUK EEN TOETS");
  // Quotes keep the blanks at both ends.
  EXPECT_EQ(s.commands[3].text, "  JA ");
  EXPECT_EQ(s.commands[4].kind, Kind::Keys);
  EXPECT_EQ(s.commands[4].line, 7);
}

TEST(ScriptParse, TimedCommandsGoByTimeWhereverTheyStand) {
  const Script s = parse(
      "type a\n"
      "at 12.5 snap late\n"
      "key Enter\n"
      "AT 3 expect 19 27 \"  Wat kiest u ?\"\n"
      "at 3 snap early\n");
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[1].kind, Kind::Keys);
  ASSERT_EQ(s.timed.size(), 3u);
  EXPECT_EQ(s.timed[0].kind, Kind::Expect);
  EXPECT_DOUBLE_EQ(s.timed[0].at, 3);
  EXPECT_EQ(s.timed[0].text, "  Wat kiest u ?");
  EXPECT_EQ(s.timed[0].line, 4);
  EXPECT_EQ(s.timed[1].name, "early") << "the same moment keeps the order of the lines";
  EXPECT_EQ(s.timed[2].name, "late");
  EXPECT_DOUBLE_EQ(s.timed[2].at, 12.5);
  // A negative moment marks a command that has no `at`.
  EXPECT_LT(s.commands[0].at, 0);
}

TEST(ScriptParse, EmptyScriptHasNoCommands) {
  EXPECT_TRUE(parse("").commands.empty());
  EXPECT_TRUE(parse("# nothing\n\n").commands.empty());
}

TEST(ScriptParse, FaultsNameTheirLine) {
  // Rows 0 and 26 and column 81 lie just outside the accepted range.
  const char* bad[] = {
      "jump 3",        "key Foo",      "key",          "key F11",        "wait",
      "wait -1",       "wait 1s",      "type",         "snap",           "snap ../up",
      "snap a/b",      "expect 26 1 x", "expect 1 81 x", "expect 0 1 x",  "expect 1 x",
      "expect 3 4",    "expect a b c", "at",           "at 3",           "at x snap a",
      "at -1 snap a",  "at 3 type x",  "at 3 wait 1",  "at 3 snap",      "at 1s snap a",
      "at 2 at 3 snap a",
  };
  for (const char* line : bad) {
    // The good first line makes sure that the number in the message is counted, not fixed at 1.
    std::string error;
    EXPECT_FALSE(parseScript(std::string("type ok\n") + line + "\n", error)) << line;
    EXPECT_NE(error.find("line 2"), std::string::npos) << line << ": " << error;
  }
}

TEST(ScriptParse, KeyByName) {
  EXPECT_EQ(keyByName("left")->code, scan::kLeft);
  EXPECT_TRUE(keyByName("DELETE")->extended);
  EXPECT_EQ(keyByName("\u00f6")->code, 148);  // one character, in code page 437
  EXPECT_FALSE(keyByName("F0"));
  EXPECT_FALSE(keyByName("ctrl"));
}

}  // namespace
