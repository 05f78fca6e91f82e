/*
 * Pins the date code both ways: month-day-year text gives 500 for each year after 1990, plus 31
 * times the month, plus the day, and a code comes back as eight characters of day-month-year.
 */
#include "data/date_code.h"

#include <gtest/gtest.h>

namespace tov {
namespace {

TEST(DateCode, FromTheSystemDate) {
  const struct {
    const char* text;
    int code;
  } cases[] = {
      {"12-31-2050", 30403}, {"03-05-1985", 98},  // the year counts as 1990
      {"01-01-1990", 32},    {"03-05-1991", 500 + 93 + 5}, {"02-29-2000", 5000 + 62 + 29},
  };
  for (const auto& c : cases) EXPECT_EQ(encodeDateCode(c.text), c.code) << c.text;
}

TEST(DateCode, YearBefore1990IsSetInTheText) {
  std::string early = "03-05-1985", late = "03-05-1991", odd = "03-05";
  fixDateYear(early);
  fixDateYear(late);
  fixDateYear(odd);
  EXPECT_EQ(early, "03-05-1990");
  EXPECT_EQ(late, "03-05-1991");
  EXPECT_EQ(odd, "03-05");
}

// Code 562 leaves 62 after the year, which is 31 + 31: month 1, day 31, although 62 divides evenly
// by 31.
TEST(DateCode, AsText) {
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {30403, "31-12-50"}, {98, " 5- 3-90"}, {562, "31- 1-91"},  // not day 0 of February
      {5032, " 1- 1-00"},
  };
  for (const auto& c : cases) EXPECT_EQ(dateCodeText(c.code), c.text) << c.code;
}

TEST(DateCode, NonsenseGivesTextsNotFaults) {
  EXPECT_EQ(encodeDateCode(""), 0);
  EXPECT_EQ(encodeDateCode("xx-yy-zzzz"), 0);
  EXPECT_EQ(dateCodeText(0).size(), 8u);
  EXPECT_EQ(dateCodeText(-32768).size(), 8u);
}

}  // namespace
}  // namespace tov
