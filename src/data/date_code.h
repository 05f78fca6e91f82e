// The date code of a result: 500 × (year − 1990) + 31 × month + day. Codes compare as dates do.
#pragma once

#include <string>
#include <string_view>

namespace tov {

int dateCode(int year, int month, int day);
// From a system date text mm-dd-yyyy; a year below 1990 counts as 1990.
int encodeDateCode(std::string_view dateText);
// Replaces the year of a mm-dd-yyyy text by 1990 when it lies before 1990.
void fixDateYear(std::string& dateText);
// dd-mm-yy, each part the last two characters of its number text (" 5- 3-91").
std::string dateCodeText(int code);
// The month dateCodeText shows: 1 to 12 for the codes of real dates, a month outside them (0, 13,
// -1) for codes that no date gives.
int dateCodeMonth(int code);

}  // namespace tov
