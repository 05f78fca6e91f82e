/*
 * Checks the score listings of one pupil and of a whole group, on the screen and on paper, down to
 * single blanks and line ends. Each test writes its data files into a ReportRun, gives it a script
 * of keys and then runs one key of the scores menu: B and D show a pupil's or a group's scores, C
 * and E print them. The script answers the questions and the waits, so its keys must match the
 * pages the results fill. What was printed is read back after the run and compared with text built
 * from the title constants and the small helpers at the top.
 */
#include "reports/score_listings.h"

#include <gtest/gtest.h>

#include "reports/report_fixture.h"

namespace tov {
namespace {

using namespace testing;

// The same day as the default clock of ReportRun, so "today" in the results is also the end of the
// printed period.
constexpr int kToday = 500 * 35 + 31 * 9 + 1;  // 1 September 2025
// One year after 1990, month 3, day 31: 500 + 93 + 31 = 624.
constexpr int k31March1991 = 500 + 31 * 3 + 31;
const std::string kRule = "    " + std::string(67, '=');

// The last 22 characters of a game's title, as the listings show it.
const std::string kBlokken = " blokken bouwen" + sp(7);
// The blanks fill each title up to 22 characters: this one has 17 and gets 5.
const std::string kRaden = " raden op de lijn" + sp(5);
const std::string kErbij = " erbij" + sp(16);
const std::string kSuperOpEnAf = " super snel op en af" + sp(2);
const std::string kSuperKeren = " super snel keren" + sp(5);

// A number of zero or more gets a blank where a minus sign would stand: 7 becomes " 7" and 123
// becomes " 123".
std::string numberText(int n) { return (n < 0 ? "" : " ") + std::to_string(n); }

// A line of the summary: 74 blanks with, from column c, the title, from c + 23 the count,
// from c + 27 the best score and from c + 31 the mean level (none for the point games).
struct Half {
  // The defaults describe a game not played, which prints a 0 in each of the three columns. A
  // level of nullopt is different: it leaves the level column blank.
  std::string title;
  int count = 0, best = 0;
  std::optional<int> level = 0;
};
std::string summaryLine(const Half& left, const std::optional<Half>& right) {
  std::string line = sp(74);
  // Columns count from 1. The text takes the place of as many blanks, so the line stays 74
  // characters long.
  auto put = [&](int column, const std::string& text) { line.replace(column - 1, text.size(), text); };
  // For the left half, c is 5: the count starts at 28, the best score at 32 and the level at 36.
  // The blank before each number puts its first digit in column 29, 33 or 37, right under F, H and
  // G in the heading.
  auto half = [&](int c, const Half& h) {
    put(c, h.title);
    put(c + 23, numberText(h.count));
    put(c + 27, numberText(h.best));
    if (h.level) put(c + 31, numberText(*h.level));
  };
  half(5, left);
  if (right) half(40, *right);
  return line;
}

// Bram is in the same group, so a listing that chose by group instead of by pupil would show his
// results too. foundPupil stands in for the search and gives Anna; the caller still has to write
// the results.
void onePupil(ReportRun& r) {
  r.groups({groupBytes(1, "Groep 7", kAllGames, kEnd, 25)});
  r.pupils({pupilBytes(1, 1, "Anna", "", "Bakker", "", 25), pupilBytes(2, 1, "Bram", "v.d.", "Berg", "", 25)});
  r.foundPupil = 1;
}

TEST(PupilScores, PrintedGameByGameWithTheSummaryOfEveryGame) {
  ReportRun r("key a\n");
  onePupil(r);
  // The records are mixed on purpose: the listing must go by game number and keep the two results
  // of game 1 together, though others lie between them in the file.
  r.results({
      resultBytes(1, 1, 32, 7, 2),               // 1 January 1990; a score of 7
      resultBytes(1, 2, kToday, 26, 3),          // 26 at level 3: a lot done
      resultBytes(2, 1, kToday, 50, 8),          // another pupil's
      resultBytes(1, 1, k31March1991, 123, 3),   // 31 March; 123, whole on paper
      resultBytes(1, 6, kToday, 5, 7),           // level 7: well done whatever the score
      resultBytes(1, 2, kToday, 25, 4),          // 25: no praise
      resultBytes(1, 0, kToday, 9, 4),           // no such game: passed over
      resultBytes(1, 25, kToday, 3, 8),          // the point games show no level
      resultBytes(1, 12, kToday, 40, 1),
  });
  ASSERT_TRUE(r.run('C'));
  EXPECT_TRUE(r.h.backend->scriptDone());

  std::string expected = "  \r\n" + titleBlock("De Regenboog", "Periode:  begin tot 01-09-25") +
                         "\r\n" + sp(16) + "Spelresultaten van: " + "Anna Bakker" + sp(14) + "\r\n" +
                         "\n" + kRule + "\n" + "\r\n";
  // Day, month and score each take two places, with a blank before a single digit, so the columns
  // stay in line.
  expected += "    " " 1- 1-90" " " + kBlokken + " - score " " 7" "  nivo  2" "\r\n";
  // The third digit takes a blank: the level stays in its column.
  expected += "    " "31- 3-91" " " + kBlokken + " - score " "123" " nivo  3" "  Veel goed" "\r\n";
  // The bound for "Veel goed" lies between these two lines: 26 earns it, 25 does not.
  expected += "    " " 1- 9-25" " " + kRaden + " - score " "26" "  nivo  3" "  Veel goed" "\r\n";
  expected += "    " " 1- 9-25" " " + kRaden + " - score " "25" "  nivo  4" "\r\n";
  expected += "    " " 1- 9-25" " " + kErbij + " - score " " 5" "  nivo  7" "  Goed gedaan" "\r\n";
  // Nine blanks hold the place of "  nivo  4", so the praise starts in the same column as on the
  // other lines.
  expected += "    " " 1- 9-25" " " + kSuperOpEnAf + " - score " "40" + sp(9) + "  Veel goed" "\r\n";
  expected += "    " " 1- 9-25" " " + kSuperKeren + " - score " " 3" + sp(9) + "  Goed gedaan" "\r\n";
  expected += "  \r\n" "\n" + kRule + "\r\n" +
              "          Frequenties, Hoogste scores en gemiddeld niveau's\r\n" + kRule + "\r\n" +
              "\n" + sp(28) + "F   H   G" + sp(26) + "F   H   G" + "\r\n";
  // Indexed by game number; the empty first entry only makes the games start at 1.
  const std::vector<std::string> titles = {
      "", kBlokken, kRaden, " mal splitsen" + sp(9), " raden met blokken" + sp(4),
      " schuiven op het veld" + sp(1), kErbij, " flits-blokjes" + sp(8), " schuiven op de lijn" + sp(2),
      " in en uit laden" + sp(6), " mannetjes keren" + sp(6), " flits-splits" + sp(9), kSuperOpEnAf,
      " eraf" + sp(17), " schatten op de lijn" + sp(2), " visjes keren" + sp(9),
      " erbij en eraf" + sp(8), " de klok" + sp(14), " knikkers delen" + sp(7),
      " blokjes schatten" + sp(5), " hartjes keren" + sp(8), " auto-splits" + sp(10),
      " drie op in de lift" + sp(3), " aapje vangen" + sp(9), " dubbelsom" + sp(12), kSuperKeren};
  auto unplayed = [&](int g) { return Half{titles[g]}; };
  std::vector<std::string> summary;
  // Thirteen lines show 25 games: 1 to 13 on the left and 14 to 25 on the right. The thirteenth
  // has no partner, as 13 + 13 is 26, and its right half stays blank.
  for (int g = 1; g <= 13; ++g) {
    Half left = unplayed(g);
    // Bram's 50 at level 8 in this game must not count: with it the count would be 3 and the mean
    // higher.
    if (g == 1) left = {kBlokken, 2, 123, 2};  // levels 2 and 3: 2.5 goes to the even 2
    if (g == 2) left = {kRaden, 2, 26, 4};    // levels 3 and 4: 3.5 goes to the even 4
    if (g == 6) left = {kErbij, 1, 5, 7};
    if (g == 12) left = {kSuperOpEnAf, 1, 40, std::nullopt};
    std::optional<Half> right;
    if (g + 13 <= 25) right = unplayed(g + 13);
    if (g + 13 == 25) right = Half{kSuperKeren, 1, 3, std::nullopt};
    summary.push_back(summaryLine(left, right));
    expected += summary.back() + "\r\n";
  }
  expected += "\f\r\n";
  EXPECT_EQ(r.printed(), expected);
}

TEST(ResultLines, TheMarksAndTheWholeScoreOnPaper) {
  // Level 7 or higher gives "Goed gedaan" whatever the score; below that a score over 25 gives
  // "Veel goed". The screen shows only the last two digits and the first word of the praise. Paper
  // shows the whole score, and a third digit uses up one of the blanks after it.
  struct Case {
    int game, score, level;
    const char *screenScore, *levelText, *printedTail;
  };
  const Case cases[] = {
      {1, 10, 6, "10", "  nivo  6", "10  nivo  6"},                   // level 6: no praise
      {1, 0, 7, " 0", "  nivo  7  Goed", " 0  nivo  7  Goed gedaan"},  // 7: whatever the score
      {1, 26, 6, "26", "  nivo  6  Veel", "26  nivo  6  Veel goed"},
      {1, 25, 5, "25", "  nivo  5", "25  nivo  5"},
      {1, 100, 3, "00", "  nivo  3", "100 nivo  3  Veel goed"},      // whole on paper, level in line
      {1, 123, 8, "23", "  nivo  8  Goed", "123 nivo  8  Goed gedaan"},
      {12, 8, 8, " 8", "           Goed", " 8           Goed gedaan"},  // no level shown
      {12, 150, 2, "50", "           Veel", "150          Veel goed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.score) + " at level " + std::to_string(c.level));
    ResultRecord record;
    record.pupilNumber = 1;
    record.gameNumber = static_cast<std::int16_t>(c.game);
    record.dateCode = kToday;
    record.score = static_cast<std::int16_t>(c.score);
    record.level = static_cast<std::int16_t>(c.level);
    const ResultLine line = resultLine(record);
    EXPECT_EQ(line.text.substr(line.text.size() - 2), c.screenScore);
    EXPECT_EQ(line.levelText, c.levelText);
    // The printed line must begin exactly like the screen line and differ only from the score on.
    const std::string start = line.text.substr(0, line.text.size() - 2);
    EXPECT_EQ(line.printed, start + c.printedTail);
  }
}

TEST(PupilScores, FifteenLinesFillAScreenPageAndNoPageComesUpEmpty) {
  struct Case {
    int results;
    std::string script;
  };
  const std::string line16 = "     1- 9-25  mal splitsen          - score 16";
  // Fifteen results fill rows 7 to 21 exactly, and the next key must lead straight to the summary,
  // not to an empty page. The sixteenth opens a second page, where row 8 must be blank again after
  // the lines of the first.
  const std::vector<Case> cases = {
      {15, "key a\n"
           "expect 5 12 \"TOTAAL SCORE-OVERZICHT VAN: Anna Bakker\"\n"
           "expect 21 7 \"     1- 9-25  mal splitsen          - score 15\"\n"
           "expect 21 57 \"  nivo  4\"\n"
           "expect 23 33 \"DRUK EEN TOETS\"\n"
           "key x\n"
           "expect 4 4 \"FREQUENTIE, HOOGSTE SCORES en GEM.NIVO's van: Anna Bakker\"\n"
           "expect 10 2 \"     mal splitsen           15  15  4\"\n"
           "key x\n"},
      {16, "key a\n"
           "expect 7 7 \"     1- 9-25  mal splitsen          - score  1\"\n"
           "expect 21 7 \"     1- 9-25  mal splitsen          - score 15\"\n"
           "key x\n" +
               std::string("expect 7 7 \"") + line16 + "\"\n" + "expect 8 7 \"" + sp(45) + "\"\n" +
               "key x\n"
               "expect 10 2 \"     mal splitsen           16  16  4\"\n"
               "key x\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.results);
    ReportRun r(c.script);
    onePupil(r);
    std::vector<std::string> results;
    // The score equals the number of the line, so the expected text shows which result stands in
    // which row.
    for (int n = 1; n <= c.results; ++n) results.push_back(resultBytes(1, 3, kToday, n, 4));
    r.results(results);
    ASSERT_TRUE(r.run('B'));
    EXPECT_TRUE(r.h.backend->scriptDone());
    // With 15 results there are two waits, the page and the summary: 15 / 16 + 2 = 2. With 16
    // there is a page more: 16 / 16 + 2 = 3.
    EXPECT_EQ(r.traced("tone"), c.results / 16 + 2) << "a beep before every wait";
    EXPECT_FALSE(std::filesystem::exists(r.printerFile())) << "key b only shows";
  }
}

TEST(PupilScores, NoScoresInThePeriodOrStop) {
  // From 1 September 2025 on, and a result of the day before.
  ReportRun r("key b\nkey Enter\nexpect 16 28 Geen scores gevonden.\nkey x\n");
  onePupil(r);
  // One less than the code of 1 September is 17779, which is 31 August: 17500 + 31 * 8 + 31.
  r.results({resultBytes(1, 3, kToday - 1, 5, 4)});
  ASSERT_TRUE(r.run('C'));
  EXPECT_TRUE(r.h.backend->scriptDone());
  EXPECT_FALSE(std::filesystem::exists(r.printerFile()));
  EXPECT_EQ(r.h.row(2).substr(24, 31), "L E E R K R A C H T E N D E E L");

  // Key s at the question about the period ends the report before anything reaches the printer,
  // although there is a score to print.
  ReportRun stop("key s\n");
  onePupil(stop);
  stop.results({resultBytes(1, 3, kToday, 5, 4)});
  ASSERT_TRUE(stop.run('C'));
  EXPECT_FALSE(std::filesystem::exists(stop.printerFile()));

  // The script is empty, so any question would wait for a key that never comes and run would
  // return false.
  ReportRun nobody("");
  onePupil(nobody);
  nobody.foundPupil.reset();
  ASSERT_TRUE(nobody.run('B')) << "no pupil found: nothing asked";
}

// ---------------------------------------------------------------- the group listing

void twoGroups(ReportRun& r) {
  // Dirk alone is in Groep 8, and his number lies between those of Groep 7, so a listing that took
  // a run of pupil numbers would include him.
  r.groups({groupBytes(1, "Groep 7", kAllGames, kEnd, 25), groupBytes(2, "Groep 8", kAllGames, kEnd, 25)});
  r.pupils({pupilBytes(1, 1, "Anna", "", "Bakker", "", 25), pupilBytes(2, 2, "Dirk", "", "Dekker", "", 25),
            pupilBytes(3, 1, "Bram", "v.d.", "Berg", "", 25), pupilBytes(4, 1, "Cor", "", "Claassen", "", 25)});
}

TEST(GroupScores, PrintedPupilByPupilFromTheChosenDate) {
  // The period from 1 September 1992 (code 1280): the clock's day, month and year stepped down.
  std::string down;
  // Right twice moves from the day to the year, and 33 steps down from 2025 give 1992; day and
  // month stay at 1 September.
  for (int i = 0; i < 33; ++i) down += " Down";
  ReportRun r("type Groep 7\nkey Enter\nkey J\nkey b\nkey Right Right" + down +
              "\nkey Enter\nexpect 5 10 \"Bram v.d. Berg\"\nkey x\n");
  twoGroups(r);
  // Code 1279 is 31 August 1992 (1000 + 248 + 31) and 1280 the first day of the period, which must
  // be included.
  r.results({
      resultBytes(3, 2, 1279, 9, 5),    // the day before the period
      resultBytes(3, 2, 1280, 10, 5),
      resultBytes(2, 1, kToday, 20, 3),  // another group's
      resultBytes(1, 6, kToday, 12, 4),
      resultBytes(1, 1, kToday, 30, 5),
      resultBytes(3, 1, kToday, 8, 2),
  });
  ASSERT_TRUE(r.run('E'));
  EXPECT_TRUE(r.h.backend->scriptDone());
  // Bram's game 1 of 2025 comes before his game 2 of 1992: within a pupil the game decides, not
  // the date. Cor has no scores and is left out, and Dirk belongs to the other group.
  const std::string expected =
      "  \r\n" + titleBlock("De Regenboog", "Periode:  1- 9-1992 tot 01-09-25") + "\r\n" + sp(16) +
      "Spelresultaten van groep: " + "Groep 7" + sp(18) + "\r\n" + "\n" + kRule + "\n" + "\r\n" +
      "\r\n" "    Anna Bakker\r\n" +
      "    " " 1- 9-25" " " + kBlokken + " - score " "30" "  nivo  5" "  Veel goed" "\r\n" +
      "    " " 1- 9-25" " " + kErbij + " - score " "12" "  nivo  4" "\r\n" +
      "\r\n" "    Bram v.d. Berg\r\n" +
      "    " " 1- 9-25" " " + kBlokken + " - score " " 8" "  nivo  2" "\r\n" +
      "    " " 1- 9-92" " " + kRaden + " - score " "10" "  nivo  5" "\r\n" +
      "\f\r\n";
  EXPECT_EQ(r.printed(), expected);
}

TEST(GroupScores, OnScreenEachPupilAndEveryFullPageWaitsAndSStops) {
  // Anna's sixteen lines take a full page and one line more. Bram's name is expected with blanks
  // behind it, which wipe out what is left of a longer name.
  ReportRun r(R"s(
type 7
key Enter
key J
key a
expect 5 10 "Anna Bakker"
expect 7 7 "     1- 9-25  blokken bouwen        - score  1"
expect 21 7 "     1- 9-25  blokken bouwen        - score 15"
expect 23 33 "DRUK EEN TOETS  (S = stoppen)"
key x
expect 5 10 "Anna Bakker"
expect 7 7 "     1- 9-25  blokken bouwen        - score 16"
expect 23 33 "DRUK EEN TOETS  (S = stoppen)"
key x
expect 5 10 "Bram v.d. Berg                "
expect 7 7 "     1- 9-25  erbij                 - score  4"
key s
)s");
  twoGroups(r);
  std::vector<std::string> results;
  for (int n = 1; n <= 16; ++n) results.push_back(resultBytes(1, 1, kToday, n, 3));
  results.push_back(resultBytes(3, 6, kToday, 4, 3));
  // Cor's result is there to be skipped: S is pressed at Bram's wait, so the listing must end
  // before it gets to Cor.
  results.push_back(resultBytes(4, 6, kToday, 4, 3));
  r.results(results);
  ASSERT_TRUE(r.run('D')) << "S at the wait ends the listing at once";
  EXPECT_TRUE(r.h.backend->scriptDone());
  EXPECT_EQ(r.traced("tone"), 3) << "a beep at the page and at each wait between pupils";
}

TEST(GroupScores, APupilsNameStaysWithItsFirstLineAtThePageFoot) {
  // Anna's lines end at every line of the first page's foot in turn; Bram's name is always on
  // the page of his first line.
  for (int before = 40; before <= 62; ++before) {
    SCOPED_TRACE(before);
    std::string keys = "type 7\nkey Enter\nkey J\nkey a\n";
    // One key for each wait: 40 lines make two full pages and a rest, and Bram adds one wait,
    // which is 40 / 15 + 2 = 4.
    for (int i = 0; i < before / 15 + 2; ++i) keys += "key x\n";
    ReportRun r(keys);
    twoGroups(r);
    std::vector<std::string> results;
    // The remainder keeps the scores below 50, so no line gets a third digit.
    for (int n = 1; n <= before; ++n) results.push_back(resultBytes(1, 1, kToday, n % 50, 3));
    results.push_back(resultBytes(3, 6, kToday, 4, 3));
    r.results(results);
    ASSERT_TRUE(r.run('E'));
    const std::string printed = r.printed();
    const std::size_t name = printed.find("    Bram v.d. Berg\r\n");
    ASSERT_NE(name, std::string::npos);
    // The page a position is printed on: a form feed or 64 lines start the next.
    const auto pageOf = [&](std::size_t at) {
      // Turns a position in the output into a number for its page. Form feeds count in thousands
      // and every 64 line ends since the last one add 1, so two positions get equal numbers only
      // on the same sheet.
      int page = 0, line = 0;
      for (std::size_t i = 0; i < at; ++i) {
        if (printed[i] == '\n') ++line;
        if (printed[i] == '\f') {
          ++page;
          line = 0;
        }
      }
      return page * 1000 + line / 64;
    };
    // The first character after the line end of the name, which is where the line that must stay
    // with it begins.
    const std::size_t first = printed.find('\n', name) + 1;
    EXPECT_EQ(pageOf(name), pageOf(first));
    EXPECT_NE(printed.find(" erbij", first), std::string::npos);
  }
}

TEST(GroupScores, ALongNameOnTheScreenGoesWholeForTheNext) {
  // Alexander's whole name is 40 characters long. Bram's has 14, so 26 blanks are expected behind
  // it: nothing of the longer name may be left on the screen.
  ReportRun r("type 7\nkey Enter\nkey J\nkey a\n"
              "expect 5 10 \"Alexander-Pi van der Vrede-Vandenbroucke\"\nkey x\n"
              "expect 5 10 \"Bram v.d. Berg" + sp(26) + "\"\nkey x\n");
  r.groups({groupBytes(1, "Groep 7", kAllGames, kEnd, 25)});
  r.pupils({pupilBytes(1, 1, "Alexander-Pi", "van der", "Vrede-Vandenbroucke", "", 25),
            pupilBytes(3, 1, "Bram", "v.d.", "Berg", "", 25)});
  r.results({resultBytes(1, 1, kToday, 5, 3), resultBytes(3, 6, kToday, 4, 3)});
  ASSERT_TRUE(r.run('D'));
  EXPECT_TRUE(r.h.backend->scriptDone());
}

TEST(GroupScores, StopInThePrintedListingSendsNoFormFeed) {
  // Key s answers the wait after the first fifteen lines. Those are already on paper, but the
  // sixteenth and the closing form feed must not follow.
  ReportRun r("type 7\nkey Enter\nkey J\nkey a\nkey s\n");
  twoGroups(r);
  std::vector<std::string> results;
  // Score and line number are the same, so "score 16" can only come from the line after the stop.
  for (int n = 1; n <= 16; ++n) results.push_back(resultBytes(1, 1, kToday, n, 3));
  r.results(results);
  ASSERT_TRUE(r.run('E'));
  EXPECT_EQ(r.traced("tone"), 0) << "the printed listing waits without a beep";
  const std::string printed = r.printed();
  EXPECT_EQ(printed.find('\f'), std::string::npos);
  EXPECT_NE(printed.find("score 15  nivo  3\r\n"), std::string::npos);
  EXPECT_EQ(printed.find("score 16"), std::string::npos);
}

TEST(GroupScores, AGroupWithoutScoresInThePeriod) {
  ReportRun r("type 7\nkey Enter\nkey J\nkey a\nexpect 16 28 Geen scores gevonden.\nkey x\n");
  twoGroups(r);
  // The only score belongs to Dirk in Groep 8, so Groep 7 must get the notice although the file is
  // not empty.
  r.results({resultBytes(2, 1, kToday, 20, 3)});
  ASSERT_TRUE(r.run('D'));
  EXPECT_TRUE(r.h.backend->scriptDone());
}

}  // namespace
}  // namespace tov
