/*
 * Drives the date dialogs with scripted keys against a clock that the Harness sets: the check at
 * the start, the plain date question and the choice of a score period. Up and Down change a part
 * of the date, Left and Right move between day, month and year. A chosen date comes back as a text
 * and a code, and the tests check both along with the clock itself.
 */
#include "teacher/system_date.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace tov {
namespace {

using testing::Harness;

// Two steps Up lead from 1980 to 1991, so the year does not count through the eighties. The dialog
// shows the day first, while systemDate gives the month first: both texts here mean 5 March.
TEST(SystemDate, WrongClockIsSetFromTheDialog) {
  Harness h(R"(
expect 15 20 De systeemtijd van de computer klopt niet.
expect 17 35 " 1- 1-1980"
key Up Up Up Up Right Up Up Right Up Up
expect 17 35 " 5- 3-1991"
key Enter
)",
            "1980-01-01 10:00:00");
  checkSystemDate(h.ctx->dev);
  EXPECT_EQ(h.ctx->dev.systemDate(), "03-05-1991");
  EXPECT_EQ(h.count("dateSet", {{"date", "03-05-1991"}}), 1) << h.traceText();
}

std::string repeated(const std::string& key, int n) {
  std::string keys = "key";
  for (int i = 0; i < n; ++i) keys += " " + key;
  return keys + "\n";
}

// Day 1 goes down to 31 even in September, as the dialog does not fit the day to the month. Left
// from the day leads round to the year, where 2050 is followed by 1990. Four steps up from month 9
// pass 12 and end at 1.
TEST(SystemDate, DialogWrapsAtTheEndsOfEachPart) {
  Harness h("key Down\nexpect 17 35 \"31- 9-2025\"\nkey Left\n" + repeated("Up", 25) +
            "expect 17 35 \"31- 9-2050\"\nkey Up\nexpect 17 35 \"31- 9-1990\"\n"
            "key Left Up Up Up Up\nexpect 17 35 \"31- 1-1990\"\nkey Enter\n");
  const ChosenDate d = askDate(h.ctx->dev);
  EXPECT_EQ(d.code, 31 + 31);
  EXPECT_EQ(d.text, "31- 1-1990");
  EXPECT_EQ(h.ctx->dev.systemDate(), "09-01-2025") << "a right clock is left alone";
}

TEST(SystemDate, YearsFrom1991OnAskNothingAndAfter2050TheProgramEnds) {
  Harness fine(std::string(""));
  EXPECT_TRUE(checkSystemDate(fine.ctx->dev));  // no key needed: the dialog is not shown

  Harness late("expect 15 22 De systeemdatum staat helemaal fout.\nkey x\n", "2051-03-01 09:00:00");
  EXPECT_FALSE(checkSystemDate(late.ctx->dev)) << "the program must end";
  EXPECT_TRUE(late.backend->scriptDone());
}

TEST(ScoreRange, AllFromADateOrStop) {
  Harness all("key a\n");
  EXPECT_EQ(askScoreRange(all.ctx->dev, "Groep 8").code, 32);
  // 1 September 1992 from the clock's 1 September 2025.
  Harness from("key b\nexpect 17 20 Scores vanaf:   1- 9-2025\nkey Right Right\n" +
               repeated("Down", 33) + "key Enter\n");
  const ChosenDate d = askScoreRange(from.ctx->dev, "Groep 8");
  // The code fits 1 + 9 * 31 + 2 * 500: the day, 31 for each month and 500 for each year after
  // 1990. By the same sum the 32 for all scores is 1 January 1990, and 0 for stopping lies below
  // every date.
  EXPECT_EQ(d.code, 1280);
  EXPECT_EQ(d.text, " 1- 9-1992");
  EXPECT_TRUE(from.backend->scriptDone()) << from.messages.str();
  Harness stop("key s\n");
  EXPECT_EQ(askScoreRange(stop.ctx->dev, "Groep 8").code, 0);
}

TEST(ScoreRange, ALongNameEndsWithTheFace) {
  // A full name of 41 characters: its first 29 stand on the face, nothing on the frame.
  const std::string name = "Alexander-Pi van der Vrede-Vandenbroucke1";
  Harness h("key a\n");
  std::string shown;
  // Only the first wait is kept, when the question has just been drawn.
  h.onWait = [&](device::Device&) {
    if (shown.empty()) shown = h.row(15);
  };
  askScoreRange(h.ctx->dev, name);
  EXPECT_EQ(shown.substr(43, 29), name.substr(0, 29));
  EXPECT_EQ(shown.substr(72), std::string(8, ' '));
}

}  // namespace
}  // namespace tov
