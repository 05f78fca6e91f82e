/*
 * Checks the text helpers against literal results: numbers as text, numbers set into a picture,
 * filler strings and the conversion between UTF-8 and code page 437. The functions are called
 * directly, without a screen or scripted keys. In the table tests a failing case prints its input.
 */
#include "text/text.h"

#include <gtest/gtest.h>

#include <string>

using namespace tov;

namespace {

TEST(NumberText, LeadingBlankOrSignAndNoTrailingBlank) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{7, " 7"},   {0, " 0"},    {-3, "-3"},      {12345, " 12345"},
               {0.5, " .5"}, {-0.25, "-.25"}, {2.5, " 2.5"}, {1990, " 1990"}};
  for (const auto& c : cases) EXPECT_EQ(text::numberText(c.value), c.text) << c.value;
  // Callers take the last one or two characters of a one-digit number.
  const std::string seven = text::numberText(7);
  EXPECT_EQ(seven.substr(seven.size() - 2), " 7");
  EXPECT_EQ(seven.back(), '7');
}

struct PictureCase {
  const char* picture;
  std::initializer_list<double> values;
  const char* text;
};

TEST(FormatPicture, Pictures) {
  // A run of # is one right-aligned field and takes the next value; an underscore makes the
  // character after it literal. A number too wide for its field is written whole behind a percent
  // sign, and output stops at the first field that has no value left.
  const PictureCase cases[] = {
      {"###", {5}, "  5"},
      {"_-##_-####", {3, 1990}, "- 3-1990"},
      {"##_-##_-", {3, 12}, " 3-12-"},
      {"##:##", {9, 5}, " 9: 5"},
      {"_-####", {2026}, "-2026"},
      {"##", {2.5}, " 3"},    // half away from zero
      {"##", {3.5}, " 4"},
      {"##", {-2.5}, "-3"},
      {"###", {-7}, " -7"},
      {"##", {2.4}, " 2"},
      {"#", {12}, "%12"},     // too wide
      {"##", {-12}, "%-12"},
      {"##_-##", {3}, " 3-"},  // no value left for the second field
      {"a_#b##", {7}, "a#b 7"},
  };
  for (const auto& c : cases) EXPECT_EQ(text::formatPicture(c.picture, c.values), c.text) << c.picture;
}

TEST(TextHelpers, SpacesAndRepeats) {
  EXPECT_EQ(text::spaces(3), "   ");
  EXPECT_EQ(text::spaces(0), "");
  EXPECT_EQ(text::spaces(-2), "");
  EXPECT_EQ(text::repeatChar(4, '*'), "****");
  EXPECT_EQ(text::repeatChar(-1, '*'), "");
}

TEST(CodePage437, EveryByteSurvivesTheRoundTripThroughUtf8) {
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(text::utf8ToCp437(text::cp437ToUtf8(byte)), byte) << b;
  }
}

TEST(CodePage437, KnownLettersAndUnknownCharacters) {
  EXPECT_EQ(text::cp437ToUtf8("\x82\x84\x94\x81"), "\u00e9\u00e4\u00f6\u00fc");
  EXPECT_EQ(text::cp437ToUtf8("\x10\x11"), "\u25ba\u25c4");
  // The literal is split because the hex escape would otherwise take the a as another digit.
  EXPECT_EQ(text::utf8ToCp437("\u00c7a \u00f1"), "\x80" "a \xa4");
  EXPECT_EQ(text::utf8ToCp437("\u20ac"), "?");  // no euro sign in the code page
  // One question mark for the whole four-byte character, not one per byte.
  EXPECT_EQ(text::utf8ToCp437("\U0001F600x"), "?x");
}

}  // namespace
