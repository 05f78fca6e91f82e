/*
 * Packs a date into one int and unpacks it for display. encodeDateCode cuts the text at fixed
 * positions and hands the numbers to dateCode; dateCodeText undoes the sum, with dateCodeMonth for
 * the month.
 */
#include "data/date_code.h"

#include <algorithm>

#include "text/text.h"

namespace tov {

namespace {

// The value of a number text: leading blanks skipped, an optional sign, then digits; nothing
// numeric gives 0.
int numberValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // The limit in the loop keeps v below 1000000, so a long row of digits cannot overflow.
  int v = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && v < 100000) v = v * 10 + (text[i++] - '0');
  return negative ? -v : v;
}

std::string_view part(std::string_view text, std::size_t from, std::size_t count) {
  // substr throws for a start past the end; an empty part counts as 0 instead.
  if (from >= text.size()) return {};
  return text.substr(from, count);
}

std::string_view lastFour(std::string_view text) {
  return text.size() <= 4 ? text : text.substr(text.size() - 4);
}

std::string lastTwo(int value) {
  const std::string t = text::numberText(value);
  return t.size() <= 2 ? t : t.substr(t.size() - 2);
}

}  // namespace

// Month and day add up to at most 31 × 12 + 31 = 403, below the 500 of a year, so years do not
// overlap. 5 March 1991 gives 500 + 93 + 5 = 598.
int dateCode(int year, int month, int day) { return 500 * (year - 1990) + 31 * month + day; }

int encodeDateCode(std::string_view dateText) {
  int year = numberValue(lastFour(dateText));
  const int month = numberValue(part(dateText, 0, 2));
  const int day = numberValue(part(dateText, 3, 2));
  if (year < 1990) year = 1990;
  return dateCode(year, month, day);
}

void fixDateYear(std::string& dateText) {
  if (dateText.size() >= 10 && numberValue(lastFour(dateText)) < 1990) dateText.replace(6, 4, "1990");
}

int dateCodeMonth(int code) {
  const int rest = code % 500;
  // The last day of a month comes out as day 0 of the next.
  return rest % 31 == 0 ? rest / 31 - 1 : rest / 31;
}

std::string dateCodeText(int code) {
  const int yy = code / 500 + 90;
  // 31 January 1990 has code 62: the remainder 0 stands for day 31, and dateCodeMonth gives 62 /
  // 31 - 1 = 1.
  const int day = code % 500 % 31 == 0 ? 31 : code % 500 % 31;
  return lastTwo(day) + "-" + lastTwo(dateCodeMonth(code)) + "-" + lastTwo(yy);
}

}  // namespace tov
