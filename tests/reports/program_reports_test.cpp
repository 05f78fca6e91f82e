// The reports as the teacher reaches them: from the scores menu, with the school's name from
// tovertal.conf; and back at the menu after a printer failure. A file or no printer at all asks
// nothing about paper.
#include <gtest/gtest.h>

#include "app/settings.h"
#include "reports/report_fixture.h"
#include "teacher/teacher_files.h"

namespace tov {
namespace {

using namespace testing;

// A date code is 500 for each year after 1990, plus 31 times the month, plus the day: 35 years,
// month 9 and day 1 give 17500 + 279 + 1 = 17780.
constexpr int kToday = 500 * 35 + 31 * 9 + 1;  // 1 September 2025

void classOfToday(Harness& h) {
  // Bas's result stands first in the file although Ans has the lower pupil number, so turn notes
  // ordered by pupil number would fail the test below.
  writeDataFiles(h.dir, {groupBytes(1, "Groep 5a", kAllGames, kEnd, 25)},
                 {pupilBytes(1, 1, "Ans", "", "Jansen", "", 25), pupilBytes(2, 1, "Bas", "v.d.", "Berg", "", 25)},
                 {resultBytes(2, 3, kToday, 12, 2), resultBytes(1, 8, kToday, 30, 7)});
  putFile(h.dir / "tovertal.conf", "school=Basisschool De Regenboog\n");
  // The settings must be loaded after tovertal.conf is written and before the program runs, or the
  // school's name would not reach the reports.
  h.ctx->settings = loadSettings(h.dir, nullptr);
}

TEST(ReportsFromTheScoresMenu, TurnNotesAndAPupilsScoresPrintedUnderTheSchoolsName) {
  // Keys b and a print the group's turn notes; key c prints the scores of one pupil, for whom the
  // first letters of the surname are enough. After each report the script must see the scores menu
  // again before its next key.
  Harness h(kOpenTeacherPart + R"(
key b
key a
type 5a
key Enter
key j
expect 6 25 SCORES
key c
expect 14 10 "Geef (het begin van) de achternaam: "
type jans
key Enter
expect 15 20 Ans Jansen
key j
key a
expect 6 25 SCORES
key s
)" + kLeaveProgram);
  classOfToday(h);
  h.dev->setPrintDestination(device::makePrintDestination(
      {device::PrintDestinationSpec::Kind::File, "printer.txt"}, h.dir, h.dir));
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_TRUE(h.backend->scriptDone());
  const std::string printed = fileBytes(h.dir / "printer.txt");
  // The school's name is cut to its 25 characters.
  const std::string school = "\n" + sp(16) + "Basisschool De Regenboog \r\n";
  std::size_t schools = 0;
  for (auto at = printed.find(school); at != std::string::npos; at = printed.find(school, at + 1)) ++schools;
  EXPECT_EQ(schools, 3u) << "two turn notes and the listing";
  const auto bas = printed.find("Hallo, Bas v.d. Berg"), ans = printed.find("Hallo, Ans Jansen");
  ASSERT_NE(bas, std::string::npos);
  EXPECT_LT(bas, ans) << "Bas played first today";
  EXPECT_NE(printed.find("Spelresultaten van: Ans Jansen"), std::string::npos);
  // A score of 30 would earn "Veel goed" at a lower level; from level 7 on "Goed gedaan" takes its
  // place.
  EXPECT_NE(printed.find(" schuiven op de lijn   - score 30  nivo  7  Goed gedaan\r\n"), std::string::npos);
  EXPECT_EQ(h.count("report", {{"report", "turnNotes"}}), 1);
  EXPECT_EQ(h.count("report", {{"report", "pupilScores"}, {"print", true}}), 1);
  EXPECT_EQ(h.count("banner", {{"mode", 21}}), 0);
}

TEST(ReportsFromTheScoresMenu, APrinterThatFailsLeavesTheTeacherAtTheScoresMenu) {
  // Key x leaves the notice, and key s must then work in the scores menu, so the program still
  // ends with 0 after the failed print.
  Harness h(kOpenTeacherPart + R"(
key b
key g
type 5a
key Enter
key j
key a
expect 10 25 Om wat voor reden dan ook
expect 12 25 lukt het printen niet.
expect 13 25 Er is geen printer ingesteld.
key x
expect 6 25 SCORES
key s
)" + kLeaveProgram);
  classOfToday(h);
  h.dev->setPrintDestination(device::makePrintDestination({device::PrintDestinationSpec::Kind::None, ""}, h.dir, h.dir));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  // Fetching the captured text also ends the capture, so this has to come after the run.
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("printing failed: no printer"), std::string::npos);
  EXPECT_TRUE(h.backend->scriptDone());
  EXPECT_EQ(h.count("printFailed", {{"report", "groepsoverzicht"}}), 1);
  EXPECT_EQ(h.count("banner", {{"mode", 21}}), 0);
}

}  // namespace
}  // namespace tov
