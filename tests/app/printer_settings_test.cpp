/*
 * Checks how the printer, the school name and the notes per sheet are taken from tovertal.conf and
 * from the command line, and which of the two wins. Settings come from loadSettings or are filled
 * in by hand, then go with the option's text to choosePrintDestination, whose describe() tells
 * what was chosen. Faults in the file are told by loadSettings, but a wrong printer name is told
 * only when the destination is chosen.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/options.h"
#include "app/settings.h"
#include "support/harness.h"

namespace tov {
namespace {

TEST(PrinterSettings, PrinterAndSchoolFromTheSettingsFile) {
  const auto dir = testing::freshDirectory("conf");
  // With no file in the directory and nullptr for the environment's password, both texts stay
  // empty and nothing fails.
  Settings none = loadSettings(dir, nullptr);
  EXPECT_EQ(none.printer, "");
  EXPECT_EQ(none.schoolName, "");
  // The file is UTF-8; the school's name is kept in code page 437, at most 25 characters.
  std::ofstream(dir / "tovertal.conf")
      << "password=meester\r\nprinter= cups:Klas_3 \r\nschool=  Basisschool De Zo\xC3\xABnbloem Oost\n";
  const Settings s = loadSettings(dir, nullptr);
  EXPECT_EQ(s.printer, "cups:Klas_3");
  // The two leading blanks are dropped before counting. "Basisschool De Zo" is 17 characters, the
  // two UTF-8 bytes of the ë become the single \x89 as number 18, "nbloem" ends at 24, and the
  // blank before "Oost" is the 25th and stays.
  EXPECT_EQ(s.schoolName, "Basisschool De Zo\x89nbloem ");
  EXPECT_EQ(s.password.view(), "meester");
}

TEST(PrinterSettings, TheOptionGoesBeforeTheSettingAndHeadlessRunsStayOffCups) {
  const auto dir = testing::freshDirectory("choose");
  Settings s;
  // A relative path in the option is taken from the current directory, one in the setting from the
  // data directory; hence two different bases in the expected texts.
  const std::string here = std::filesystem::current_path().string();
  struct Case {
    std::string option, setting;
    bool headless;
    std::string destination;
  };
  // Only a CUPS printer that comes from the setting is replaced in a headless run; the same
  // "cups:klas3" given as an option is kept. With neither given, the PDF folder "afdrukken" is
  // used.
  const Case cases[] = {
      {"", "", false, "pdf:" + (dir / "afdrukken").string()},
      {"", "cups", false, "cups"},
      {"", "file:uit.txt", false, "file:" + (dir / "uit.txt").string()},
      {"", "pdf:brieven", true, "pdf:" + (dir / "brieven").string()},
      {"", "cups:klas3", true, "pdf:" + (dir / "afdrukken").string()},
      {"cups:klas3", "", true, "cups:klas3"},
      {"file:p.txt", "cups", false, "file:" + here + "/p.txt"},
      {"none", "cups", false, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option + " | " + c.setting);
    s.printer = c.setting;
    std::ostringstream messages;
    EXPECT_EQ(choosePrintDestination(c.option, s, dir, c.headless, messages)->describe(), c.destination);
    EXPECT_EQ(messages.str(), "");
  }
  // A setting that names no printer is told, and the PDF folder is used.
  s.printer = "lpt1";
  std::ostringstream messages;
  EXPECT_EQ(choosePrintDestination("", s, dir, false, messages)->describe(),
            "pdf:" + (dir / "afdrukken").string());
  EXPECT_NE(messages.str().find("tovertal.conf: unknown printer 'lpt1'"), std::string::npos);
}

TEST(PrinterSettings, AWrongPrinterOrALongSchoolNameIsToldWithItsLine) {
  const auto dir = testing::freshDirectory("conf-lines");
  std::ofstream(dir / "tovertal.conf") << "# klas 3\nprinter=lpt1\nschool=Openbare Basisschool De Regenboog\n";
  std::ostringstream warnings, messages;
  const Settings s = loadSettings(dir, nullptr, warnings);
  const std::string at = "tovertal: " + (dir / "tovertal.conf").string() + " line ";
  EXPECT_EQ(warnings.str(), at + "3: school=: longer than 25 characters; the reports show 'Openbare Basisschool De R'\n");
  EXPECT_EQ(choosePrintDestination("", s, dir, false, messages)->describe(), "pdf:" + (dir / "afdrukken").string());
  // The line number 2 has to travel inside the Settings, because the file is no longer being read
  // when this message is made.
  EXPECT_EQ(messages.str(), at + "2: unknown printer 'lpt1' (pdf:DIR, cups, cups:QUEUE, file:PATH or none); printing "
                                 "goes to the PDF folder\n");
}

TEST(PrinterSettings, PrinterOption) {
  Options o;
  std::string error;
  ASSERT_TRUE(parseOptions({"--printer", "file:/tmp/p.txt", "--headless"}, o, error)) << error;
  EXPECT_EQ(o.printer, "file:/tmp/p.txt");
  EXPECT_TRUE(o.headless);
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--printer"},
                                              {"--printer", "lpt1"}, {"--printer", "cups:a/b"}}) {
    Options q;
    EXPECT_FALSE(parseOptions(bad, q, error));
    EXPECT_NE(error.find("--printer"), std::string::npos) << error;
  }
}

TEST(PrinterSettings, NotesPerSheetFromTheSettingOrTheOption) {
  const auto dir = testing::freshDirectory("notes");
  struct Case {
    std::string line;
    int perSheet;
    bool warned;
  };
  // Zero is the value for automatic, but writing 0 in the file is a fault: it gives the same 0
  // with a warning.
  const Case cases[] = {
      {"", 0, false},
      {"notes-per-sheet=auto\n", 0, false},
      {"notes-per-sheet=1\r\n", 1, false},
      {"notes-per-sheet= 3 \n", 3, false},
      {"notes-per-sheet=0\n", 0, true},
      {"notes-per-sheet=twee\n", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::ofstream(dir / "tovertal.conf") << c.line;
    std::ostringstream warnings;
    EXPECT_EQ(loadSettings(dir, nullptr, warnings).notesPerSheet, c.perSheet);
    EXPECT_EQ(warnings.str().find("notes-per-sheet") != std::string::npos, c.warned) << warnings.str();
  }
  Options o;
  std::string error;
  ASSERT_TRUE(parseOptions({"--notes-per-sheet", "1"}, o, error)) << error;
  EXPECT_EQ(o.notesPerSheet, 1);
  ASSERT_TRUE(parseOptions({"--notes-per-sheet", "auto"}, o, error)) << error;
  // The second parse uses the same Options, so "auto" must set the 1 from before back to 0.
  EXPECT_EQ(o.notesPerSheet, 0);
  Options q;
  EXPECT_FALSE(parseOptions({"--notes-per-sheet", "-2"}, q, error));
  EXPECT_NE(error.find("--notes-per-sheet"), std::string::npos) << error;
}

}  // namespace
}  // namespace tov
