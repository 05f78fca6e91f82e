/*
 * Reads the computer's date as text in the order month, day, year, and lets the teacher choose a
 * date with the arrow keys. The entry check opens the dialog for a year before 1991 and refuses
 * one after 2050; the choice of scores opens it for a starting date. The dialog holds day, month
 * and year as plain numbers and turns them into a code and a text on Enter. Only when the clock's
 * year lies before 1990 does it also set the computer's date.
 */
#include "teacher/system_date.h"

#include <cstdlib>

#include "data/date_code.h"
#include "teacher/trace.h"
#include "text/text.h"
#include "ui/dialogs.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

// atoi gives 0 for a part without digits, and a year of 0 then counts as a wrong clock. The text
// must reach at least to from, as substr throws beyond its end.
int number(const std::string& text, std::size_t from, std::size_t count) {
  return std::atoi(text.substr(from, count).c_str());
}

// Drops the sign blank of numberText where there is no room for it: with n = 2, " 12" becomes
// "12", while " 5" stays whole and keeps the day two characters wide.
std::string lastChars(const std::string& text, std::size_t n) {
  return text.size() <= n ? text : text.substr(text.size() - n);
}

// The pieces follow one another from a single cursor position, so the order of the calls is the
// order on the screen. The part being changed gets colour 14, the others 11.
void showDate(device::Device& dev, int part, int day, int month, int year) {
  auto& s = dev.screen();
  s.moveCursor(17, 35);
  auto colour = [&](int p) { s.setColor(p == part ? 14 : 11); };
  switch (part) {
    case 0:
      colour(0);
      s.printFormatted("##", {double(day)});
      colour(1);
      s.printFormatted("_-##_-####", {double(month), double(year)});
      break;
    case 1:
      colour(0);
      s.printFormatted("##_-", {double(day)});
      colour(1);
      s.printFormatted("##", {double(month)});
      colour(0);
      s.printFormatted("_-####", {double(year)});
      break;
    default:
      colour(0);
      s.printFormatted("##_-##_-", {double(day), double(month)});
      colour(2);
      s.printFormatted("####", {double(year)});
      break;
  }
}

}  // namespace

ChosenDate askDate(device::Device& dev, std::string_view label) {
  auto& s = dev.screen();
  clearInnerArea(s);
  s.setColor(8);
  textAt(s, 19, 20, text::spaces(20) + "Stel de datum in met de pijltjes.");
  textAt(s, 21, 20, text::spaces(20) + "druk als het goed is op <ENTER> ");
  const std::string date = dev.systemDate();
  int year = number(date, 6, 4), month = number(date, 0, 2), day = number(date, 3, 2);
  const bool clockWrong = year < 1990;
  // What the date is for, in front of it: the area was cleared above.
  s.setColor(15);
  // The date starts in column 35 and is drawn later, so a label has 15 columns to itself. With a
  // wrong clock the text below covers the first 14 of them.
  textAt(s, 17, 20, label);
  if (clockWrong) {
    s.setColor(4);
    textAt(s, 15, 20, "De systeemtijd van de computer klopt niet.");
    textAt(s, 17, 20, "Het moet zijn:");
  }
  int part = 0;
  showDate(dev, part, day, month, year);
  for (;;) {
    // Keys typed before the dialog count: nothing is thrown away here.
    const std::uint8_t key = dev.waitKey();
    if (key == device::kEnter) break;
    // An extended key arrives as 0 and then its scan code. The code must be read here, or the next
    // pass would take it for a key of its own.
    if (key == 0) {
      const std::uint8_t code = dev.waitKey();
      int& value = part == 0 ? day : part == 1 ? month : year;
      const int low = part == 2 ? 1990 : 1, high = part == 0 ? 31 : part == 1 ? 12 : 2050;
      if (code == device::scan::kRight) part = (part + 1) % 3;
      // Adding 2 modulo 3 is one step back without going negative: from the day (0) to the year
      // (2).
      if (code == device::scan::kLeft) part = (part + 2) % 3;
      // A clock far in the past starts below the range; the first step brings it in.
      if (code == device::scan::kUp) value = value >= high ? low : value < low ? low : value + 1;
      // Both ends wrap: the day goes up from 31 to 1 and down from 1 to 31. A year of 1980 becomes
      // 1990 on the first step up, but 2050 on the first step down.
      if (code == device::scan::kDown) value = value <= low ? high : value > high ? high : value - 1;
    }
    showDate(dev, part, day, month, year);
  }
  ChosenDate chosen;
  chosen.code = dateCode(year, month, day);
  chosen.text = lastChars(text::numberText(day), 2) + "-" + lastChars(text::numberText(month), 2) +
                "-" + lastChars(text::numberText(year), 4);
  if (clockWrong) {
    dev.setSystemDate(std::to_string(month) + "-" + std::to_string(day) + "-" +
                          std::to_string(year));
    traceDateSet(dev, dev.systemDate());
  }
  return chosen;
}

bool checkSystemDate(device::Device& dev) {
  const std::string date = dev.systemDate();
  const int year = number(date, 6, 4);
  if (year < 1991) askDate(dev);
  if (year > 2050) {
    dev.screen().setColor(4);
    textAt(dev.screen(), 15, 22, "De systeemdatum staat helemaal fout.");
    pressAnyKey(dev);
    return false;
  }
  return true;
}

ChosenDate askScoreRange(device::Device& dev, std::string_view name) {
  auto& s = dev.screen();
  s.setColor(14);
  filledBox(s, 87, 180, 1188, 1180, 7);
  textAt(s, 15, 20, "Welke scores wilt U van ");
  s.setColor(11);
  textToEdge(s, 15, 44, name);
  s.setColor(15);
  textAt(s, 17, 20, "A - alle scores");
  textAt(s, 19, 20, "B - vanaf bepaalde datum");
  textAt(s, 21, 20, "S - stop");
  ChosenDate range;
  switch (keyFromSet(dev, "ABS")) {
    case 'A':
      range = {32, " begin"};
      break;
    case 'B':
      // askDate clears the inner area, so the name and the three choices are gone while the date
      // is being set.
      range = askDate(dev, "Scores vanaf:   ");
      break;
    default:
      range = {0, ""};
      break;
  }
  filledBox(s, 87, 285, 1188, 1180, 7);
  return range;
}

}  // namespace tov
