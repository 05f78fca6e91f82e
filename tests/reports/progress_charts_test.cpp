// The progress in pictures: a class of three with a known September, as PDF pages that name the
// pupils and their games, charts whose line stands in the level band of the results, a grid
// coloured by level, the notice of an empty period, and the way there from the scores menu.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/options.h"
#include "data/data_files.h"
#include "data/date_code.h"
#include "reports/progress_charts.h"
#include "reports/progress_report.h"
#include "reports/report_fixture.h"
#include "support/run_command.h"
#include "teacher/teacher_files.h"

namespace tov {
namespace {

using namespace testing;

// Takes a day of the one month the tests use; sept(1) is 17500 + 279 + 1 = 17780.
int sept(int day) { return dateCode(2025, 9, day); }

// Groep 6: Anna plays f at level 5 and 6 for three weeks and m at level 2; Bram plays f at
// levels 1 and 2 and the clock q at 7 and 8; Cas plays only the point game l. Daan of another
// group plays f at level 8. The group overview calls m too hard and q too easy.
void september(const std::filesystem::path& dir) {
  // Eva has no results, so she gets a row in the grid but no page of her own. The results are not
  // in date order: Bram's of 17 September follow Anna's of the 18th. Game f has eight results in
  // Groep 6 whose levels add up to 36; Daan's level 8 belongs to Groep 8 and must stay out of that
  // sum.
  writeDataFiles(dir,
                 {groupBytes(1, "Groep 6", kAllGames, kEnd, 25), groupBytes(2, "Groep 8", kAllGames, kEnd, 25)},
                 {pupilBytes(1, 1, "Anna", "", "Bakker", "", 25), pupilBytes(2, 1, "Bram", "v.d.", "Berg", "", 25),
                  pupilBytes(3, 1, "Cas", "de", "Vries", "", 25), pupilBytes(4, 2, "Daan", "", "Smit", "", 25),
                  pupilBytes(5, 1, "Eva", "", "Mulder", "", 25)},
                 {resultBytes(1, games::f, sept(1), 10, 5), resultBytes(1, games::f, sept(2), 12, 5),
                  resultBytes(2, games::f, sept(2), 4, 1), resultBytes(1, games::m, sept(3), 3, 2),
                  resultBytes(1, games::f, sept(9), 14, 6), resultBytes(3, games::l, sept(9), 12, 1),
                  resultBytes(2, games::q, sept(10), 8, 7), resultBytes(4, games::f, sept(10), 30, 8),
                  resultBytes(1, games::f, sept(16), 15, 5), resultBytes(1, games::f, sept(17), 16, 6),
                  resultBytes(1, games::f, sept(18), 17, 6), resultBytes(1, games::m, sept(18), 2, 2),
                  resultBytes(2, games::f, sept(17), 6, 2), resultBytes(2, games::q, sept(17), 9, 8),
                  resultBytes(3, games::l, sept(18), 20, 1)});
}

// Needs all three tools. The tests that read or render a page skip without them; those that look
// only at shapes, weeks, options or the menu run anyway.
bool havePoppler() { return haveProgram("pdftotext") && haveProgram("pdftoppm") && haveProgram("pdfinfo"); }

// Exports with a fixed today, 19 September 2025, so the period line and the file stay the same on
// every run. The default start, 32, is the code of 1 January 1990 (31 * 1 + 1), which lets all
// results in. The path comes back even when no file was written; a caller who cares must look at
// the status or at the file itself.
std::filesystem::path exported(const std::filesystem::path& dir, std::string group = "", int from = 32,
                               int* status = nullptr) {
  ProgressExport job;
  job.dataDir = dir;
  job.file = (dir / "voortgang.pdf").string();
  job.group = std::move(group);
  job.fromCode = from;
  job.school = "De Regenboog";
  job.today = {2025, 9, 19, 0};
  std::ostringstream messages;
  const int s = exportProgressPdf(job, messages);
  if (status) *status = s;
  return job.file;
}

// One page as grey pixels at 144 dots to the inch: two pixels a point.
struct Grey {
  // The pixels lie row after row from the top left, one byte each. Positions are given in points
  // with y growing downwards, and there is no check on the range, so tests assert the page width
  // before they sample.
  int width = 0, height = 0;
  std::string pixels;
  int at(double x, double y) const {
    // Cutting to whole pixels after doubling makes a step of half a point exactly one pixel: x
    // 100.5 is pixel 201.
    const auto px = static_cast<int>(x * 2), py = static_cast<int>(y * 2);
    // Plain char may be signed; without the cast white, 255, would read as -1 and count as ink.
    return static_cast<unsigned char>(pixels[static_cast<std::size_t>(py * width + px)]);
  }
};

// Renders one page to a PGM file beside the PDF and reads it back. The checks are EXPECTs because
// gtest's fatal assertions do not work in a function that returns a value, so a failed rendering
// still hands back a Grey, perhaps an empty one.
Grey renderPage(const std::filesystem::path& pdf, int page) {
  const auto stem = pdf.parent_path() / ("page" + std::to_string(page));
  // With -singlefile pdftoppm adds no page number to the name, so the file is exactly the stem
  // with ".pgm".
  const auto run = runCommand({"pdftoppm", "-gray", "-r", "144", "-f", std::to_string(page), "-l",
                               std::to_string(page), "-singlefile", pdf.string(), stem.string()});
  Grey g;
  std::ifstream in(stem.string() + ".pgm", std::ios::binary);
  std::string magic;
  int most = 0;
  in >> magic >> g.width >> g.height >> most;
  // One white-space byte ends the PGM header. Left in the stream it would shift every pixel by one
  // and make the size one too large.
  in.get();
  // A streambuf iterator takes the bytes as they are; formatted reading would drop pixels whose
  // value happens to be a blank or a line end.
  g.pixels.assign(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(magic, "P5");
  EXPECT_EQ(g.pixels.size(), static_cast<std::size_t>(g.width * g.height));
  return g;
}

std::string pageText(const std::filesystem::path& pdf, int page) {
  // The "-" sends the text to standard output, and -layout keeps words of one line together as
  // they stand on the page.
  return runCommand({"pdftotext", "-layout", "-f", std::to_string(page), "-l", std::to_string(page),
                     pdf.string(), "-"}).output;
}

TEST(ProgressCharts, ThePagesNameTheGroupThePupilsAndTheGamesTheyPlayed) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils is missing";
  const auto dir = freshDirectory("progress");
  september(dir);
  int status = -1;
  // The group is typed in small letters while its record says "Groep 6"; the export must still
  // find it.
  const auto pdf = exported(dir, "groep 6", 32, &status);
  ASSERT_EQ(status, 0);
  const std::string info = runCommand({"pdfinfo", pdf.string()}).output;
  EXPECT_NE(info.find("Pages:           4"), std::string::npos) << "the grid and three pupils: " << info;
  // A4 on its side: the longer measure, 841.89 points, comes first.
  EXPECT_NE(info.find("841.89 x 595.276"), std::string::npos) << "the grid is turned: " << info;
  // Compared with all permission bits, so a right for the group or for others fails as well as a
  // missing one for the owner.
  EXPECT_EQ(std::filesystem::status(pdf).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // The absent texts matter as much as the shown ones: a pupil's page may name neither another
  // pupil nor a game that pupil did not play, such as "eraf", game m, for Bram.
  struct Page {
    int number;
    std::vector<std::string> shown, absent;
  };
  const std::vector<Page> pages = {
      {1,
       {"Overzicht van Groep 6", "Anna Bakker", "Bram v.d. Berg", "Cas de Vries", "Eva Mulder",
        "Periode: begin tot 19-09-25", "De Regenboog", "erbij", "super snel op en af", "te moeilijk"},
       {"Daan"}},
      {2, {"Voortgang van Anna Bakker", "Groep 6", "erbij", "eraf"}, {"de klok", "super snel", "Bram"}},
      {3, {"Voortgang van Bram v.d. Berg", "erbij", "de klok"}, {"eraf", "Anna"}},
      {4, {"Voortgang van Cas de Vries", "super snel op en af (score)"}, {"erbij", "Eva"}},
  };
  for (const Page& p : pages) {
    SCOPED_TRACE("page " + std::to_string(p.number));
    const std::string t = pageText(pdf, p.number);
    for (const auto& s : p.shown) EXPECT_NE(t.find(s), std::string::npos) << s << " in\n" << t;
    for (const auto& s : p.absent) EXPECT_EQ(t.find(s), std::string::npos) << s << " in\n" << t;
  }
}

TEST(ProgressCharts, TheLineStandsInTheLevelBandOfTheResults) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils is missing";
  const auto dir = freshDirectory("progress");
  september(dir);
  const auto pdf = exported(dir, "Groep 6");
  struct Case {
    std::string who;
    int page, chart, charts;  // the chart of game f
    int lowest, highest;      // the levels the line runs between
  };
  // Page 1 is the grid, so Anna is on page 2 and Bram on page 3. Each played two games with f the
  // earlier letter, which makes f chart 0 of 2.
  for (const Case& c : {Case{"Anna", 2, 0, 2, 5, 6}, Case{"Bram", 3, 0, 2, 1, 2}}) {
    SCOPED_TRACE(c.who);
    const Grey g = renderPage(pdf, c.page);
    ASSERT_GE(g.width, 2 * 595);
    // The frame comes from the code that lays out the charts, so the test follows a change of
    // layout but not a line drawn at the wrong level.
    const ChartFrame f = chartFrame(c.chart, c.charts);
    // Columns across the plot, clear of the axes and of the first and last dot: each holds ink of the line, and all of it lies
    // in the bands of the levels played.
    for (double x = f.left + 16; x < f.right - 16; x += 12) {
      // Goes down the column pixel by pixel and keeps the first and the last dark one; -1 means no
      // ink was met.
      int inkTop = -1, inkBottom = -1;
      for (double y = f.top + 1; y < f.bottom - 1; y += 0.5)
        if (g.at(x, y) < 128) {
          if (inkTop < 0) inkTop = static_cast<int>(y);
          inkBottom = static_cast<int>(y);
        }
      ASSERT_GE(inkTop, 0) << "no line at x " << x;
      // Since y grows downwards, the band of level n runs from levelY(n) down to levelY(n - 1).
      // For Anna, at levels 5 and 6, the ink must lie between levelY(6) and levelY(4). The spare
      // point on each side allows for the cut to whole points and the width of the line.
      EXPECT_GE(inkTop, f.levelY(c.highest) - 1) << "x " << x;
      EXPECT_LE(inkBottom, f.levelY(c.lowest - 1) + 1) << "x " << x;
    }
  }
}

TEST(ProgressCharts, TheGridColoursEachCellByTheHighestLevel) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils is missing";
  const auto dir = freshDirectory("progress");
  september(dir);
  const Grey g = renderPage(exported(dir, "Groep 6"), 1);
  ASSERT_GE(g.width, 2 * 842);
  // The cells of the grid: 25 columns right of the names, rows under the heads, as drawn.
  const double left = 40 + 150, cell = (842 - 40 - left) / 25, top = 122, row = 14;
  // The pupil is a row counted from 0, the game a number from 1. The sample is taken three points
  // inside the cell's top left corner: Anna's f, game 6, is read at x 190 + 5 * 24.48 + 3 = 315.4
  // and y 125.
  auto cellGrey = [&](int pupil, int game) {
    return g.at(left + (game - 1) * cell + 3, top + pupil * row + 3);
  };
  // Higher is lighter here: 255 is white, 0 is black.
  EXPECT_GT(cellGrey(0, games::a), 250) << "not played: white";
  EXPECT_GT(cellGrey(1, games::f), cellGrey(0, games::f) + 60) << "Bram's 2 lighter than Anna's 6";
  EXPECT_GT(cellGrey(0, games::f), cellGrey(1, games::q) + 20) << "Anna's 6 lighter than Bram's 8";
  // Each level must be clearly darker than the one before it, also in grey, so the order of the
  // colours survives a black and white print. The last pair compared is 7 and 8.
  for (int level = 1; level < 8; ++level) {
    // The usual weights for the brightness of red, green and blue.
    auto grey = [](device::Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; };
    EXPECT_GT(grey(levelColour(level)), grey(levelColour(level + 1)) + 10) << "level " << level;
  }
}

TEST(ProgressCharts, TheLegendKeepsEachGameLetterClearOfItsName) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils is missing";
  const auto dir = freshDirectory("progress");
  september(dir);
  const Grey g = renderPage(exported(dir, "Groep 6"), 1);
  // The names of the games under the grid: five columns of five, from 506 points down, each line
  // a bold letter and the name; a wide m or w must not run into its name ("meraf").
  const double column = (842 - 2 * 40) / 5.0;
  for (int game = 1; game <= numberOfGames; ++game) {
    SCOPED_TRACE(std::string("game ") + gameLetter(game));
    // The games run down the columns: m, game 13, has 12 / 5 = 2 and 12 % 5 = 2, so it stands in
    // the third column on the third line, at x 344.8 with baseline 526.
    const double x = 40 + ((game - 1) / 5) * column, baseline = 506 + ((game - 1) % 5) * 10;
    // True when a one-pixel column holds ink anywhere from six points above the baseline to one
    // below it. The limit of 160 also counts the paler edges of the letters.
    auto inked = [&](double at) {
      for (double y = baseline - 6; y <= baseline + 1; y += 0.5)
        if (g.at(at, y) < 160) return true;
      return false;
    };
    // Three walks to the right: over the blank before the letter, through the letter, then over
    // the gap up to the name. The bounds of 12 and 20 points end a walk that finds nothing.
    double at = x;
    while (at < x + 12 && !inked(at)) at += 0.5;
    while (at < x + 12 && inked(at)) at += 0.5;
    const double gapFrom = at;
    while (at < x + 20 && !inked(at)) at += 0.5;
    EXPECT_GE(at - gapFrom, 3.0) << "points between the letter and the name";
  }
}

