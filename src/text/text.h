// Text helpers shared by the screen, the printer and the program: blanks, repeated characters,
// number texts and number pictures, and code page 437 conversion.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tov::text {

std::string spaces(int count);
std::string repeatChar(int count, char ch);
// The text a printed number shows, without the trailing blank: " 7", "-3", " .5".
std::string numberText(double value);
// Fills the "#" runs of a number picture with the values in turn; "_" makes the next character
// literal. Output stops at a field for which no value is left. Too wide a number prints as "%"
// followed by the number.
std::string formatPicture(std::string_view picture, std::initializer_list<double> values);

// A path in lines of at most width characters, broken after a slash where one is near. Of a
// path longer than maxRows lines the last ones are kept, the first of them beginning "...":
// the end is what tells a folder.
std::vector<std::string> pathLines(const std::string& path, std::size_t width,
                                   std::size_t maxRows = SIZE_MAX);

// Code page 437: one byte a character, the control range shown as its glyphs.
std::string cp437ToUtf8(std::string_view bytes);
char32_t cp437ToUnicode(std::uint8_t byte);
// Characters without a code page 437 form become '?'.
std::string utf8ToCp437(std::string_view utf8);
// The character of UTF-8 text that begins at byte i, moving i past it; U+FFFD where no
// well-formed character begins.
char32_t nextUtf8(std::string_view utf8, std::size_t& i);
// The code page 437 byte of a character; -1 when it has none.
int cp437Byte(char32_t ch);

}  // namespace tov::text
