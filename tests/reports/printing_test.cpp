// Printed reports end to end: every way a print can fail, told once and leaving nothing, and a
// PDF that comes out whole and is shown to the teacher.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <cups/cups.h>

#include "reports/report_fixture.h"
#include "support/run_command.h"

namespace tov {
namespace {

using namespace testing;

// Packed as 500 * (2025 - 1990) + 31 * 9 + 1 = 17780. The PDF names expected below carry the same
// day, so the two must change together.
constexpr int kToday = 500 * 35 + 31 * 9 + 1;  // 1 September 2025

// A destination that breaks down after so many bytes, or when the job is to be stored; what
// it had been given goes the way a broken job goes.
class Breaking : public device::PrintDestination {
 public:
  // Takes over the inner destination; bytesBeforeFailing is an allowance for the whole job, not
  // for one write.
  Breaking(std::unique_ptr<device::PrintDestination> inner, std::size_t bytesBeforeFailing,
           bool failAtTheEnd)
      : inner_(std::move(inner)), left_(bytesBeforeFailing), failAtTheEnd_(failAtTheEnd) {}
  std::string describe() const override { return inner_->describe(); }
  // The inner job is really opened, so a later failure finds something that has to be cleared
  // away.
  bool open(const device::PrintJobInfo& job, std::string& error) override {
    return inner_->open(job, error);
  }
  bool write(std::string_view bytes, std::string& error) override {
    // A block that does not fit is refused whole and leaves the allowance as it was. With 1100
    // allowed, a block of 600 goes through and leaves 500; a second block of 600 then fails and
    // none of it reaches the inner destination.
    if (bytes.size() > left_) {
      // This text alone gives the teacher no reason: the cases that use this class expect the
      // reason row to be blank.
      error = "No space left on device";
      return false;
    }
    left_ -= bytes.size();
    return inner_->write(bytes, error);
  }
  bool finish(device::PrintOutcome& outcome, std::string& error) override {
    // On the failing path the inner finish is not called, so the inner job is still open when the
    // error is reported and only abort or destruction can end it.
    if (!failAtTheEnd_) return inner_->finish(outcome, error);
    error = "No space left on device";
    return false;
  }
  void abort() override { inner_->abort(); }

