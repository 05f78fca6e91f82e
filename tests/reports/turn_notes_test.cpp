/*
 * Checks the notes printed for the children of one group who played today. Each test loads groups,
 * pupils and results into a ReportRun, picks a group through scripted keys and starts report A.
 * The expected paper is built from noteHeader, one line for each result and kNoteEnd, and compared
 * byte for byte. The names shown on screen and the turnNote events in the trace tell which notes
 * were made and how many.
 */
#include "reports/turn_notes.h"

#include <gtest/gtest.h>

#include "reports/report_fixture.h"

namespace tov {
namespace {

using namespace testing;

// The code is 500 * (year - 1990) + 31 * month + day, here 17780. A result is today's only if it
// carries exactly this code.
constexpr int kToday = 500 * 35 + 31 * 9 + 1;  // 1 September 2025
const std::string kRule = "    " + std::string(67, '=');

std::string noteHeader(const std::string& name, const std::string& date = "01-09-25") {
  return "  \r\n" + titleBlock("De Regenboog", "Datum: " + date) + kRule + "\r\n" + "\n\n\n\r\n" +
         sp(9) + "Hallo, " + name + "\r\n" + "\n\r\n" + sp(9) +
         "Dit zijn de spelletjes, die je hebt gespeeld.\r\n" + sp(9) +
         "1 is het laagste nivo en 8 is het hoogste nivo.\r\n" + sp(9) +
         "De score laat zien hoeveel sommen je in een keer goed had.\r\n" + "\n\n\r\n";
}

// The form feed ends the page, so each child's note starts on a fresh sheet.
const std::string kNoteEnd = "\n\n" + sp(37) + "Tot de volgende keer\r\n" + "\n" + sp(44) +
                             "Groetjes\r\n" + "\n" + sp(44) + "Bolle de Aap\f\r\n";

// "Seven" is the name of the group, not a head count: four of the five pupils are in Groep 7, and
// Dirk is in Groep 8.
void classOfSeven(ReportRun& r) {
  r.groups({groupBytes(1, "Groep 7", kAllGames, kEnd, 25), groupBytes(2, "Groep 8", kAllGames, kEnd, 25)});
  r.pupils({pupilBytes(1, 1, "Anna", "", "Bakker", "", 25), pupilBytes(2, 1, "Bram", "v.d.", "Berg", "", 25),
            pupilBytes(3, 1, "Cor", "", "Claassen", "", 25), pupilBytes(4, 2, "Dirk", "", "Dekker", "", 25),
            pupilBytes(5, 1, "Eva", "", "Evers", "", 25)});
}

TEST(TurnNotes, EveryChildOfTheGroupWhoPlayedTodayInTheOrderOfTheirFirstGame) {
  ReportRun r(R"(
type Groep 7
key Enter
expect 13 26 "Wilt U beurtbriefjes voor "
expect 15 26 "de groep: Groep 7"
key J
)");
  classOfSeven(r);
  // The notes follow the order of the results, not of the pupils, so Bram comes before Anna. His
  // second result lies behind hers but still joins his one note. Eva's last record shows that the
  // date is checked for each result, even after today's first one.
  r.results({
      resultBytes(5, 3, kToday - 1, 10, 4),   // yesterday: Eva gets no note
      resultBytes(2, 2, kToday, 12, 5),       // Bram's first game: his note comes first
      resultBytes(4, 2, kToday, 30, 8),       // Dirk is in another group
      resultBytes(1, 12, kToday, 40, 3),      // the point game: no level, and a lot done
      resultBytes(2, 6, kToday, 30, 7),       // level 7 and score 30: the level is praised
      resultBytes(3, 26, kToday, 50, 8),      // no such game: passed over
      resultBytes(3, 13, kToday, 25, 6),      // level 6 and score 25: no praise
      resultBytes(5, 1, kToday - 1, 30, 8),   // after today's first result, yet not today's
  });
  ASSERT_TRUE(r.run('A'));
  EXPECT_TRUE(r.h.backend->scriptDone());
  const std::string expected =
      noteHeader("Bram v.d. Berg") +
      sp(9) + "raden op de lijn" + sp(5) + " nivo " + " 5 " + "  score " + " 12 " + "\r\n" +
      sp(9) + "erbij" + sp(16) + " nivo " + " 7 " + "  score " + " 30 " + "  Goed gedaan\r\n" +
      kNoteEnd +
      noteHeader("Anna Bakker") +
      sp(9) + "super snel op en af" + sp(2) + sp(9) + "  score " + " 40 " + "  Veel gedaan\r\n" +
      kNoteEnd +
      noteHeader("Cor Claassen") +
      sp(9) + "eraf" + sp(17) + " nivo " + " 6 " + "  score " + " 25 " + "\r\n" +
      kNoteEnd;
  EXPECT_EQ(r.printed(), expected);
  EXPECT_EQ(r.h.row(5).substr(24, 31), "Zorg steeds voor nieuw papier !");
  EXPECT_EQ(r.h.row(7).substr(9, 22), "Ik maak briefjes voor:");
  EXPECT_EQ(r.h.row(8).substr(9, 14), "Bram v.d. Berg");
  EXPECT_EQ(r.h.row(9).substr(9, 11), "Anna Bakker");
  EXPECT_EQ(r.h.row(10).substr(9, 12), "Cor Claassen");
  EXPECT_EQ(r.traced("turnNote"), 3);
}

TEST(TurnNotes, AClockBefore1990FindsTheResultsItStamped) {
  // Results of a machine whose clock says 1985 carry the code of the same day in 1990.
  ReportRun r("type 7\nkey Enter\nkey J\n", "1985-03-05 15:00:00");
  classOfSeven(r);
  // March 5 gives 31 * 3 + 5 = 98, with nothing added for the year. Only the code is moved to
  // 1990; the note still prints the clock's own date, 05-03-85.
  r.results({resultBytes(1, 6, 31 * 3 + 5, 8, 2)});
  ASSERT_TRUE(r.run('A'));
  EXPECT_EQ(r.printed(), noteHeader("Anna Bakker", "05-03-85") + sp(9) + "erbij" + sp(16) +
                             " nivo " + " 2 " + "  score " + " 8 " + "\r\n" + kNoteEnd);
}

TEST(TurnNotes, NothingOfTodayInTheGroupIsToldAndNothingIsPrinted) {
  struct Case {
    const char* name;
    std::vector<std::string> results;
  };
  // Anna is in the group but played yesterday, while Dirk played today but is in Groep 8. A note
  // needs both conditions, and either failure gives the same message.
  const std::vector<Case> cases = {
      {"no result of today at all", {resultBytes(1, 6, kToday - 1, 8, 2)}},
      {"only another group played today", {resultBytes(4, 6, kToday, 8, 2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportRun r("type Groep 7\nkey Enter\nkey J\nexpect 16 23 Geen scores van vandaag gevonden.\nkey x\n");
    classOfSeven(r);
    r.results(c.results);
    ASSERT_TRUE(r.run('A'));
    EXPECT_TRUE(r.h.backend->scriptDone());
    EXPECT_FALSE(std::filesystem::exists(r.printerFile()));
  }
}

TEST(TurnNotes, TheTwelfthNameStandsThirtyColumnsRightOfTheFirst) {
  ReportRun r("type 7\nkey Enter\nkey J\n");
  std::vector<std::string> pupils, results;
  for (int n = 1; n <= 12; ++n) {
    pupils.push_back(pupilBytes(n, 1, "Kind", "", "Nummer" + std::to_string(n), "", 25));
    // Each child has one result, in pupil order, so the names appear on screen in the order of
    // their numbers.
    results.push_back(resultBytes(n, 2, kToday, n, 3));
  }
  r.groups({groupBytes(1, "Groep 7", kAllGames, kEnd, 25)});
  r.pupils(pupils);
  r.results(results);
  ASSERT_TRUE(r.run('A'));
  // Eleven names fill rows 8 to 18, and the twelfth starts again at row 8, at position 39 instead
  // of 9. The two trailing blanks matter: without them "Kind Nummer1" would also match the start
  // of Nummer11 or Nummer12.
  EXPECT_EQ(r.h.row(18).substr(9, 15), "Kind Nummer11  ");
  EXPECT_EQ(r.h.row(8).substr(9, 14), "Kind Nummer1  ");
  EXPECT_EQ(r.h.row(8).substr(39, 13), "Kind Nummer12");
  EXPECT_EQ(r.traced("turnNote"), 12);
}

}  // namespace
}  // namespace tov
