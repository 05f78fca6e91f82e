// Text operations on code page 437 names and keys.
#pragma once

#include <string>
#include <string_view>

namespace tov {

// Upper and lower case of a-z and of the seven accented pairs of the PC character set.
char upperChar(char c);
char lowerChar(char c);
std::string upperCase(std::string_view text);
void trimTrailingBlanks(std::string& text);
// The full name of a pupil as every screen and printout shows it: the first name, the prefix
// when there is one, and the surname, each without its trailing blanks.
std::string composeFullName(std::string_view firstName, std::string_view surnamePrefix,
                            std::string_view surname);

}  // namespace tov