 private:
  std::unique_ptr<device::PrintDestination> inner_;
  std::size_t left_;
  bool failAtTheEnd_;
};

std::unique_ptr<device::PrintDestination> pdfFolder(const std::filesystem::path& folder) {
  return device::makePrintDestination({device::PrintDestinationSpec::Kind::Pdf, folder.string()},
                                      folder, folder);
}

// Two pupils of group 7 who played today: sixteen games of Anna, one of Bram.
void schoolDay(ReportRun& r) {
  r.groups({groupBytes(1, "Groep 7", kAllGames, kEnd, 25)});
  r.pupils({pupilBytes(1, 1, "Anna", "", "Bakker", "", 25), pupilBytes(2, 1, "Bram", "v.d.", "Berg", "", 25)});
  std::vector<std::string> results;
  results.push_back(resultBytes(2, 2, kToday, 9, 4));
  // The games go round as 2, 3, 1, 2 and so on, and the score is n, so the sixteen lines of Anna
  // differ. Bram's single result stands before them, which puts his note first.
  for (int n = 1; n <= 16; ++n) results.push_back(resultBytes(1, 1 + n % 3, kToday, n, 3));
  r.results(results);
  // The keys for report C type no name, so the pupil it prints has to be set beforehand.
  r.foundPupil = 1;
}

// The keys that bring each printed report to its first printed character.
std::string keysToPrint(char key) {
  switch (key) {
    case 'A': return "type 7\nkey Enter\nkey J\n";
    case 'C': return "key a\n";
    default: return "type 7\nkey Enter\nkey J\nkey a\n";
  }
}

// The printer message, with the reason the printer gave on the row below it (blank for none).
std::string message(const std::string& reason = "") {
  // Without a reason the row must hold forty blanks; an empty expectation would not notice a
  // reason that should not be there. The closing key dismisses the message.
  return "expect 10 25 \"Om wat voor reden dan ook\"\n"
         "expect 12 25 \"lukt het printen niet.\"\n"
         "expect 13 25 \"" + (reason.empty() ? sp(40) : reason) + "\"\n"
         "expect 15 25 \"De printopdracht vervalt.\"\n"
         "key x\n";
}

std::vector<std::string> filesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  // With the error code, a folder that does not exist gives an empty list instead of an exception.
  // A job that failed before its folder was made thus counts as having left nothing.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  return names;
}

TEST(PrintFailures, ToldOnceLeavingNothingAndTheTeacherBackAtTheMenu) {
  struct Case {
    std::string name;
    char key;
    // A function and not a finished printer, because the folder lies in the directory of the
    // ReportRun, which is created anew for each case.
    std::function<std::unique_ptr<device::PrintDestination>(const std::filesystem::path& folder)> printer;
    std::string keysBeforeTheMessage;  // the report's own waits before it finds the failure
    std::string reason = "";
  };
  auto none = [](const std::filesystem::path&) {
    return device::makePrintDestination({device::PrintDestinationSpec::Kind::None, ""}, "/", "/");
  };
  // Past the header of every report (for the turn notes: into the lines of the second note).
  auto afterTheHeader = [](const std::filesystem::path& folder) {
    return std::make_unique<Breaking>(pdfFolder(folder), 1100, false);
  };
  auto atTheEnd = [](const std::filesystem::path& folder) {
    // The allowance of 1048576 bytes is far more than these reports write, so the only failure
    // comes from finish.
    return std::make_unique<Breaking>(pdfFolder(folder), 1 << 20, true);
  };
  auto unmakeableFolder = [](const std::filesystem::path& folder) {
    // No directory can be made below a regular file, not even by root. The blocker lies beside the
    // print folder and not in it, so the check for leftovers does not see it.
    putFile(folder.parent_path() / "blocker", "a file where a folder should be");
    return pdfFolder(folder.parent_path() / "blocker" / "afdrukken");
  };
  auto fullDisk = [](const std::filesystem::path&) {
    // On Linux a write to /dev/full fails with the error for a full disk, so the real file
    // destination meets a genuine system error here instead of one made up by Breaking.
    return device::makePrintDestination({device::PrintDestinationSpec::Kind::File, "/dev/full"}, "/", "/");
  };
  const std::vector<Case> cases = {
      {"no printer: turn notes", 'A', none, "", "Er is geen printer ingesteld."},
      {"no printer: scores of a pupil", 'C', none, "", "Er is geen printer ingesteld."},
      {"no printer: scores of a group", 'E', none, "", "Er is geen printer ingesteld."},
      {"no printer: group overview", 'G', none, "", "Er is geen printer ingesteld."},
      {"a PDF folder that cannot be made", 'E', unmakeableFolder, "", "De map of het bestand is niet schrijfbaar."},
      {"broken after the header: turn notes", 'A', afterTheHeader, ""},
      {"broken after the header: scores of a pupil", 'C', afterTheHeader, ""},
      {"broken after the header: scores of a group", 'E', afterTheHeader, ""},
      {"broken after the header: group overview", 'G', afterTheHeader, ""},
      {"a PDF that cannot be stored: turn notes", 'A', atTheEnd, ""},
      // Anna's sixteen lines fill a page: the printed listing waits there too.
      {"a PDF that cannot be stored: scores of a group", 'E', atTheEnd, "key x\nkey x\n"},
      {"a full disk under the text: group overview", 'G', fullDisk, "key x\n", "De schijf is vol."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The script runs in this order: the keys that start the print, the waits of the report
    // itself, then the message. A message that comes too early or a second one would break the
    // sequence.
    ReportRun r(keysToPrint(c.key) + c.keysBeforeTheMessage + message(c.reason));
    schoolDay(r);
    const auto folder = r.h.dir / "afdrukken";
    r.printTo(c.printer(folder));
    ASSERT_TRUE(r.run(c.key)) << "the report waited for more keys";
    EXPECT_TRUE(r.h.backend->scriptDone());
    EXPECT_EQ(r.traced("printFailed"), 1) << "told once";
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{}) << "nothing of the job is left";
    EXPECT_EQ(r.h.row(2).substr(24, 31), "L E E R K R A C H T E N D E E L");
    // Index 8 with length 64 covers columns 9 to 72, which takes in the whole message box: the
    // message must be wiped, not just answered.
    for (int row = 5; row <= 21; ++row) EXPECT_EQ(r.h.row(row).substr(8, 64), sp(64)) << "row " << row;
  }
}

// A printer whose queue is paused: the job goes into the file all the same.
class PausedQueue : public device::PrintDestination {
 public:
  explicit PausedQueue(std::unique_ptr<device::PrintDestination> inner) : inner_(std::move(inner)) {}
  std::string describe() const override { return "cups:klas3"; }
  bool open(const device::PrintJobInfo& job, std::string& error) override { return inner_->open(job, error); }
  bool write(std::string_view bytes, std::string& error) override { return inner_->write(bytes, error); }
  bool finish(device::PrintOutcome& outcome, std::string& error) override {
    // Set before the inner finish, which gets the same outcome object; the test relies on the flag
    // still being set when that returns.
    outcome.queuePaused = true;
    return inner_->finish(outcome, error);
  }
  void abort() override { inner_->abort(); }

