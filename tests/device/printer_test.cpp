/*
 * Sends reports through Printer and Device and checks the bytes, files, PDF pages and trace events
 * that result. A test runs each job from beginJob through the text operations to endJob, whose
 * outcome tells what became of it. PDFs are read back with outside programs and turned into lines
 * of columns again, so a page can be compared as text. Much of the rest is about failure: one
 * operation reports it, later ones are dropped, and nothing half written stays behind.
 */
#include "device/printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

#include "device/device.h"
#include "device/headless/headless.h"
#include "device/print/pages.h"
#include "support/harness.h"
#include "support/run_command.h"
#include "support/trace.h"

using namespace tov::device;
using tov::testing::freshDirectory;
using tov::testing::runCommand;
using tov::testing::Event;

namespace {

// Read in binary, so CR and LF compare as they were written. A file that cannot be opened reads as
// empty.
std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A folder that does not exist gives an empty list, since the error goes into ec and is not
// thrown. Directory order is not fixed, so the names are sorted before anything compares them.
std::vector<std::string> filesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The one folder serves as base for relative paths and as data directory. A text that does not
// parse fails the test, which then goes on with the default destination.
std::unique_ptr<PrintDestination> destination(const std::string& text,
                                              const std::filesystem::path& base) {
  std::string error;
  const auto chosen = parsePrintDestination(text, error);
  EXPECT_TRUE(chosen) << error;
  return makePrintDestination(chosen.value_or(PrintDestinationSpec{}), base, base);
}

DateTime moment(int y, int mo, int d, int h, int mi) {
  DateTime t;
  t.year = y;
  t.month = mo;
  t.day = d;
  // The 17 seconds are there to be left out: a job of 15:30:17 gets 1530 in its file name.
  t.secondsOfDay = h * 3600 + mi * 60 + 17;
  return t;
}

// A note of a child as a report sends it: a few lines and a form feed.
void sendNote(Printer& p, const std::string& name) {
  p.text("  ");
  p.newLine();
  p.text("\n");
  // The line feed sent as text counted as a character, so the column is 2 here and the tab sends 8
  // blanks, not 9. After the two line feeds further down it is 3, and tab 40 sends 37.
  p.tab(10);
  p.text("Hallo, " + name);
  p.newLine();
  p.tab(10);
  p.text("Optellen tot 10");
  p.text(" nivo ");
  p.number(3);
  p.text("  score ");
  p.number(12);
  p.newLine();
  p.text("\n\n");
  p.tab(40);
  p.text("Tot de volgende keer");
  p.newLine();
  p.formFeed();
  // Falls on the next page. The next note starts one line lower for it, and after the last note it
  // makes no page.
  p.newLine();
}

// A PDF read back: its page count, its fonts, and every page as the lines of 80 columns that
// the words stand in (from their positions: DejaVu Sans Mono at 10 points, six lines an inch).
struct PdfText {
  int pages = 0;
  std::vector<std::vector<std::string>> page;  // lines of each page, trailing blanks cut
  std::string fonts;
  // A page or line past the end gives an empty string, so a short document fails a comparison
  // instead of being read out of bounds.
  std::string line(int p, int l) const {  // page and line from 1
    return p <= static_cast<int>(page.size()) && l <= static_cast<int>(page[p - 1].size())
               ? page[p - 1][l - 1]
               : "";
  }
};

// Takes the page count from pdfinfo and the fonts from pdffonts, then lets pdftotext list every
// word with its position. Each word's position is turned back into a line and column, and its
// characters are put into a grid of cells, from which the lines of text are joined.
PdfText readPdf(const std::filesystem::path& pdf) {
  PdfText t;
  const auto info = runCommand({"pdfinfo", pdf.string()});
  EXPECT_EQ(info.status, 0) << info.output;
  const auto at = info.output.find("Pages:");
  if (at != std::string::npos) t.pages = std::stoi(info.output.substr(at + 6));
  t.fonts = runCommand({"pdffonts", pdf.string()}).output;
  const auto boxes = runCommand({"pdftotext", "-bbox", pdf.string(), "-"});
  EXPECT_EQ(boxes.status, 0) << boxes.output;
  // The width of one character as a fraction of the font size; at 10 points a column is about 6.02
  // points wide.
  constexpr double kCell = 1233.0 / 2048 * PageLayout::kFontSize;
  // The 80 columns stand in the middle of the page, so what they leave of its width is split over
  // both margins.
  constexpr double kLeft = (PageLayout::kWidth - PageLayout::kColumns * kCell) / 2;
  std::vector<std::vector<std::vector<std::string>>> cells;  // page, line, column: a character
  std::stringstream in(boxes.output);
  for (std::string row; std::getline(in, row);) {
    // Each page tag opens a new grid, and the words after it go there. Rows before the first page,
    // or without a word and its two positions, are passed over.
    if (row.find("<page ") != std::string::npos) cells.emplace_back();
    double x = 0, y = 0;
    const auto w = row.find("<word ");
    if (w == std::string::npos || cells.empty() ||
        std::sscanf(row.c_str() + w, "<word xMin=\"%lf\" yMin=\"%lf\"", &x, &y) != 2)
      continue;
    const auto open = row.find('>', w) + 1;
    std::string word = row.substr(open, row.find("</word>") - open);
    for (auto [from, to] : {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                            {"&apos;", "'"}})
      for (std::size_t k; (k = word.find(from)) != std::string::npos;) word.replace(k, std::strlen(from), to);
    // Positions are rounded to the nearest cell, so small differences between the page's measures
    // and the printed decimals do not move a word.
    const int line = static_cast<int>(std::lround((y - PageLayout::kTop) / PageLayout::kLineHeight));
    int column = static_cast<int>(std::lround((x - kLeft) / kCell));
    auto& lines = cells.back();
    if (line < 0 || column < 0) continue;
    if (static_cast<int>(lines.size()) <= line) lines.resize(line + 1);
    // Goes by character and not by byte: UTF-8 bytes of the form 10xxxxxx belong to the character
    // before them. "Zoë" is four bytes but takes three columns.
    for (std::size_t i = 0; i < word.size(); ++column) {
      std::size_t len = 1;
      while (i + len < word.size() && (static_cast<unsigned char>(word[i + len]) & 0xC0) == 0x80) ++len;
      // New cells are filled with a blank, which brings back the spaces between words and the left
      // margin that pdftotext does not list.
      if (static_cast<int>(lines[line].size()) <= column) lines[line].resize(column + 1, " ");
      lines[line][column] = word.substr(i, len);
      i += len;
    }
  }
  for (const auto& lines : cells) {
    t.page.emplace_back();
    for (const auto& l : lines) {
      std::string text;
      for (const auto& c : l) text += c;
      t.page.back().push_back(text);
    }
  }
  return t;
}

// ------------------------------------------------------------------ the character stream

struct StreamCase {
  const char* name;
  // Runs on a job that has just begun, so the column is 1 when it starts.
  std::function<void(Printer&)> send;
  std::string bytes;
  int column;  // where the next character stands
};

TEST(PrinterStream, ColumnCountingAndTabs) {
  // A tab pads up to its column, and starts a new line first if the head is already past it. After
  // "12345" the head is at 6, so tab 5 sends CR LF and 4 blanks; after "1234" it is at 5 and
  // nothing is sent. A number gets a blank or a minus before it and a blank after: 7, -3 and 0
  // take nine characters and leave the column at 10.
  const std::vector<StreamCase> cases = {
      {"tab pads to the column", [](Printer& p) { p.text("abc"); p.tab(10); }, "abc      ", 10},
      {"a line feed sent as text counts", [](Printer& p) { p.text("\n"); p.tab(18); },
       "\n" + std::string(16, ' '), 18},
      {"a form feed sent as text counts", [](Printer& p) { p.formFeed(); p.tab(3); }, "\f ", 3},
      {"tab to the very next column sends nothing", [](Printer& p) { p.text("1234"); p.tab(5); },
       "1234", 5},
      {"a full line gets a new line first", [](Printer& p) { p.text("0123456789"); p.tab(5); },
       "0123456789\r\n    ", 5},
      {"a line holding exactly the column", [](Printer& p) { p.text("12345"); p.tab(5); },
       "12345\r\n    ", 5},
      {"new line starts at column 1", [](Printer& p) { p.text("abc"); p.newLine(); p.tab(3); },
       "abc\r\n  ", 3},
      {"numbers as the screen prints them",
       [](Printer& p) { p.number(7); p.number(-3); p.number(0); }, " 7 -3  0 ", 10},
      {"tab to column 1 or less", [](Printer& p) { p.text("x"); p.tab(0); }, "x\r\n", 1},
  };
  const auto dir = freshDirectory("stream");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The file destination appends, so each case needs a file of its own to compare whole
    // contents.
    const auto file = dir / (std::string(c.name) + ".txt");
    Printer p(destination("file:" + file.string(), dir));
    p.beginJob("test", moment(2026, 12, 22, 15, 30));
    c.send(p);
    EXPECT_EQ(p.column(), c.column);
    EXPECT_TRUE(p.endJob().ok());
    EXPECT_EQ(readAll(file), c.bytes);
  }
}

