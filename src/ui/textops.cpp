/*
 * Changes case, trims and joins names one byte at a time, which works because a code page 437
 * character is exactly one byte. Both case functions read the same table of accented pairs in
 * opposite directions, so a pair added there serves both. UTF-8 text must be converted before it
 * comes here.
 */
#include "ui/textops.h"

namespace tov {

namespace {

// Lower/upper byte pairs: ä Ä, ö Ö, ü Ü, é É, ñ Ñ, å Å, ç Ç.
constexpr unsigned char kPairs[7][2] = {{132, 142}, {148, 153}, {129, 154}, {130, 144},
                                        {164, 165}, {134, 143}, {135, 128}};

}  // namespace

char upperChar(char c) {
  // Plain char may be signed, and ä (132) would then be negative and never equal its table entry.
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  for (const auto& p : kPairs)
    if (u == p[0]) return static_cast<char>(p[1]);
  // A letter without a pair in the table, such as è (138), comes back unchanged.
  return c;
}

char lowerChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
  for (const auto& p : kPairs)
    if (u == p[1]) return static_cast<char>(p[0]);
  return c;
}

std::string upperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upperChar(c);
  return out;
}

// Only blanks at the end go; a text of nothing but blanks becomes empty.
void trimTrailingBlanks(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

std::string composeFullName(std::string_view firstName, std::string_view surnamePrefix,
                            std::string_view surname) {
  std::string first(firstName), prefix(surnamePrefix), last(surname);
  trimTrailingBlanks(first);
  trimTrailingBlanks(prefix);
  trimTrailingBlanks(last);
  std::string full = first;
  if (!prefix.empty()) full += " " + prefix;
  return full + " " + last;
}

}  // namespace tov
