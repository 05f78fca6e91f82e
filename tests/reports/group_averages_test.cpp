#include "reports/group_averages.h"

#include <gtest/gtest.h>

#include "reports/report_fixture.h"

namespace tov {
namespace {

using namespace testing;

constexpr int kToday = 500 * 35 + 31 * 9 + 1;  // 1 September 2025
const std::string kRule = "    " + std::string(67, '=');

// Indexed by game number, so entry 0 is a filler. Title and blanks together make 22 characters for
// each game, which keeps the figures behind them in line.
const std::vector<std::string> kTitles = {
    "", " blokken bouwen" + sp(7), " raden op de lijn" + sp(5), " mal splitsen" + sp(9),
    " raden met blokken" + sp(4), " schuiven op het veld" + sp(1), " erbij" + sp(16),
    " flits-blokjes" + sp(8), " schuiven op de lijn" + sp(2), " in en uit laden" + sp(6),
    " mannetjes keren" + sp(6), " flits-splits" + sp(9), " super snel op en af" + sp(2),
    " eraf" + sp(17), " schatten op de lijn" + sp(2), " visjes keren" + sp(9),
    " erbij en eraf" + sp(8), " de klok" + sp(14), " knikkers delen" + sp(7),
    " blokjes schatten" + sp(5), " hartjes keren" + sp(8), " auto-splits" + sp(10),
    " drie op in de lift" + sp(3), " aapje vangen" + sp(9), " dubbelsom" + sp(12),
    " super snel keren" + sp(5)};

std::string numberText(int n) { return " " + std::to_string(n); }

// The figures of one game: f is how often it was played, g the mean level, n the highest level and
// s the highest score.
struct Totals {
  int f = 0, g = 0, n = 0, s = 0;
};

// A printed line of the overview: from column 12 the title, F, G and N (seven blanks for the
// point games) and S, each after its blanks, then the mark of a game too hard or too easy.
// F ends 4 characters after the title and S 5 after N, whatever their number of digits.
std::string printedLine(int game, const Totals& t, const std::string& mark = "") {
  const bool point = game == 12 || game == 25;
  const auto right = [](int n, int width) {
    const std::string digits = std::to_string(n);
    return sp(width - static_cast<int>(digits.size())) + digits;
  };
  return sp(11) + kTitles[game] + right(t.f, 4) + "   " +
         (point ? sp(7) : numberText(t.g) + "   " + numberText(t.n)) + right(t.s, 5) + mark + "\r\n";
}

// Pupils 1 and 3 are in group 1, pupil 2 in group 2. The last three results of the list must leave
// no trace in the report on group 1, so games 5 and 6 are expected with zeros.
void groupWithResults(ReportRun& r) {
  r.groups({groupBytes(1, "Groep 7", kAllGames, kEnd, 25), groupBytes(2, "Groep 8", kAllGames, kEnd, 25)});
  r.pupils({pupilBytes(1, 1, "Anna", "", "Bakker", "", 25), pupilBytes(2, 2, "Dirk", "", "Dekker", "", 25),
            pupilBytes(3, 1, "Bram", "v.d.", "Berg", "", 25)});
  std::vector<std::string> results = {
      resultBytes(1, 1, kToday, 5, 2),  resultBytes(3, 1, kToday, 12, 3),  // mean 2.5
      resultBytes(1, 2, kToday, 30, 6), resultBytes(3, 2, kToday, 7, 7),   // mean 6.5
      resultBytes(1, 4, kToday, 3, 1),                                      // one game at level 1
      resultBytes(1, 12, kToday, 44, 5), resultBytes(3, 25, kToday, 8, 8),
      resultBytes(9, 5, kToday, 20, 4),  // a pupil who is no longer in the file
      resultBytes(2, 6, kToday, 20, 4),  // a pupil of another group
      resultBytes(1, 0, kToday, 20, 4),  // no such game
  };
  for (int level : {6, 6, 7, 7, 7}) results.push_back(resultBytes(3, 3, kToday, 9, level));  // 6.6
  // kToday - 1 is 31 August, since 31 * 9 + 0 equals 31 * 8 + 31. Ten plays bring F to two digits.
  for (int i = 0; i < 10; ++i) results.push_back(resultBytes(1, 7, kToday - 1, 26, 4));
  r.results(results);
}

TEST(GroupAverages, PrintedWithTheGamesTooHardAndTooEasy) {
  ReportRun r("type Groep 7\nkey Enter\nexpect 13 26 \"Wilt U een gemiddeldenoverzicht van\"\nkey J\nkey a\nkey x\n");
  groupWithResults(r);
  ASSERT_TRUE(r.run('G'));
  EXPECT_TRUE(r.h.backend->scriptDone());
  std::string expected =
      "  \r\n" + titleBlock("De Regenboog", "Periode:  begin tot 01-09-25") + "\r\n" + sp(16) +
      "Spelresultaten van groep: Groep 7" + sp(18) + "\r\n" + "\n" + kRule + "\n" + "\r\n" + sp(8) +
      "F = Frequentie van spelen  :    G = Gemiddelde spelnivo\r\n" + sp(8) +
      "N = Hoogste spelnivo       :    S = Hoogste score\r\n" + "\n" + kRule + "\r\n" + "\n" +
      sp(36) + "F    G    N    S\r\n";
  // Halves go to the even number, so 2.5 gives 2 and 6.5 gives 6. Game 2 with G 6 has no mark
  // although its highest level is 7. Game 25 at level 8 goes unmarked as a point game, and games
  // without results show zeros and no mark.
  for (int g = 1; g <= 25; ++g) {
    if (g == 1) expected += printedLine(g, {2, 2, 3, 12}, "    te moeilijk");   // 2.5 is 2
    else if (g == 2) expected += printedLine(g, {2, 6, 7, 30});               // 6.5 is 6
    else if (g == 3) expected += printedLine(g, {5, 7, 7, 9}, "    te makkelijk");  // 6.6 is 7
    else if (g == 4) expected += printedLine(g, {1, 1, 1, 3}, "    te moeilijk");
    else if (g == 7) expected += printedLine(g, {10, 4, 4, 26});
    else if (g == 12) expected += printedLine(g, {1, 5, 5, 44});
    else if (g == 25) expected += printedLine(g, {1, 8, 8, 8});
    else expected += printedLine(g, {});
  }
  expected += "\f\r\n";
  EXPECT_EQ(r.printed(), expected);
}

// Numbers begin under their heading here, while on paper they end there: F of game 1 stands in
// column 2 + 15 + 8 = 25 and its score 12 starts in column 37. The right half opens with game 14
// in row 9, which puts game 25 in row 20, level with game 12.
TEST(GroupAverages, OnTheScreenInTwoHalvesUnderTheirHeadings) {
  // From column 2 the title, then F, G, N and S with their digits under the heading letters.
  ReportRun r("type 7\nkey Enter\nkey J\nkey a\n"
              "expect 2 7 \"Frequentie van spelen, het Gemiddelde spelnivo, het hoogste spelNivo\"\n"
              "expect 4 7 \"en de hoogste Score van groep: Groep 7\"\n"
              "expect 8 25 \"F   G   N   S" + sp(25) + "F   G   N   S\"\n"
              "expect 9 2 \" blokken bouwen" + sp(8) + "2   2   3   12\"\n"
              "expect 11 2 \" mal splitsen" + sp(10) + "5   7   7   9\"\n"
              "expect 20 2 \" super snel op en af" + sp(3) + "1" + sp(11) + "44\"\n"
              "expect 9 40 \" schatten op de lijn" + sp(3) + "0   0   0   0\"\n"
              "expect 20 40 \" super snel keren" + sp(6) + "1" + sp(11) + "8\"\n"
              "key x\n");
  groupWithResults(r);
  ASSERT_TRUE(r.run('F'));
  EXPECT_TRUE(r.h.backend->scriptDone());
  EXPECT_FALSE(std::filesystem::exists(r.printerFile()));
  EXPECT_EQ(r.h.row(2).substr(24, 31), "L E E R K R A C H T E N D E E L");
}

TEST(GroupAverages, FromTheStartDateOnAndLargeNumbersInTheirColumns) {
  // From today: a result of today counts, one of yesterday does not. Counts and scores of 100
  // and more keep the columns; a mean of 2.6 is level 3, which is not too hard.
  ReportRun r("type 7\nkey Enter\nkey J\nkey b\nkey Enter\nkey x\n");
  groupWithResults(r);
  std::vector<std::string> results;
  for (int i = 0; i < 120; ++i) results.push_back(resultBytes(i % 2 ? 1 : 3, 1, kToday, i == 7 ? 150 : 9, 3));
  results.push_back(resultBytes(1, 1, kToday - 1, 200, 1));
  for (int level : {2, 3, 3, 3, 2}) results.push_back(resultBytes(1, 2, kToday, 12, level));
  results.push_back(resultBytes(3, 3, kToday - 1, 9, 4));
  results.push_back(resultBytes(3, 4, kToday, 1000, 5));
  r.results(results);
  ASSERT_TRUE(r.run('G'));
  EXPECT_TRUE(r.h.backend->scriptDone());
  const std::string printed = r.printed();
  for (const std::string& line : {printedLine(1, {120, 3, 3, 150}), printedLine(2, {5, 3, 3, 12}),
                                  printedLine(3, {}), printedLine(4, {1, 5, 5, 1000})})
    EXPECT_NE(printed.find(line), std::string::npos) << line << printed;
}

TEST(GroupAverages, OnlyResultsBeforeThePeriodFindNothing) {
  ReportRun r("type 7\nkey Enter\nkey J\nkey b\nkey Enter\nexpect 16 28 Geen scores gevonden.\nkey x\n");
  groupWithResults(r);
  std::vector<std::string> old;
  // Yesterday lies before the period chosen with key b; key a, from the beginning, would have
  // counted it.
  for (int g = 1; g <= 3; ++g) old.push_back(resultBytes(1, g, kToday - 1, 9, 4));
  // Writes tovres.dat anew, so today's results from groupWithResults are gone while its groups and
  // pupils stay.
  r.results(old);
  ASSERT_TRUE(r.run('G'));
  EXPECT_TRUE(r.h.backend->scriptDone());
  EXPECT_FALSE(std::filesystem::exists(r.printerFile()));
  EXPECT_EQ(r.traced("reportEmpty"), 1);
}

}  // namespace
}  // namespace tov