TEST(PrinterStream, FileDestinationAppendsEveryJobByteForByte) {
  const auto dir = freshDirectory("file");
  const auto file = dir / "printer.txt";
  {
    // These bytes must survive both jobs in front of what they add.
    std::ofstream(file, std::ios::binary) << "before|";
  }
  Printer p(destination("file:printer.txt", dir));
  // The relative path was taken from the given folder, and the name tells the full path.
  EXPECT_EQ(p.destinationName(), "file:" + file.string());
  for (const char* name : {"Anna", "Bo\x84r"}) {  // code page 437 bytes go as they are
    p.beginJob("beurtbriefjes", moment(2026, 12, 22, 15, 30));
    sendNote(p, name);
    const PrintOutcome out = p.endJob();
    EXPECT_TRUE(out.ok()) << out.error;
    // The note without its name is 133 bytes: 22 up to the end of the greeting's line, 47 for the
    // next, 2 line feeds, 37 blanks and 22 for the last line, then a form feed and CR LF.
    EXPECT_EQ(out.bytes, 133u + std::strlen(name));
    EXPECT_TRUE(out.file.empty());
  }
  const std::string note = "  \r\n\n" + std::string(8, ' ') + "Hallo, %\r\n" + std::string(9, ' ') +
                           "Optellen tot 10 nivo  3   score  12 \r\n\n\n" + std::string(37, ' ') +
                           "Tot de volgende keer\r\n\f\r\n";
  // Puts the name where the note has its percent sign.
  auto with = [&](const std::string& name) {
    std::string s = note;
    s.replace(s.find('%'), 1, name);
    return s;
  };
  EXPECT_EQ(readAll(file), "before|" + with("Anna") + with("Bo\x84r"));
}