TEST(ProgressCharts, AChartsTitleEndsBeforeTheNextChartBesideIt) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils is missing";
  const auto dir = freshDirectory("progress");
  // Sixteen games, k left out: four charts a row, and l, whose title is the longest with its
  // "(score)", stands third in the third row with m beside it.
  std::vector<std::string> results;
  // Leaving out k makes l the eleventh of the sixteen charts, so with four in a row it comes third
  // in the third row, and m fourth.
  for (int game = games::a; game <= games::q; ++game)
    if (game != games::k) results.push_back(resultBytes(1, game, sept(1), 12, 3));
  writeDataFiles(dir, {groupBytes(1, "Groep 6", kAllGames, kEnd, 25)}, {pupilBytes(1, 1, "Anna", "", "Bakker", "", 25)},
                 results);
  const Grey g = renderPage(exported(dir), 2);
  // Repeats the layout of the pupil's page: charts 128.8 points wide, and rows of 167.5 points
  // from 100 down, which puts the titles of the third row at 100 + 335 + 10 = 445.
  const double cell = (595.276 - 2 * 40) / 4, baseline = 100 + 2 * (670 / 4.0) + 10;
  const double nextLetter = 40 + 3 * cell + 4;  // where m's bold letter begins
  // The strip of four points just before m's letter must stay nearly white over the whole height
  // of a title.
  for (double x = nextLetter - 4; x < nextLetter - 0.5; x += 0.5)
    for (double y = baseline - 7; y <= baseline + 2; y += 0.5)
      ASSERT_GT(g.at(x, y), 200) << "ink of l's title at " << x << ", " << y;
  // A check on the measuring itself: if m's letter were not here, the blank strip above would
  // prove nothing.
  int mInk = 0;
  for (double x = nextLetter; x < nextLetter + 6; x += 0.5)
    for (double y = baseline - 7; y <= baseline + 2; y += 0.5) mInk += g.at(x, y) < 128;
  EXPECT_GT(mInk, 10) << "m's letter where it is looked for";
}