 private:
  std::unique_ptr<device::PrintDestination> inner_;
};

TEST(PrintedToAPausedQueue, TheTeacherIsToldTheJobWaits) {
  // The first key answers the wait of the report itself; the notice about the queue comes after it
  // and needs a key of its own.
  ReportRun r(keysToPrint('G') + "key x\nexpect 10 20 \"De printer staat stil (gepauzeerd).\"\n"
              "expect 12 20 \"De afdruk wacht in de wachtrij en komt\"\n"
              "expect 13 20 \"zodra de printer weer verder gaat.\"\nkey x\n");
  schoolDay(r);
  // The inner destination writes to the file that r.printed() reads, so the test can see that the
  // text went through in spite of the pause.
  r.printTo(std::make_unique<PausedQueue>(device::makePrintDestination(
      {device::PrintDestinationSpec::Kind::File, r.printerFile().string()}, "/", "/")));
  ASSERT_TRUE(r.run('G'));
  EXPECT_TRUE(r.h.backend->scriptDone());
  EXPECT_NE(r.printed().find("Spelresultaten van groep: Groep 7"), std::string::npos);
  EXPECT_EQ(r.traced("printFailed"), 0);
}

TEST(PrintFailures, NoCupsServerIsAPrinterFailureToo) {
  const char* before = std::getenv("CUPS_SERVER");
  // Copied at once, since setenv may invalidate the text that getenv points to. Afterwards the
  // pointer serves only to tell an unset variable from an empty one.
  const std::string saved = before ? before : "";
  ::setenv("CUPS_SERVER", "/nonexistent/tovertal-cups.sock", 1);
  // CUPS remembers its server within the process. Passing null drops that choice, so the changed
  // variable is looked at again; the same call is needed after the old value is put back.
  cupsSetServer(nullptr);
  {
    // The inner block ends the run, with its printer, before the environment is restored.
    ReportRun r(keysToPrint('A') + message("De printservice (CUPS) draait niet."));
    schoolDay(r);
    r.printTo("cups");
    ASSERT_TRUE(r.run('A'));
    EXPECT_EQ(r.traced("printFailed"), 1);
    EXPECT_NE(r.h.traceText().find("no CUPS server"), std::string::npos);
  }
  if (before)
    ::setenv("CUPS_SERVER", saved.c_str(), 1);
  else
    ::unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
}

// The pages of a PDF as pdftotext reads them, one text a page.
std::vector<std::string> pdfPageTexts(const std::filesystem::path& pdf) {
  const auto text = runCommand({"pdftotext", "-layout", pdf.string(), "-"});
  EXPECT_EQ(text.status, 0) << text.output;
  std::vector<std::string> pages;
  std::size_t from = 0;
  // pdftotext ends each page with a form feed, so the text is cut there and whatever follows the
  // last one is dropped: "a\fb\f" gives the two pages "a" and "b".
  for (std::size_t ff; (ff = text.output.find('\f', from)) != std::string::npos; from = ff + 1)
    pages.push_back(text.output.substr(from, ff - from));
  return pages;
}

// Notes share the A4 sheets unless one a sheet is asked for; either way whole notes only.
TEST(PrintedPdf, TheTurnNotesOnSheetsAndTheTeacherToldWhereTheFileIs) {
  if (!haveProgram("pdftotext")) GTEST_SKIP() << "poppler-utils is missing";
  // The script must be complete before ReportRun makes its directory, so the full path is not
  // known yet. Only the first twelve characters, which the test directories have in common, are
  // compared.
  const std::string folderStart = freshDirectory("run").string().substr(0, 12);
  for (int perSheet : {0, 1}) {
    SCOPED_TRACE(perSheet);
    ReportRun r(keysToPrint('A') +
                "expect 8 12 \"De afdruk is klaar. Het PDF-bestand heet\"\n"
                "expect 10 12 \"2025-09-01_0900_beurtbriefjes.pdf\"\n"
                "expect 12 12 \"en staat in de map\"\n"
                "expect 14 12 \"" + folderStart + "\"\n"
                "key x\n");
    schoolDay(r);
    r.printTo("pdf:afdrukken");
    r.h.dev->printer().setSlipsPerSheet(perSheet);
    ASSERT_TRUE(r.run('A'));
    EXPECT_TRUE(r.h.backend->scriptDone());
    const auto pdf = r.h.dir / "afdrukken" / "2025-09-01_0900_beurtbriefjes.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(filesIn(r.h.dir / "afdrukken").size(), 1u);

    const auto pages = pdfPageTexts(pdf);
    // Two notes take two sheets at one a sheet and fit on one when they share.
    ASSERT_EQ(pages.size(), perSheet == 1 ? 2u : 1u);
    const std::string& t = pages.front();
    for (const char* line : {"REKENPROGRAMMA - TOVERTAL", "De Regenboog", "Datum: 01-09-25",
                             "Hallo, Bram v.d. Berg", "Dit zijn de spelletjes, die je hebt gespeeld.",
                             "Tot de volgende keer", "Groetjes", "Bolle de Aap"})
      EXPECT_NE(t.find(line), std::string::npos) << line;
    // Bram played first, so his note comes first.
    const std::string& anna = pages.back();
    EXPECT_NE(anna.find("Hallo, Anna Bakker"), std::string::npos);
    // On a shared sheet front and back are the same page, so the order has to be read from the
    // positions; on separate sheets it follows from which page is first.
    if (perSheet == 0) EXPECT_LT(t.find("Hallo, Bram v.d. Berg"), t.find("Hallo, Anna Bakker"));
  }
}

// A day of twelve children whose notes hold 3 to 25 games.
TEST(PrintedPdf, TwelveNotesOnFarFewerSheetsEachWhole) {
  if (!haveProgram("pdftotext")) GTEST_SKIP() << "poppler-utils is missing";
  const int lengths[] = {3, 25, 4, 7, 12, 3, 18, 5, 9, 3, 21, 6};
  std::vector<std::string> pupils, results, names;
  for (int k = 0; k < 12; ++k) {
    // Yields KindA to KindL, names of equal length that differ in one letter, so no greeting is
    // part of another.
    names.push_back("Kind" + std::string(1, static_cast<char>('A' + k)));
    pupils.push_back(pupilBytes(k + 1, 1, names.back(), "", "Jansen", "", 25));
    // Games run from 1 to 24 and then start again: the note with 25 lines ends with game 1 for the
    // second time.
    for (int g = 0; g < lengths[k]; ++g) results.push_back(resultBytes(k + 1, 1 + g % 24, kToday, g, 3));
  }
  for (int perSheet : {1, 0}) {
    SCOPED_TRACE(perSheet);
    ReportRun r(keysToPrint('A') + "key x\n");
    r.groups({groupBytes(1, "Groep 7", kAllGames, kEnd, 25)});
    r.pupils(pupils);
    r.results(results);
    r.printTo("pdf:afdrukken");
    r.h.dev->printer().setSlipsPerSheet(perSheet);
    ASSERT_TRUE(r.run('A'));
    const auto pages = pdfPageTexts(r.h.dir / "afdrukken" / "2025-09-01_0900_beurtbriefjes.pdf");
    if (perSheet == 1)
      EXPECT_EQ(pages.size(), 12u);
    else
      EXPECT_LE(pages.size(), 7u);
    std::size_t notes = 0;
    for (const std::string& page : pages) {
      // Every note that begins on a page ends on it.
      std::size_t hello = 0, bolle = 0;
      // Stepping one past each hit is what ends the loop; a search from the same place would find
      // the same greeting for ever.
      for (std::size_t at = 0; (at = page.find("Hallo, ", at)) != std::string::npos; ++at) ++hello;
      for (std::size_t at = 0; (at = page.find("Bolle de Aap", at)) != std::string::npos; ++at) ++bolle;
      // Equal counts alone do not prove whole notes: a page with the tail of one note and the head
      // of the next has one greeting and one signature as well. The search by name below catches
      // that.
      EXPECT_EQ(hello, bolle) << page;
      notes += hello;
    }
    // Summed over the pages, so a note that was lost or printed twice shows even when every page
    // is balanced.
    EXPECT_EQ(notes, 12u);
    for (const std::string& name : names) {
      const std::string hello = "Hallo, " + name + " Jansen";
      const auto page = std::find_if(pages.begin(), pages.end(),
                                     [&](const std::string& p) { return p.find(hello) != std::string::npos; });
      ASSERT_NE(page, pages.end()) << name;
      // The search starts at the child's own greeting, so a signature higher on the page, from an
      // earlier note, does not count. A note cut off at the foot of the sheet finds none and
      // fails.
      EXPECT_NE(page->find("Bolle de Aap", page->find(hello)), std::string::npos) << name;
    }
  }
}

}  // namespace
}  // namespace tov