// ------------------------------------------------------------------ failures

TEST(PrinterFailure, TheFirstFailureIsToldOnceAndTheRestDropped) {
  Printer p;  // no printer
  EXPECT_EQ(p.destinationName(), "none");
  p.beginJob("scores", moment(2026, 12, 22, 15, 30));
  EXPECT_EQ(p.text("  "), PrintStatus::Failed);
  EXPECT_EQ(p.newLine(), PrintStatus::Dropped);
  EXPECT_EQ(p.tab(18), PrintStatus::Dropped);
  EXPECT_EQ(p.text("REKENPROGRAMMA - TOVERTAL"), PrintStatus::Dropped);
  const PrintOutcome out = p.endJob();
  // text() has already told the failure, so the end of the job does not tell it again. The reason
  // and the fault stay in the outcome for a caller that looked at nothing before.
  EXPECT_EQ(out.status, PrintStatus::Dropped);
  EXPECT_EQ(out.error, "no printer");
  EXPECT_EQ(out.fault, PrintFault::noPrinter);

  // A failure no operation has told yet is told when the job ends.
  p.beginJob("scores", moment(2026, 12, 22, 15, 31));
  EXPECT_EQ(p.endJob().status, PrintStatus::Failed);
  // Each job starts afresh.
  p.beginJob("scores", moment(2026, 12, 22, 15, 32));
  EXPECT_EQ(p.formFeed(), PrintStatus::Failed);
  EXPECT_EQ(p.endJob().status, PrintStatus::Dropped);
}