TEST(ProgressCharts, ALongNameInTheGridIsSetSmallerRatherThanCut) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils is missing";
  const auto dir = freshDirectory("progress");
  // The full name is 41 characters long with its blanks, and the page must hold them all on one
  // line.
  writeDataFiles(dir, {groupBytes(1, "Groep 6", kAllGames, kEnd, 25)},
                 {pupilBytes(1, 1, "Maximiliaan-", "van der", "Heuvel-Oudshoornberg", "", 25)},
                 {resultBytes(1, games::f, sept(1), 12, 3)});
  const std::string t = pageText(exported(dir), 1);
  EXPECT_NE(t.find("Maximiliaan- van der Heuvel-Oudshoornberg"), std::string::npos) << t;
}

TEST(ProgressCharts, TheGridMarksTheGamesTheGroupOverviewJudges) {
  const auto dir = freshDirectory("progress");
  september(dir);
  // Looks at the shapes before they become a PDF, so this test needs none of the poppler tools.
  const DataDirectory where{dir, {}};
  const GroupProgress group = groupProgress(readRecords<PupilRecord>(where).records,
                                            readRecords<ResultRecord>(where).records,
                                            ReportGroup{1, "Groep 6", ""}, 32);
  const auto pages = groupGridPages(group, {"", " begin", "19-09-25"});
  ASSERT_EQ(pages.size(), 1u);
  // The marks stand over the columns: m (mean level 2) too hard, q (mean 7.5, shown as 8) too
  // easy; f (mean 4) and l (points only) get none.
  const double left = 40 + 150, cell = (842 - 40 - left) / 25;
  std::vector<std::pair<std::string, int>> marks;
  // Only signs above y 130 count, which keeps out the same signs lower on the page. The column
  // follows from x: m's runs from 483.8 to 508.2, so the division gives 12 and the mark belongs to
  // game 13.
  for (const device::Shape& shape : pages[0].shapes)
    if (shape.kind == device::Shape::Kind::text && (shape.text == "\u25BC" || shape.text == "\u25B2") &&
        shape.y < 130)
      marks.emplace_back(shape.text, static_cast<int>((shape.x - left) / cell) + 1);
  EXPECT_EQ(marks, (std::vector<std::pair<std::string, int>>{{"\u25BC", games::m}, {"\u25B2", games::q}}));
  EXPECT_EQ(levelJudgement(games::m, group.totals[games::m]), "te moeilijk");
  EXPECT_EQ(levelJudgement(games::q, group.totals[games::q]), "te makkelijk");
}

