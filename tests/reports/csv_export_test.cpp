/*
 * Turns small handmade data files into CSV and checks the bytes, the status and what is left on
 * disk. The first tests look at the rows in a string stream and at the field and date helpers
 * alone; the later ones go through exportResultsCsv, which reads a data directory and writes a
 * named target. Its result is 0 for success, 1 when the data cannot be read and 2 when the target
 * cannot be written. schoolFiles supplies the data and has to run before an export that expects
 * rows.
 */
#include "reports/csv_export.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <sstream>

#include "app/options.h"
#include "data/data_bytes.h"
#include "support/harness.h"

namespace tov {
namespace {

using namespace testing;

// Dates are packed as 500 * (year - 1990) + 31 * month + day, so 31 March 1991 is 500 + 93 + 31 =
// 624. Each file closes with a kEnd record.
void schoolFiles(const std::filesystem::path& dir) {
  putFile(dir / "tovgroep.dat", groupBytes(1, "Groep 7", kAllGames, kEnd, 25) +
                                    groupBytes(2, "Kl \"B\", 8", kAllGames, kEnd, 25) +
                                    groupBytes(kEnd, "EINDEIND", kAllGames, kEnd, 25));
  // The byte 0x89 is the e with diaeresis in code page 437; the export must turn it into the two
  // UTF-8 bytes C3 AB. The name "=Hyper" would start a formula in a spreadsheet.
  putFile(dir / "tovll.dat", pupilBytes(1, 1, "Zo\x89", "v.d.", "Berg", "", 25) +
                                 pupilBytes(2, 2, "=Hyper", "", "Link", "", 25) +
                                 pupilBytes(kEnd, 0, "", "", "LAATSTE", "", 0));
  putFile(dir / "tovres.dat", resultBytes(1, 1, 500 + 31 * 3 + 31, 7, 2) +   // 31 March 1991
                                  resultBytes(2, 25, 500 * 35 + 31 * 9 + 1, 123, 8) +
                                  resultBytes(9, 12, 32, 40, 5) +           // a pupil who left
                                  resultBytes(1, 26, 31 * 2 + 31, 3, 1) +   // no game, 31 February
                                  resultBytes(kEnd, 0, 0, 0, 0) +
                                  resultBytes(1, 2, 40, 1, 1));             // behind the end record
}

TEST(CsvExport, EveryResultARowInUtf8WithItsGroupPupilGameAndDate) {
  const auto dir = freshDirectory("csv");
  schoolFiles(dir);
  std::ostringstream out;
  std::size_t rows = 0;
  ASSERT_TRUE(writeResultsCsv(dir, out, rows).ok());
  // Six records were written, but reading stops at the kEnd record, so neither that one nor the
  // valid-looking one behind it counts. The row of pupil 9 keeps its number with empty group and
  // name, and the row with game 26 and 31 February keeps its score with empty game and date: bad
  // details never drop a row.
  EXPECT_EQ(rows, 4u);
  // The byte order mark first: a spreadsheet program then reads the accents as UTF-8.
  EXPECT_EQ(out.str(),
            "\xEF\xBB\xBF"
            "groep,leerling,leerlingnummer,spel,spelnaam,datum,score,nivo\r\n"
            "Groep 7,Zo\xC3\xAB v.d. Berg,1,a,blokken bouwen,1991-03-31,7,2\r\n"
            "\"Kl \"\"B\"\", 8\",'=Hyper Link,2,z,super snel keren,2025-09-01,123,8\r\n"
            ",,9,l,super snel op en af,1990-01-01,40,5\r\n"
            "Groep 7,Zo\xC3\xAB v.d. Berg,1,,,,3,1\r\n");
}

TEST(CsvExport, FieldsAndDates) {
  EXPECT_EQ(csvField("Groep 7", true), "Groep 7");
  EXPECT_EQ(csvField("a,b", true), "\"a,b\"");
  EXPECT_EQ(csvField("zeg \"hoi\"", true), "\"zeg \"\"hoi\"\"\"");
  EXPECT_EQ(csvField("twee\nregels", true), "\"twee\nregels\"");
  for (const char* formula : {"=1+1", "+31", "-2", "@SUM(A1)"})
    EXPECT_EQ(csvField(formula, true), std::string("'") + formula) << formula;
  // The second argument marks a text field. Only text gets the apostrophe that keeps a spreadsheet
  // from calculating it; a negative number has to pass unchanged.
  EXPECT_EQ(csvField("-2", false), "-2") << "numbers stay numbers";
  EXPECT_EQ(isoDate(32), "1990-01-01");
  // 30000 + 372 + 31 = 30403, which still fits the signed 16 bits of a stored date.
  EXPECT_EQ(isoDate(500 * 60 + 31 * 12 + 31), "2050-12-31");
  EXPECT_EQ(isoDate(500 * 10 + 31 * 2 + 29), "2000-02-29");
  EXPECT_EQ(isoDate(500 * 11 + 31 * 2 + 29), "") << "2001 had no 29 February";
  EXPECT_EQ(isoDate(0), "");
  EXPECT_EQ(isoDate(-5), "");
}

TEST(CsvExport, TheFileAppearsWholeOrNotAtAllAndTheDataFilesStayAsTheyAre) {
  const auto dir = freshDirectory("csv");
  std::ostringstream messages;
  // An empty directory: a header row only, and no data file is made.
  EXPECT_EQ(exportResultsCsv(dir, (dir / "leeg.csv").string(), messages), 0);
  // The escape \xBF ends before "groep" only because g is no hexadecimal digit. A header starting
  // with a to f would be swallowed by the escape and needs a split literal.
  EXPECT_EQ(fileBytes(dir / "leeg.csv"), "\xEF\xBB\xBFgroep,leerling,leerlingnummer,spel,spelnaam,datum,score,nivo\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "tovres.dat"));

  schoolFiles(dir);
  const std::string before = fileBytes(dir / "tovres.dat");
  EXPECT_EQ(exportResultsCsv(dir, (dir / "scores.csv").string(), messages), 0);
  EXPECT_NE(fileBytes(dir / "scores.csv").find("1991-03-31"), std::string::npos);
  EXPECT_EQ(fileBytes(dir / "tovres.dat"), before);

  // A missing folder for the target gives 2, a missing data directory gives 1; in the second case
  // the target could have been made, so its absence is checked too.
  EXPECT_EQ(exportResultsCsv(dir, (dir / "geen-map" / "scores.csv").string(), messages), 2);
  EXPECT_EQ(exportResultsCsv(dir / "nergens", (dir / "x.csv").string(), messages), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "x.csv"));
  // A data file that cannot be read: no file, and no half-written one beside it.
  std::filesystem::remove(dir / "tovll.dat");
  // A directory under the data file's name makes reading fail even for root, whom file permissions
  // would not stop. It therefore still shows up as tovll.dat in the listing below.
  std::filesystem::create_directory(dir / "tovll.dat");
  EXPECT_EQ(exportResultsCsv(dir, (dir / "kapot.csv").string(), messages), 1);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // directory_iterator promises no order, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"leeg.csv", "scores.csv", "tovgroep.dat", "tovll.dat", "tovres.dat"}));
}

TEST(CsvExport, OnlyARegularFileOrANewNameIsWrittenAndAnythingElseStaysAsItIs) {
  const auto dir = freshDirectory("csv-targets");
  schoolFiles(dir);
  putFile(dir / "letter.txt", "Beste ouders,");
  std::filesystem::create_symlink(dir / "letter.txt", dir / "link.csv");
  // Opening a FIFO for writing normally blocks until a reader comes, and there is none here: an
  // export that simply opened its target would hang the test.
  ASSERT_EQ(::mkfifo((dir / "fifo.csv").c_str(), 0600), 0);
  struct Case {
    std::filesystem::path target;
    std::string message;
  };
  std::vector<Case> cases = {
      {dir / "link.csv", "a symbolic link, not a regular file"},
      {dir / "fifo.csv", "a FIFO, not a regular file"},
      {dir, "a folder, not a regular file"},
      {"/proc/x.csv", ""},  // the system's reason
  };
  // The null device's numbers, as root could destroy /dev/null itself.
  if (::mknod((dir / "null.csv").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    cases.push_back({dir / "null.csv", "a device, not a regular file"});
  for (const Case& c : cases) {
    // lstat looks at the link itself, not at the letter behind it. /proc/x.csv does not exist, so
    // lstat fails and both zeroed structures stay equal.
    struct stat before {};
    ::lstat(c.target.c_str(), &before);
    std::ostringstream messages;
    EXPECT_EQ(exportResultsCsv(dir, c.target.string(), messages), 2) << c.target;
    const std::string said = messages.str();
    // rfind with position 0 is a test for the start of the text. Where the case leaves the message
    // empty, the length check below still demands some reason between the colon and the line end.
    EXPECT_EQ(said.rfind("tovertal: cannot write " + c.target.string() + ": " + c.message, 0), 0u) << said;
    EXPECT_GT(said.size(), ("tovertal: cannot write " + c.target.string() + ": \n").size()) << "a reason: " << said;
    struct stat after {};
    ::lstat(c.target.c_str(), &after);
    EXPECT_EQ(after.st_mode, before.st_mode) << c.target;
    EXPECT_EQ(after.st_rdev, before.st_rdev) << c.target;
  }
  EXPECT_EQ(fileBytes(dir / "letter.txt"), "Beste ouders,");

  // A link planted at the name a temporary file once had is not written through.
  std::filesystem::create_symlink(dir / "letter.txt",
                                  dir / (".scores.csv." + std::to_string(::getpid()) + ".part"));
  std::ostringstream messages;
  ASSERT_EQ(exportResultsCsv(dir, (dir / "scores.csv").string(), messages), 0) << messages.str();
  EXPECT_EQ(fileBytes(dir / "letter.txt"), "Beste ouders,");
  EXPECT_NE(fileBytes(dir / "scores.csv").find("Groep 7"), std::string::npos);
}

TEST(CsvExport, TheOptionNeedsAFile) {
  Options o;
  std::string error;
  // A lone "-" is taken as the value of the option, although it begins like an option; a missing
  // or empty value is refused.
  ASSERT_TRUE(parseOptions({"--data", "/tmp/x", "--export-csv", "-"}, o, error));
  EXPECT_EQ(o.exportCsv, "-");
  Options p;
  EXPECT_FALSE(parseOptions({"--export-csv"}, p, error));
  EXPECT_FALSE(parseOptions({"--export-csv", ""}, p, error));
}

}  // namespace
}  // namespace tov