TEST(PrinterFailure, AFolderOrFileThatCannotBeMadeFailsTheFirstOperation) {
  const auto dir = freshDirectory("unwritable");
  { std::ofstream(dir / "a-file") << "x"; }
  // a-file is a plain file, so no folder can be made in its place or under it. The file
  // destination does not make a missing parent folder either.
  std::vector<std::string> dests = {"pdf:a-file/afdrukken", "pdf:a-file", "file:missing/printer.txt",
                                    "file:a-file/printer.txt"};
  if (::geteuid() != 0) {  // permissions do not stop root
    std::filesystem::create_directory(dir / "locked");
    // The folder can be listed but nothing can be made in it, which lets the check below look
    // inside.
    std::filesystem::permissions(dir / "locked", std::filesystem::perms(0555));
    dests.push_back("pdf:locked");
  }
  for (const std::string& dest : dests) {
    SCOPED_TRACE(dest);
    Printer p(destination(dest, dir));
    p.beginJob("groepsoverzicht", moment(2026, 12, 22, 15, 30));
    EXPECT_EQ(p.text("  "), PrintStatus::Failed);
    EXPECT_EQ(p.newLine(), PrintStatus::Dropped);
    const PrintOutcome out = p.endJob();
    EXPECT_EQ(out.status, PrintStatus::Dropped);
    EXPECT_FALSE(out.error.empty());
    EXPECT_EQ(out.fault, PrintFault::notWritable);
    // The failed job must leave nothing new: a-file sorts first, and only locked may stand beside
    // it.
    EXPECT_EQ(filesIn(dir).front(), "a-file");
    EXPECT_LE(filesIn(dir).size(), 2u);
    if (std::filesystem::exists(dir / "locked")) {
      EXPECT_EQ(filesIn(dir / "locked").size(), 0u);
    }
    EXPECT_EQ(readAll(dir / "a-file"), "x");
  }
}