TEST(ProgressCharts, WeeksRunFromMondayToSunday) {
  // 1 September 2025 is a Monday, so the 7th is still in its week and the 8th opens the next.
  const int monday = weekOfDateCode(sept(1));
  EXPECT_EQ(weekOfDateCode(sept(7)), monday) << "Sunday";
  EXPECT_EQ(weekOfDateCode(sept(8)), monday + 1);
  // A week may span two years: Monday 30 December 2024 and Wednesday 1 January 2025 must get the
  // same number.
  EXPECT_EQ(weekOfDateCode(dateCode(2025, 1, 1)), weekOfDateCode(dateCode(2024, 12, 30)));
  // A code can be made for 31 February because each month has room for 31 days; it must not slide
  // into March.
  EXPECT_EQ(weekOfDateCode(dateCode(2025, 2, 31)), weekOfDateCode(dateCode(2025, 2, 28)))
      << "a code of no date counts as the nearest day";
}

TEST(ProgressCharts, AnEmptyPeriodAnUnknownGroupAndBadOptions) {
  const auto dir = freshDirectory("progress");
  september(dir);
  int status = -1;
  // The period starts after the last result. That is no error, so the status is 0, while the
  // unknown group below gives 2.
  const auto pdf = exported(dir, "", dateCode(2025, 10, 1), &status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(std::filesystem::exists(pdf)) << "nothing to show: no file";
  exported(dir, "Groep 9", 32, &status);
  EXPECT_EQ(status, 2);
  // Proves something only because the run before left no file in this directory either.
  EXPECT_FALSE(std::filesystem::exists(pdf));

  Options o;
  std::string error;
  // The date is typed year first but comes back twice: as a date code for choosing results and as
  // day-month-year text.
  ASSERT_TRUE(parseOptions({"--progress-pdf", "v.pdf", "--group", "Groep 6", "--from", "2025-09-08"}, o, error));
  EXPECT_EQ(o.progressPdf, "v.pdf");
  EXPECT_EQ(o.progressGroup, "Groep 6");
  EXPECT_EQ(o.progressFrom, sept(8));
  EXPECT_EQ(o.progressFromText, "08-09-25");
  // In turn: an empty file name, a day that February does not have, a date not written year first,
  // and a group without the export it belongs to.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--progress-pdf", ""}, {"--progress-pdf", "v.pdf", "--from", "2025-02-30"},
        {"--progress-pdf", "v.pdf", "--from", "8-9-2025"}, {"--group", "Groep 6"}}) {
    Options p;
    EXPECT_FALSE(parseOptions(bad, p, error)) << bad.back();
  }
}

