/*
 * Checks that a school's group, pupil and result files become a workbook with the right sheets,
 * cells and dates, and that failures give the right exit code and message. schoolFiles writes one
 * small data set into a fresh directory, and the tests export from it either directly or through a
 * loadable module. The resulting file is read back by a Python dump script or by a spreadsheet
 * converter, so the checks rest on what a reader sees. Tests that need one of those programs skip
 * themselves when it is missing.
 */
#include "reports/xlsx_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <sstream>

#include "data/data_bytes.h"
#include "reports/xlsx_module.h"
#include "support/harness.h"
#include "support/process.h"
#include "support/run_command.h"

namespace tov {
namespace {

using namespace testing;

// Two groups (the second with a name no sheet may have), a pupil whose name a spreadsheet would
// take for a formula, a result of a pupil who left and one that is no date.
void schoolFiles(const std::filesystem::path& dir) {
  // Group 3 gets no pupils, so its sheet must hold just the header row. The kEnd record closes the
  // list and must not turn up as a sheet.
  putFile(dir / "tovgroep.dat", groupBytes(1, "Groep 7", kAllGames, kEnd, 25) +
                                    groupBytes(2, "7/8 [B]", kAllGames, kEnd, 25) +
                                    groupBytes(3, "Leeg", kAllGames, kEnd, 25) +
                                    groupBytes(kEnd, "EINDEIND", kAllGames, kEnd, 25));
  // The byte 0x89 is ë in the DOS code page; the workbook must hold it as UTF-8, C3 AB.
  putFile(dir / "tovll.dat", pupilBytes(1, 1, "Zo\x89", "v.d.", "Berg", "", 25) +
                                 pupilBytes(2, 2, "=Hyper", "", "Link", "", 25) +
                                 pupilBytes(kEnd, 0, "", "", "LAATSTE", "", 0));
  // The third argument packs a date as 500 * (year - 1990) + 31 * month + day. So 500 + 93 + 31 =
  // 624 is 31 March 1991, 17500 + 279 + 1 = 17780 is 1 September 2025, and 32 is 1 January 1990.
  // The value 93 unpacks to 31 February, for which the tests expect an empty date cell.
  putFile(dir / "tovres.dat", resultBytes(1, 1, 500 + 31 * 3 + 31, 7, 2) +   // 31 March 1991
                                  resultBytes(2, 25, 500 * 35 + 31 * 9 + 1, 123, 8) +
                                  resultBytes(9, 12, 32, 40, 5) +           // a pupil who left
                                  resultBytes(1, 26, 31 * 2 + 31, 3, 1) +   // no game, 31 February
                                  resultBytes(kEnd, 0, 0, 0, 0));
}

std::filesystem::path exported(const std::string& name) {
  const auto dir = freshDirectory(name);
  schoolFiles(dir);
  const auto file = dir / "scores.xlsx";
  std::ostringstream messages;
  // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
  // value.
  EXPECT_EQ(exportResultsXlsx(dir, file.string(), messages), 0) << messages.str();
  return file;
}

TEST(XlsxExport, ASheetOfAllResultsAndOneAGroupWithRealDatesNumbersAndExactNames) {
  if (!haveProgram("python3")) GTEST_SKIP() << "python3 is missing";
  const auto file = exported("xlsx");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // Only the owner may read or write the workbook, which holds pupils' names.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const CommandResult dump =
      runCommand({"python3", std::string(TOVERTAL_SOURCE_DIR) + "/tests/reports/xlsx_dump.py", file.string()});
  ASSERT_EQ(dump.status, 0) << dump.output;
  const std::string header = "A1=groep B1=leerling C1=leerlingnummer D1=spel E1=spelnaam F1=datum G1=score H1=nivo\n";
  const std::string zoe = "Zo\xC3\xAB v.d. Berg";
  // In the dump # marks a number and d a date serial: d33328 is 31 March 1991. The ranges count
  // the header, so four results give A1:H5. The result of pupil 9 has no group or name and appears
  // on the first sheet alone. Slash and brackets become underscores in the sheet name, while the
  // cells keep "7/8 [B]".
  EXPECT_EQ(dump.output,
            "sheet Alle resultaten frozen A1:H5\n" + header +
                "A2=Groep 7 B2=" + zoe + " C2=#1 D2=a E2=blokken bouwen F2=d33328 G2=#7 H2=#2\n"
                "A3=7/8 [B] B3==Hyper Link C3=#2 D3=z E3=super snel keren F3=d45901 G3=#123 H3=#8\n"
                "C4=#9 D4=l E4=super snel op en af F4=d32874 G4=#40 H4=#5\n"
                "A5=Groep 7 B5=" + zoe + " C5=#1 G5=#3 H5=#1\n"
                "sheet Groep 7 frozen A1:H3\n" + header +
                "A2=Groep 7 B2=" + zoe + " C2=#1 D2=a E2=blokken bouwen F2=d33328 G2=#7 H2=#2\n"
                "A3=Groep 7 B3=" + zoe + " C3=#1 G3=#3 H3=#1\n"
                "sheet 7_8 _B_ frozen A1:H2\n" + header +
                "A2=7/8 [B] B2==Hyper Link C2=#2 D2=z E2=super snel keren F2=d45901 G2=#123 H2=#8\n"
                "sheet Leeg frozen A1:H1\n" + header);
}

TEST(XlsxExport, ASpreadsheetProgramReadsTheDatesAsDates) {
  if (!haveProgram("ssconvert")) GTEST_SKIP() << "gnumeric's ssconvert is missing";
  const auto file = exported("xlsx-gnumeric");
  const auto csv = file.parent_path() / "read.csv";
  const CommandResult run = runCommand({"ssconvert", "--export-type=Gnumeric_stf:stf_csv", file.string(), csv.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string text = fileBytes(csv);
  // The dates come out as dates (in the program's own way of writing them), the numbers as
  // numbers; a serial number or a text in a date's place would not.
  EXPECT_TRUE(std::regex_search(text, std::regex("\"Zo\xC3\xAB v.d. Berg\",1,a,\"blokken bouwen\",1991[-/]03[-/]31,7,2\r?\n")))
      << text;
  // The name must come back as literal text; read as a formula it would not.
  EXPECT_TRUE(std::regex_search(text, std::regex("\"=Hyper Link\",2,z,\"super snel keren\",2025[-/]09[-/]01,123,8"))) << text;
}

TEST(XlsxExport, AnUnwritableFileIsExitTwoAndLeavesNothing) {
  const auto dir = freshDirectory("xlsx-fail");
  schoolFiles(dir);
  std::ostringstream messages;
  EXPECT_EQ(exportResultsXlsx(dir, (dir / "no" / "such" / "scores.xlsx").string(), messages), 2);
  // Checked before the second export, which writes to the same stream and could otherwise supply
  // the text.
  EXPECT_NE(messages.str().find("cannot write"), std::string::npos);
  // A missing data directory gives 1, unlike the 2 for a target that can't be written.
  EXPECT_EQ(exportResultsXlsx(dir / "missing", (dir / "scores.xlsx").string(), messages), 1);
  // Looking at the whole directory also catches a partial file left under another name.
  for (const auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(e.path().extension(), ".dat") << e.path();
}

std::string dumped(const std::filesystem::path& file) {
  return runCommand({"python3", std::string(TOVERTAL_SOURCE_DIR) + "/tests/reports/xlsx_dump.py", file.string()})
      .output;
}

// The program writes its workbooks through the module: the same workbook, the same errors.
TEST(XlsxExport, TheModuleWritesWhatTheExportWrites) {
  const auto dir = freshDirectory("xlsx-module");
  schoolFiles(dir);
  // The first candidate does not exist, so the export has to go on to the second.
  const std::vector<std::filesystem::path> module{"/nonexistent/tovertal-xlsx.so", TOVERTAL_TEST_XLSX_MODULE};
  const auto file = dir / "module.xlsx";
  std::ostringstream messages;
  ASSERT_EQ(exportWorkbook(module, dir, file.string(), messages), 0) << messages.str();
  // These four bytes open a ZIP archive, the container of an xlsx file.
  EXPECT_EQ(fileBytes(file).substr(0, 4), "PK\x03\x04");
  if (haveProgram("python3")) {
    EXPECT_EQ(dumped(file), dumped(exported("xlsx-linked")));
  }

  // One missing data directory and one unwritable target: both routes must agree on exit code and
  // on every character of the message.
  for (const auto& [data, target] : {std::pair{dir / "missing", dir / "a.xlsx"}, {dir, dir / "no" / "a.xlsx"}}) {
    std::ostringstream through, direct;
    EXPECT_EQ(exportWorkbook(module, data, target.string(), through),
              exportResultsXlsx(data, target.string(), direct));
    EXPECT_EQ(through.str(), direct.str());
  }

  // The program, started as a user starts it, finds the module beside itself.
  ProgramStart start;
  const auto started = dir / "started.xlsx";
  start.args = {"--data", dir.string(), "--export-xlsx", started.string()};
  // With the variable removed, a directory set in the test's environment can't be what leads the
  // program to the module.
  start.prepare = [] { return ::unsetenv("TOVERTAL_MODULE_DIR") == 0; };
  const ProgramRun run = runProgram(start, freshDirectory("xlsx-module-run"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(fileBytes(started).substr(0, 4), "PK\x03\x04");
}

TEST(XlsxExport, WithoutItsModuleTheExportSaysWhyAndWritesNothing) {
  const auto dir = freshDirectory("xlsx-no-module");
  schoolFiles(dir);
  const auto broken = dir / "tovertal-xlsx.so";
  // The file exists but is no shared library, so this case reaches the loading error instead of
  // "not installed".
  putFile(broken, "no module");
  const struct {
    std::vector<std::filesystem::path> candidates;
    std::string message;
  } cases[] = {
      {{dir / "none" / "tovertal-xlsx.so"}, "the module tovertal-xlsx.so is not installed\n"},
      {{broken}, "cannot load " + broken.string() + ": "},
  };
  for (const auto& c : cases) {
    std::ostringstream messages;
    EXPECT_EQ(exportWorkbook(c.candidates, dir, (dir / "scores.xlsx").string(), messages), 2);
    // rfind with position 0 matches at the very start or not at all. Only the beginning is
    // compared, since the loader's own reason follows the colon in the second case.
    EXPECT_EQ(messages.str().rfind("tovertal: cannot write the workbook: " + c.message, 0), 0u) << messages.str();
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "scores.xlsx"));
}

}  // namespace
}  // namespace tov