// A disk that fills up: the process may write files of a few kilobytes only.
class FullDisk {
 public:
  // Going over a file size limit raises SIGXFSZ, which ends the process by default; with the
  // signal ignored, the write fails and the printer can handle it. Only the soft limit is lowered,
  // so the old one can be set again without privileges. The limit holds for each file of the whole
  // process.
  explicit FullDisk(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit small = previous_;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  // The limit goes back first, while the signal is still ignored; the other way round, a write
  // between the two steps could end the process.
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST(PrinterFailure, AFullDiskLeavesNoHalfPdfAndIsToldOnce) {
  const auto dir = freshDirectory("fulldisk");
  Printer p(destination("pdf:out", dir));
  int failed = 0, dropped = 0;
  // Takes the status of every operation and of endJob, so the test finds the one failure wherever
  // it is first told. A full disk may show only some operations after the write that met it.
  auto count = [&](PrintStatus s) {
    failed += s == PrintStatus::Failed;
    dropped += s == PrintStatus::Dropped;
  };
  PrintOutcome out;
  {
    // Lives only inside these braces, so the limit is gone before the job that must succeed. The
    // 40 notes make a PDF larger than 6000 bytes.
    FullDisk full(6000);
    p.beginJob("beurtbriefjes", moment(2026, 12, 22, 15, 30));
    for (int i = 0; i < 40; ++i) {
      count(p.text("  "));
      count(p.newLine());
      for (int line = 0; line < 10; ++line) {
        count(p.tab(10));
        count(p.text("Hallo, kind nummer " + std::to_string(i) + " regel " + std::to_string(line)));
        count(p.newLine());
      }
      count(p.formFeed());
      count(p.newLine());
    }
    out = p.endJob();
    count(out.status);
  }
  EXPECT_EQ(failed, 1);
  EXPECT_GT(dropped, 0);
  EXPECT_FALSE(out.ok());
  EXPECT_EQ(out.fault, PrintFault::diskFull);
  EXPECT_TRUE(out.file.empty());
  // The folder itself was made and stays, but holds neither a half PDF nor a hidden one.
  EXPECT_EQ(filesIn(dir / "out"), std::vector<std::string>{});

  // The next job, with room again, is complete.
  p.beginJob("beurtbriefjes", moment(2026, 12, 22, 15, 31));
  sendNote(p, "Anna");
  out = p.endJob();
  ASSERT_TRUE(out.ok()) << out.error;
  EXPECT_EQ(filesIn(dir / "out"), std::vector<std::string>{"2026-12-22_1531_beurtbriefjes.pdf"});
}

TEST(PrinterFailure, AFullDiskCutsAFileBackToWhatItHeld) {
  const auto dir = freshDirectory("fullfile");
  const auto file = dir / "printer.txt";
  { std::ofstream(file, std::ios::binary) << std::string(1000, 'o'); }
  Printer p(destination("file:" + file.string(), dir));
  PrintOutcome out;
  {
    // The limit counts the whole file, so the job has 500 bytes beyond the 1000 already there. A
    // note for Anna is 137 bytes: three fit, and the fourth goes over.
    FullDisk full(1500);
    p.beginJob("scores", moment(2026, 12, 22, 15, 30));
    for (int i = 0; i < 20; ++i) sendNote(p, "Anna");
    out = p.endJob();
  }
  // Failed and not Dropped, although sendNote looks at no result: no operation in the job had told
  // of the full disk before endJob did.
  EXPECT_EQ(out.status, PrintStatus::Failed);
  EXPECT_EQ(out.fault, PrintFault::diskFull);
  EXPECT_EQ(readAll(file), std::string(1000, 'o'));

  // A file the job made itself goes away again.
  const auto fresh = dir / "fresh.txt";
  Printer q(destination("file:" + fresh.string(), dir));
  {
    // Less than a single note, so this job fails with a file that did not exist before it.
    FullDisk full(100);
    q.beginJob("scores", moment(2026, 12, 22, 15, 30));
    for (int i = 0; i < 20; ++i) sendNote(q, "Anna");
    out = q.endJob();
  }
  EXPECT_EQ(out.status, PrintStatus::Failed);
  // Cutting the file back to nothing would not do here: the job made it, so it has to be removed.
  EXPECT_FALSE(std::filesystem::exists(fresh));
}

TEST(PrinterFailure, AJobThrownAwayLeavesNothing) {
  const auto dir = freshDirectory("abort");
  {
    // The braces destroy the printer with its job still open and endJob never called, as when the
    // program stops.
    Printer p(destination("pdf:out", dir));
    p.beginJob("scores", moment(2026, 12, 22, 15, 30));
    sendNote(p, "Anna");
    // The PDF being written is out of sight: unnamed, or hidden where that cannot be.
    EXPECT_LE(filesIn(dir / "out").size(), 1u);
    for (const std::string& name : filesIn(dir / "out")) EXPECT_EQ(name.front(), '.') << name;
  }  // the program ends in the middle of the report
  EXPECT_EQ(filesIn(dir / "out"), std::vector<std::string>{});
}

// ------------------------------------------------------------------ PDF pages

TEST(PrinterPdf, OnePdfPerJobWithAPagePerNoteAndNoEmptyPageAtTheEnd) {
  const auto dir = freshDirectory("pdf");
  Printer p(destination("pdf:out", dir));
  p.beginJob("beurtbriefjes", moment(2026, 12, 22, 15, 30));
  for (const char* name : {"Anna", "Zo\x89 de Vries", "Ko \xCD\xCD\xCD"}) sendNote(p, name);
  const PrintOutcome out = p.endJob();
  ASSERT_TRUE(out.ok()) << out.error;
  EXPECT_EQ(out.pages, 3);
  EXPECT_EQ(out.file, dir / "out" / "2026-12-22_1530_beurtbriefjes.pdf");
  EXPECT_EQ(filesIn(dir / "out"), std::vector<std::string>{"2026-12-22_1530_beurtbriefjes.pdf"});
  // Pupils' names: the folder the printer made and the PDF are the teacher's alone.
  using std::filesystem::perms;
  // The mask keeps the nine permission bits and leaves out others, such as a set-group-ID bit that
  // the folder may take over from its parent.
  EXPECT_EQ(std::filesystem::status(dir / "out").permissions() & perms::all, perms::owner_all);
  EXPECT_EQ(std::filesystem::status(out.file).permissions() & perms::all,
            perms::owner_read | perms::owner_write);

  const PdfText pdf = readPdf(out.file);
  EXPECT_EQ(pdf.pages, 3);
  EXPECT_NE(pdf.fonts.find("DejaVuSansMono"), std::string::npos) << pdf.fonts;
  // A line feed sent as text goes to the next line at the left margin and takes no place on
  // paper, so "Hallo" stands in column 9: tab 10 counted the line feed as the first column.
  const std::vector<std::string> first = {
      "", "", "        Hallo, Anna", "         Optellen tot 10 nivo  3   score  12", "", "",
      "                                     Tot de volgende keer"};
  EXPECT_EQ(pdf.page[0], first);
  // The new line after each form feed is the first line of the next page; code page 437
  // characters are the characters they are.
  EXPECT_EQ(pdf.line(2, 4), "        Hallo, Zoë de Vries");
  EXPECT_EQ(pdf.line(3, 4), "        Hallo, Ko ═══");
  EXPECT_EQ(pdf.line(3, 8), first[6]);
}

TEST(PrinterPdf, FullPagesAndLongLinesGoOnAndJobsNeverOverwrite) {
  const auto dir = freshDirectory("pdflong");
  Printer p(destination("pdf:" + (dir / "out").string(), dir));
  p.beginJob("scores", moment(2026, 12, 22, 9, 5));
  for (int i = 1; i <= 150; ++i) {
    p.text("regel " + std::to_string(i));
    p.newLine();
  }
  p.text(std::string(80, 'a') + "bbbbb");
  p.newLine();
  PrintOutcome out = p.endJob();
  ASSERT_TRUE(out.ok()) << out.error;
  EXPECT_EQ(out.pages, 3);  // 64 lines a page
  PdfText pdf = readPdf(out.file);
  EXPECT_EQ(pdf.pages, 3);
  EXPECT_EQ(pdf.line(1, 1), "regel 1");
  EXPECT_EQ(pdf.line(1, 64), "regel 64");
  EXPECT_EQ(pdf.line(2, 1), "regel 65");
  EXPECT_EQ(pdf.line(3, 1), "regel 129");
  EXPECT_EQ(pdf.line(3, 23), std::string(80, 'a'));  // a line too long goes on on the next
  EXPECT_EQ(pdf.line(3, 24), "bbbbb");

  // A second job of the same report in the same minute gets a name of its own.
  p.beginJob("scores", moment(2026, 12, 22, 9, 5));
  p.text("nog een");
  out = p.endJob();
  ASSERT_TRUE(out.ok()) << out.error;
  // The earlier PDF keeps its name and contents; the new one gets a number behind its name.
  EXPECT_EQ(out.file.filename(), "2026-12-22_0905_scores-2.pdf");

  // A job that prints nothing makes no file; two form feeds in a row leave a blank sheet.
  p.beginJob("scores", moment(2026, 12, 22, 9, 6));
  p.text("  ");
  p.newLine();
  out = p.endJob();
  EXPECT_TRUE(out.ok());
  EXPECT_TRUE(out.file.empty());
  p.beginJob("scores", moment(2026, 12, 22, 9, 7));
  p.text("eerste");
  p.formFeed();
  p.formFeed();
  p.text("derde");
  p.formFeed();
  p.newLine();
  out = p.endJob();
  // The pages are eerste, the blank sheet and derde. The last form feed is followed by a new line
  // only, which starts no fourth page.
  EXPECT_EQ(out.pages, 3);
  EXPECT_EQ(readPdf(out.file).pages, 3);
  // Of the four jobs the one of 9:06 printed blanks only, so three files stand there.
  EXPECT_EQ(filesIn(dir / "out").size(), 3u);
}

TEST(PrinterPdf, EveryCodePage437CharacterHasItsGlyph) {
  // Drawn with the font in use: none of them falls back to the question mark.
  std::string document;
  // PdfPages hands its document over in pieces; returning true tells it that each piece was taken.
  PdfPages pages(
      [&](const unsigned char* d, std::size_t n) {
        document.append(reinterpret_cast<const char*>(d), n);
        return true;
      },
      "glyphs");
  std::string all;
  // Bytes 0 and 255 leave no ink, and CR, LF and form feed move the head. The question mark itself
  // is left out, so that one found in the result can only stand for a missing glyph.
  for (int b = 1; b < 255; ++b)
    if (b != '\r' && b != '\n' && b != '\f' && b != '?') all += static_cast<char>(b);
  ASSERT_TRUE(pages.write(all));
  ASSERT_TRUE(pages.finish());
  const auto dir = freshDirectory("glyphs");
  { std::ofstream(dir / "g.pdf", std::ios::binary) << document; }
  const PdfText pdf = readPdf(dir / "g.pdf");
  std::string text;
  // The 250 characters run over four lines of at most 80, which are joined again for the searches
  // below.
  for (const auto& l : pdf.page[0]) text += l;
  EXPECT_EQ(text.find('?'), std::string::npos) << text;
  // The runs of codes 1 to 6, 128 to 143 and 176 to 191 also show that each byte became the right
  // character, which the absence of question marks alone would not.
  EXPECT_NE(text.find("☺☻♥♦♣♠"), std::string::npos) << text;
  EXPECT_NE(text.find("ÇüéâäàåçêëèïîìÄÅ"), std::string::npos) << text;
  EXPECT_NE(text.find("░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"), std::string::npos) << text;
}

// ------------------------------------------------------------------ the device

// A device whose clock starts at 15:30:40 on 22 December 2026, printing to a PDF folder.
class PrinterDevice : public ::testing::Test {
 protected:
  PrinterDevice()
      : dir(freshDirectory("device")),
        quiet(messages, *parseStartTime("2026-12-22 15:30:40")),
        dev(quiet.device) {
    dev.setTrace(&trace);
    dev.setPrintDestination(destination("pdf:out", dir));
  }
  std::filesystem::path dir;
  // The order of these members matters. The device inside quiet is built with messages and dev
  // refers into quiet, so both must come later; as members go in reverse order, the device is gone
  // before the trace stream it writes to.
  std::ostringstream messages, trace;
  QuietDevice quiet;
  Device& dev;
};

TEST_F(PrinterDevice, JobsAreNamedByTheProgramsClockAndTraced) {
  ASSERT_TRUE(dev.setSystemDate("3-5-2027"));  // the date the teacher set counts
  dev.beginPrintJob("groepsoverzicht");
  EXPECT_EQ(dev.printerText("  "), PrintStatus::Sent);
  EXPECT_EQ(dev.printerNewLine(), PrintStatus::Sent);
  EXPECT_EQ(dev.printerTab(18), PrintStatus::Sent);
  EXPECT_EQ(dev.printerText("REKENPROGRAMMA - TOVERTAL"), PrintStatus::Sent);
  EXPECT_EQ(dev.printerNumber(5), PrintStatus::Sent);
  EXPECT_EQ(dev.printerFormFeed(), PrintStatus::Sent);
  const PrintOutcome out = dev.endPrintJob();
  ASSERT_TRUE(out.ok()) << out.error;
  // The date is read month first, so "3-5-2027" is 5 March. Setting it leaves the time as it was,
  // which gives 1530.
  EXPECT_EQ(out.file.filename(), "2027-03-05_1530_groepsoverzicht.pdf");
  const auto events = tov::testing::parseTrace(trace.str());
  ASSERT_EQ(events.size(), 1u) << trace.str();
  // t is the clock in seconds of the day: 15 * 3600 + 30 * 60 + 40 = 55840. The 50 bytes are 2
  // blanks, CR LF, 17 blanks up to column 18, 25 of title, 3 for the number and the form feed.
  EXPECT_EQ(events[0].dump(),
            Event({{"event", "print"}, {"t", 55840.0}, {"destination", "pdf:" + (dir / "out").string()},
                   {"report", "groepsoverzicht"}, {"pages", 1}, {"bytes", 50}, {"ok", true},
                   {"file", out.file.string()}})
                .dump());

  trace.str("");
  // A null destination behaves as no printer: the job can be begun and ended, and its first
  // operation fails.
  dev.setPrintDestination(nullptr);
  dev.beginPrintJob("scores");
  EXPECT_EQ(dev.printerText("  "), PrintStatus::Failed);
  dev.endPrintJob();
  // A failed job is traced too, with an error in place of the file.
  EXPECT_EQ(tov::testing::parseTrace(trace.str()).back().dump(),
            Event({{"event", "print"}, {"t", 55840.0}, {"destination", "none"}, {"report", "scores"},
                   {"pages", 0}, {"bytes", 0}, {"ok", false}, {"error", "no printer"}})
                .dump());
}

TEST_F(PrinterDevice, AReportsJobEndsWhenTheReportReturnsAndGoesWhenTheProgramEnds) {
  {
    // The object opens the job and its destructor closes it, so a report can return from anywhere
    // without leaving a job open.
    PrintJob job(dev, "scores");
    dev.printerText("een bladzijde");
  }  // a return without end(): the job is complete all the same
  EXPECT_EQ(filesIn(dir / "out"), std::vector<std::string>{"2026-12-22_1530_scores.pdf"});
  EXPECT_EQ(tov::testing::countEvents(tov::testing::parseTrace(trace.str()), "print",
                                      {{"report", "scores"}, {"pages", 1}, {"ok", true}}),
            1);
  try {
    PrintJob job(dev, "beurtbriefjes");
    dev.printerText("half");
    dev.printerFormFeed();
    // The same destructor now runs because an exception passes through, and must throw the job
    // away instead of completing it. The form feed has already ended a page, yet no file may
    // appear.
    throw ExitRequest{0};  // the window is closed in the middle of the report
  } catch (const ExitRequest&) {
  }
  EXPECT_EQ(filesIn(dir / "out"), std::vector<std::string>{"2026-12-22_1530_scores.pdf"});
  // A job thrown away tells no pages or characters.
  const Event thrownAway = tov::testing::parseTrace(trace.str()).back();
  // The time is copied from the event itself, so this comparison checks the other fields and the
  // absence of pages and bytes.
  EXPECT_EQ(thrownAway.dump(),
            Event({{"event", "print"}, {"t", thrownAway["t"]}, {"destination", "pdf:" + (dir / "out").string()},
                   {"report", "beurtbriefjes"}, {"ok", false}, {"error", "thrown away"}})
                .dump());
}

TEST(PrinterDestination, ParsesEveryKindAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
    PrintDestinationSpec::Kind kind;
    const char* target;
  };
  using K = PrintDestinationSpec::Kind;
  // For refused texts the kind and target are fillers that the loop does not compare. A queue name
  // may hold a semicolon but no slash or blank, a file needs a path, and "nonesuch" shows that
  // beginning with a known word is not enough.
  const Case cases[] = {
      {"pdf", true, K::Pdf, ""},           {"pdf:/tmp/x", true, K::Pdf, "/tmp/x"},
      {"cups", true, K::Cups, ""},         {"cups:Klas_3", true, K::Cups, "Klas_3"},
      {"file:out.txt", true, K::File, "out.txt"}, {"none", true, K::None, ""},
      {"file:", false, K::Pdf, ""},        {"cups:a/b", false, K::Pdf, ""},
      {"cups:a b", false, K::Pdf, ""},     {"cups:x;rm", true, K::Cups, "x;rm"},
      {"lpt1", false, K::Pdf, ""},         {"", false, K::Pdf, ""},
      {"nonesuch", false, K::Pdf, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto chosen = parsePrintDestination(c.text, error);
    // An ASSERT and not an EXPECT, because the lines below read chosen whenever it has a value and
    // take the refusal branch otherwise.
    ASSERT_EQ(chosen.has_value(), c.ok) << error;
    if (!chosen) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(chosen->kind, c.kind);
    EXPECT_EQ(chosen->target, c.target);
  }
  // The default folder is "afdrukken" in the data directory; other paths are from the base.
  EXPECT_EQ(makePrintDestination({}, "/base", "/data")->describe(), "pdf:/data/afdrukken");
  // The relative folder goes under the base and not under the data directory, which is for the
  // default alone; an absolute path, as in the next check, is kept unchanged.
  EXPECT_EQ(makePrintDestination({K::Pdf, "uit"}, "/base", "/data")->describe(), "pdf:/base/uit");
  EXPECT_EQ(makePrintDestination({K::File, "/x/p.txt"}, "/base", "/data")->describe(),
            "file:/x/p.txt");
  EXPECT_EQ(makePrintDestination({K::Cups, "q"}, "/base", "/data")->describe(), "cups:q");
}

}  // namespace