TEST(ProgressCharts, FromTheScoresMenuToThePdfFolderOrANoticeForATextPrinter) {
  struct Case {
    std::string name, printer, keys;
  };
  // The way that all cases share, up to the charts key in the scores menu; each case adds what
  // follows from there.
  const std::string toTheReport = kOpenTeacherPart + "key b\nexpect 21 25 \"h - grafieken van de voortgang printen\"\nkey h\n";
  const std::string chooseGroup =
      "type 6\nkey Enter\n"
      "expect 13 26 \"Wilt U grafieken van de voortgang van\"\nkey j\n";
  // The text printer is refused before a group is asked for, so its keys leave out chooseGroup.
  // For the empty period Right goes to the month and Up raises it, from 19 September to 19
  // October, past every result. In the last case the folder cannot be made because tovgroep.dat,
  // its parent, is a file.
  const std::vector<Case> cases = {
      {"all scores to the PDF folder", "pdf:afdrukken",
       chooseGroup + "key a\nexpect 8 12 \"De afdruk is klaar. Het PDF-bestand heet\"\n"
                     "expect 10 12 \"2025-09-19_0900_voortgang.pdf\"\nkey x\n"},
      {"an empty period", "pdf:afdrukken",
       chooseGroup + "key b\nkey Right\nkey Up\nkey Enter\nexpect 16 28 \"Geen scores gevonden.\"\nkey x\n"},
      {"a text printer", "file:printer.txt",
       "expect 10 20 \"Grafieken kunnen alleen naar een PDF-map\"\nkey x\n"},
      {"a PDF folder that cannot be made", "pdf:tovgroep.dat/afdrukken",
       chooseGroup + "key a\nexpect 10 25 \"Om wat voor reden dan ook\"\nkey x\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The clock set here gives the PDF its name, 2025-09-19_0900, which the script and the check
    // below both expect.
    Harness h(toTheReport + c.keys + "expect 6 25 SCORES\nkey s\n" + kLeaveProgram, "2025-09-19 09:00:00");
    september(h.dir);
    std::string error;
    h.dev->setPrintDestination(
        device::makePrintDestination(*device::parsePrintDestination(c.printer, error), h.dir, h.dir));
    EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
    EXPECT_TRUE(h.backend->scriptDone());
    // Only the first case may leave a PDF; it is recognised by its name, so that text must be the
    // same in both places.
    EXPECT_EQ(std::filesystem::exists(h.dir / "afdrukken" / "2025-09-19_0900_voortgang.pdf"),
              c.name == "all scores to the PDF folder");
    EXPECT_FALSE(std::filesystem::exists(h.dir / "printer.txt"));
  }
}

}  // namespace
}  // namespace tov
