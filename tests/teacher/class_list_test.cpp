/*
 * Tests the way of a class list from CSV text to the pupil and group files and back. Most tests
 * start from the small school that schoolFiles writes, let parseClassList and planImport work out
 * what an import would do, and compare the plan, the report or the bytes on disk with what is
 * expected. Applying is tested on its own, then with the process dying or the disk refusing at
 * each write in turn, where runCheck both repairs the folder and judges it. The export is tested
 * by a round trip through an empty folder, and the options by starting the built program.
 */
#include "teacher/class_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <sstream>

#include "data/check.h"
#include "data/combined_change.h"
#include "data/data_bytes.h"
#include "support/harness.h"
#include "support/process.h"
#include "support/run_command.h"
#include "support/stopped_write.h"
#include "text/text.h"
#include "ui/textops.h"

namespace tov {
namespace {

using namespace testing;

// Groep 5a with Piet Jansen, Groep 6 with Eva v.d. Berg and two results.
void schoolFiles(const std::filesystem::path& dir) {
  // The arguments are number, name, game menu, next turn and playing time. The record numbered
  // kEnd closes the file. The two groups have different times, 20 and 25, so that a test can tell
  // which group a new pupil's time came from.
  putFile(dir / "tovgroep.dat", groupBytes(1, "Groep 5a", kAllGames, kEnd, 20) +
                                    groupBytes(2, "Groep 6", kAllGames, 2, 25) +
                                    groupBytes(kEnd, "EINDEIND", kAllGames, kEnd, 25));
  // Here the closing record repeats the last pupil's fields, with only the number and the surname
  // replaced. An import that adds pupils has to rewrite it to match the new last pupil.
  putFile(dir / "tovll.dat", pupilBytes(1, 1, "Piet", "", "Jansen", "", 20) +
                                 pupilBytes(2, 2, "Eva", "v.d.", "Berg", "abc", 25) +
                                 pupilBytes(kEnd, 2, "Eva", "v.d.", "Laatste leerling", "abc", 25));
  putFile(dir / "tovres.dat", resultBytes(1, 3, 17780, 40, 2) + resultBytes(2, 4, 17781, 12, 3) +
                                  resultBytes(kEnd, 2, 17781, 12, 3));
}

std::string utf8(const std::string& cp437) { return text::cp437ToUtf8(cp437); }

// One CSV text and the whole plan expected from it. A list that a case leaves out is expected to
// be empty, so a case also fails on an entry it did not foresee.
struct ImportCase {
  const char* what;
  std::string csv;
  std::vector<std::string> added = {};  // "line: name > group", in UTF-8
  std::vector<std::string> newGroups = {};
  std::vector<std::string> present = {};  // "line: name (group)"
  std::vector<std::string> cut = {};      // "line: full > stored"
  std::vector<std::string> refused = {};  // "line: reason"
};

TEST(ClassListImport, TableOfCases) {
  const std::string header = "groep;voornaam;tussenvoegsel;achternaam\r\n";
  const std::vector<ImportCase> cases = {
      {"UTF-8 with byte order mark, semicolons, CR LF; names made as the teacher's part makes them",
       "\xEF\xBB\xBF" + header + "Groep 5a;jan-willem;van der;DE VRIES\r\n groep 6 ; Zo\xC3\xAB ;; \"Bakker; jr\"\r\n",
       {"2: Jan-Willem van der De Vries > Groep 5a", "3: Zo\xC3\xAB Bakker; Jr > Groep 6"}},
      {"English header, commas, LF, a column of its own left alone, blank lines and rows skipped",
       "first name,Surname,class,group\nAnna,Smit,x,Groep 6\n\nBo,Bos,,Groep 6\n,,,\n , ,5b,\n",
       {"2: Anna Smit > Groep 6", "4: Bo Bos > Groep 6"}},
      {"Windows-1252: the \xC3\xA9 of a spreadsheet saved for Windows",
       "groep;voornaam;achternaam\r\nGroep 6;Ren\xE9;M\xFCller\r\n", {"2: Ren\xC3\xA9 M\xC3\xBCller > Groep 6"}},
      {"a pupil already there, by the stored name, in whatever group",
       header + "Groep 6;PIET;;jansen\r\nGroep 6;Eva;v.d.;Berg\r\nGroep 6;Eva;;Berg\r\n",
       {"4: Eva Berg > Groep 6"}, {}, {"2: Piet Jansen (Groep 5a)", "3: Eva v.d. Berg (Groep 6)"}},
      {"names longer than their fields are cut; the group's too",
       header + "Groep 5a Noord;Maximiliaan-Alexander;van den;Heuvel-Bergmanstraatje\r\n",
       {"2: Maximiliaan- van den Heuvel-Bergmanstraat > Groep 5a N"}, {"Groep 5a N"}, {},
       {"2: Groep 5a Noord > Groep 5a N",
        "2: Maximiliaan-Alexander van den Heuvel-Bergmanstraatje > Maximiliaan- van den Heuvel-Bergmanstraat"}},
      {"refused rows name their line and why; the others are planned",
       header + "Groep 6;Jan;;\r\nGroep 6;Tim;;Ba\xE2\x82\xAC" "r\r\nGroep 6;Tom;;Vos;;x\r\n;Bram;;Wit\r\n"
                "Groep 6;\"Lot\r\nte\";;Kok\r\nGroep 6;;de;Tak\r\nGroep 6;Sem;;Tak\r\n",
       {"9: Sem Tak > Groep 6"}, {}, {}, {},
       {"2: empty surname", "3: a character outside code page 437 (\xE2\x82\xAC)",
        "4: too many columns (6, the header has 4)", "5: no group", "6: a character outside code page 437",
        "8: empty first name"}},
      {"an unknown group is created, once, also from a row that names only the group",
       header + "Groep 8;Lisa;;Kok\r\ngroep 8;Mo;;Ali\r\nGroep 9;;;\r\n",
       {"2: Lisa Kok > Groep 8", "3: Mo Ali > Groep 8"}, {"Groep 8", "Groep 9"}},
      {"an administration's export: roepnaam and voorvoegsel, columns of its own around them",
       "Leerlingnummer;Roepnaam;Voorvoegsel;Achternaam;Groep\r\n1001;Daan;van;Dijk;Groep 6\r\n",
       {"2: Daan van Dijk > Groep 6"}},
      {"without a first-name column the refusal says that the column is missing",
       "groep;achternaam\r\nGroep 6;Dijk\r\n", {}, {}, {}, {},
       {"2: empty first name: the first line names no column voornaam (first name)"}},
  };
  const auto dir = freshDirectory("import-cases");
  schoolFiles(dir);
  // Read once and handed to every case: nothing is applied in this test, so each plan starts from
  // the same two groups and two pupils.
  const auto groups = readRecords<GroupRecord>(DataDirectory{dir, {}}).records;
  const auto pupils = readRecords<PupilRecord>(DataDirectory{dir, {}}).records;
  for (const ImportCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ClassList list = parseClassList(c.csv);
    // A plan made from a list that could not be read says nothing, so the test ends here; the
    // comparisons further down let the other cases go on after a failure.
    ASSERT_EQ(list.error, "");
    const ImportPlan plan = planImport(list, groups, pupils);
    ASSERT_EQ(plan.error, "");
    std::vector<std::string> added, newGroups, present, cut, refused;
    // Plans hold names in code page 437, while the table is written in UTF-8. The lists are
    // compared in order too, so entries have to come in the order of the file.
    for (const auto& a : plan.added) added.push_back(std::to_string(a.line) + ": " + utf8(a.name) + " > " + utf8(a.group));
    for (const auto& g : plan.newGroups) newGroups.push_back(utf8(g.groupName));
    for (const auto& p : plan.alreadyThere) present.push_back(std::to_string(p.line) + ": " + utf8(p.name) + " (" + utf8(p.group) + ")");
    for (const auto& x : plan.cut) cut.push_back(std::to_string(x.line) + ": " + utf8(x.full) + " > " + utf8(x.stored));
    for (const auto& r : plan.refused) refused.push_back(std::to_string(r.line) + ": " + r.reason);
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(newGroups, c.newGroups);
    EXPECT_EQ(present, c.present);
    EXPECT_EQ(cut, c.cut);
    EXPECT_EQ(refused, c.refused);
    // New pupils are numbered on from the highest, get the group's time and no menu of their own.
    for (std::size_t i = 0; i < plan.newPupils.size(); ++i) {
      const PupilRecord& p = plan.newPupils[i];
      // The school's highest pupil number is 2, so the first new pupil gets 3 and the next 4.
      EXPECT_EQ(p.pupilNumber, static_cast<int>(3 + i));
      EXPECT_EQ(p.ownGameMenu, std::string(25, ' '));
      // Groep 5a has number 1 and time 20. Groep 6 has 25, and so does a group that the import
      // itself creates.
      EXPECT_EQ(p.playingTime, p.groupNumber == 1 ? 20 : 25);
    }
    for (std::size_t i = 0; i < plan.newGroups.size(); ++i) {
      EXPECT_EQ(plan.newGroups[i].groupNumber, static_cast<int>(3 + i));
      EXPECT_EQ(plan.newGroups[i].gameMenu, kAllGames);
      EXPECT_EQ(plan.newGroups[i].nextTurn, kEnd);
      EXPECT_EQ(plan.newGroups[i].playingTime, 25);
    }
  }
}

// Tests both sides of the limit of 45. Groep 6 holds one pupil already and gets 45 more, which
// makes 46 and puts it in the list; Groep 7 is new and gets exactly 45, which must not be
// reported.
TEST(ClassListImport, AGroupGrownBeyondWhatTheMemberListsShowIsNamed) {
  std::string csv = "groep;voornaam;achternaam\r\n";
  for (int i = 0; i < 45; ++i) csv += "Groep 6;Kind;Nummer " + std::to_string(i) + "\r\n";
  for (int i = 0; i < 45; ++i) csv += "Groep 7;Kind;Nummer " + std::to_string(i) + "\r\n";
  const std::vector<GroupRecord> groups = {GroupRecord{2, "Groep 6", kAllGames, kEnd, 25}};
  const std::vector<PupilRecord> pupils = {PupilRecord{1, 2, "Eva", "", "Berg", "", 25}};
  const ImportPlan plan = planImport(parseClassList(csv), groups, pupils);
  ASSERT_EQ(plan.large.size(), 1u);
  EXPECT_EQ(plan.large[0].group, "Groep 6");
  EXPECT_EQ(plan.large[0].pupils, 46);
  std::ostringstream report;
  writeImportReport(plan, false, report);
  EXPECT_NE(report.str().find("note: Groep 6 will hold 46 pupils, more than the 45 its member lists show"),
            std::string::npos);
}

TEST(ClassListImport, AFileWithoutGroupAndSurnameColumnsIsNoClassList) {
  // An empty text, a blank line, a header without a group column, and a first line that is data
  // instead of a header. The last shows that columns are found by their names and not guessed from
  // their position.
  for (const char* csv : {"", "\r\n", "voornaam;achternaam\r\nJan;Vos\r\n", "Groep 5;Jan;Vos\r\n"})
    EXPECT_NE(parseClassList(csv).error, "") << csv;
  // A workbook handed over instead of its CSV is named as such.
  const std::string xlsx("PK\x03\x04\x14\0\0\0", 8), xls("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
  // The first signature contains NUL bytes, hence the explicit length of 8 above: built from the
  // bare literal, the string would end after five bytes.
  for (const std::string& workbook : {xlsx, xls})
    EXPECT_EQ(parseClassList(workbook).error,
              "a workbook, not a class list: save it from the spreadsheet as CSV first");
}

// Every file of the directory with its bytes and mode.
std::map<std::string, std::string> folderState(const std::filesystem::path& dir) {
  // Keyed by name, so two states compare equal whatever order the directory is read in. Times are
  // not part of it: a file rewritten with the same bytes and mode counts as unchanged.
  std::map<std::string, std::string> state;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    struct stat st {};
    ::lstat(e.path().c_str(), &st);
    state[e.path().filename().string()] = std::to_string(st.st_mode) + ":" + fileBytes(e.path());
  }
  return state;
}

int runImport(const std::filesystem::path& dir, const std::string& csv, bool apply, std::string* report = nullptr) {
  // The CSV goes beside the data directory, not into it, or it would show up in folderState as a
  // change.
  const auto file = dir.parent_path() / (dir.filename().string() + ".csv");
  putFile(file, csv);
  std::ostringstream out, messages;
  const int status = importPupils(dir, file.string(), apply, out, messages);
  if (report) *report = out.str() + messages.str();
  return status;
}

TEST(ClassListImport, ADryRunChangesNoByteAndMakesNoFile) {
  const std::string csv = "groep;voornaam;achternaam\r\nGroep 5a;Jan;Vos\r\nGroep 9;Mo;Ali\r\n";
  const auto school = freshDirectory("dry-school");
  schoolFiles(school);
  putFile(school / "tovll.dat", fileBytes(school / "tovll.dat") + "stale");  // damage a repair would touch
  const auto empty = freshDirectory("dry-empty");
  // The same list goes to a damaged school and to a folder without any files. Groep 9 is new in
  // both, so the line about Mo Ali is expected from both; for the empty folder the state before
  // and after is an empty map.
  for (const auto& dir : {school, empty}) {
    const auto before = folderState(dir);
    std::string report;
    EXPECT_EQ(runImport(dir, csv, false, &report), 0);
    EXPECT_NE(report.find("line 3: add Mo Ali to Groep 9"), std::string::npos) << report;
    EXPECT_NE(report.find("a dry run, nothing changed"), std::string::npos) << report;
    EXPECT_EQ(folderState(dir), before);
  }
}

// The third row names Piet Jansen in other letter case. He is there already, so the row adds
// nothing and uses up no number: Jan becomes 3 and Mo 4.
TEST(ClassListImport, ApplyAddsEverythingAndTheCheckIsSound) {
  const auto dir = freshDirectory("apply");
  schoolFiles(dir);
  std::string report;
  ASSERT_EQ(runImport(dir, "groep;voornaam;achternaam\r\nGroep 6;Jan;Vos\r\nGroep 9;Mo;Ali\r\nGroep 5a;piet;jansen\r\n",
                      true, &report),
            0)
      << report;
  // The new group goes in before the closing record, and the existing groups keep their times and
  // next turns.
  EXPECT_EQ(fileBytes(dir / "tovgroep.dat"), groupBytes(1, "Groep 5a", kAllGames, kEnd, 20) +
                                                  groupBytes(2, "Groep 6", kAllGames, 2, 25) +
                                                  groupBytes(3, "Groep 9", kAllGames, kEnd, 25) +
                                                  groupBytes(kEnd, "EINDEIND", kAllGames, kEnd, 25));
  const std::string blanks(25, ' ');
  // The closing record now follows Mo, the new last pupil: his group 3, first name, blank menu and
  // time, with the surname replaced.
  EXPECT_EQ(fileBytes(dir / "tovll.dat"), pupilBytes(1, 1, "Piet", "", "Jansen", "", 20) +
                                               pupilBytes(2, 2, "Eva", "v.d.", "Berg", "abc", 25) +
                                               pupilBytes(3, 2, "Jan", "", "Vos", blanks, 25) +
                                               pupilBytes(4, 3, "Mo", "", "Ali", blanks, 25) +
                                               pupilBytes(kEnd, 3, "Mo", "", "Laatste leerling", blanks, 25));
  std::ostringstream check;
  EXPECT_EQ(runCheck(dir, check), 0) << check.str();

  // A refused row stops the whole import: nothing is added.
  const auto before = folderState(dir);
  EXPECT_EQ(runImport(dir, "groep;voornaam;achternaam\r\nGroep 6;Ans;Kok\r\nGroep 6;Bo;\r\n", true, &report), 3);
  EXPECT_NE(report.find("line 3: refused: empty surname"), std::string::npos) << report;
  EXPECT_EQ(folderState(dir), before);
  EXPECT_EQ(runImport(dir, "voornaam;achternaam\r\nAns;Kok\r\n", true), 2);
  EXPECT_EQ(folderState(dir), before);
}

// Only the three record files, so a marker or a temporary file left in the folder does not disturb
// the comparison. Such leftovers are looked for separately.
std::string recordBytes(const std::filesystem::path& dir) {
  return fileBytes(dir / "tovgroep.dat") + "|" + fileBytes(dir / "tovll.dat") + "|" + fileBytes(dir / "tovres.dat");
}

// The process dies (or the disk refuses) before each write of the import in turn. The files
// are then as before or, once the teacher's part (here the check) has prepared them, fully
// imported; whatever a reader sees in between is a state the check calls sound.
TEST(ClassListImport, InterruptedAtEachWriteLeavesTheFilesAsBeforeOrFullyImported) {
  const std::string csv = "groep;voornaam;achternaam\r\nGroep 9;Mo;Ali\r\nGroep 6;Jan;Vos\r\n";
  const auto base = freshDirectory("interrupt-base");
  schoolFiles(base);
  DataCounters counters;
  // Preparing comes before the first snapshot, because it may change the folder itself. Done
  // later, its changes would be mistaken for those of the import.
  ASSERT_TRUE(prepareDataFiles(DataDirectory{base, {}}, counters).status.ok());
  const std::string before = recordBytes(base);
  // One plan serves all the runs below, since each of them works on a copy of the folder it was
  // made from.
  const ImportPlan plan = planImport(parseClassList(csv), readRecords<GroupRecord>(DataDirectory{base, {}}).records,
                                     readRecords<PupilRecord>(DataDirectory{base, {}}).records);
  ASSERT_EQ(plan.newPupils.size(), 2u);

  // freshDirectory empties a directory that exists already, so "interrupt-work" starts again from
  // the base in every round.
  const auto copy = [&](const std::string& name) {
    const auto dir = freshDirectory(name);
    std::filesystem::copy(base, dir, std::filesystem::copy_options::recursive);
    return dir;
  };
  const auto clean = copy("interrupt-clean");
  std::size_t writes = 0;
  DataCounters c = counters;
  // An undisturbed run, with a hook that counts the writes and lets them pass. It gives both the
  // number of places to stop at and the bytes of a finished import.
  ASSERT_TRUE(applyImport(DataDirectory{clean, [&](std::string_view) { return ++writes, true; }}, c, plan).ok());
  const std::string after = recordBytes(clean);
  ASSERT_NE(after, before);
  // Two pupils added to two make 4, and one group added to two makes 3. The counters are updated
  // in the copy c, so the original stays usable for the rounds below.
  EXPECT_EQ(c.highestPupilNumber, 4);
  EXPECT_EQ(c.highestGroupNumber, 3);
  ASSERT_GE(writes, 5u);  // two replacements, the marker, two renames

  // stop is the number of writes let through: 0 stops the very first, and writes - 1 the last. One
  // more would stop nothing.
  for (std::size_t stop = 0; stop < writes; ++stop)
    for (const bool dies : {true, false}) {
      SCOPED_TRACE((dies ? "dying before write " : "failing at write ") + std::to_string(stop + 1));
      const auto work = copy("interrupt-work");
      const DataDirectory where{work, stopAtWrite(stop, dies)};
      if (dies) {
        // The hook ends the child with status 0 at the chosen write, so 0 means that it was
        // reached. The fork also keeps the death away from the test process.
        ASSERT_EQ(inChild([&] {
                    DataCounters mine = counters;
                    applyImport(where, mine, plan);
                    return 1;  // the write that should have stopped it never came
                  }),
                  0);
      } else {
        DataCounters mine = counters;
        EXPECT_EQ(applyImport(where, mine, plan).fault, DataFault::cannotWrite);
      }
      // Has to be read before runCheck, which completes or undoes an interrupted import and so
      // changes these files.
      const std::string seen = recordBytes(work);
      // The one state allowed in between: the groups are replaced and the pupils are not yet. A
      // reader then finds Groep 9 without pupils, which is sound; the other order would show Mo in
      // a group that does not exist.
      const std::string half = fileBytes(clean / "tovgroep.dat") + "|" + fileBytes(base / "tovll.dat") + "|" +
                               fileBytes(base / "tovres.dat");
      EXPECT_TRUE(seen == before || seen == half || seen == after);
      std::ostringstream check;
      EXPECT_EQ(runCheck(work, check), 0) << check.str();
      const std::string prepared = recordBytes(work);
      EXPECT_TRUE(prepared == before || prepared == after);
      // Writes 1 and 2 are the replacements and write 3 is the marker. With stop at 2 the marker
      // is missing and the check goes back to the old files; with stop at 3 it is there and the
      // check finishes the renames. That holds as well when applyImport itself reported that it
      // could not write.
      EXPECT_EQ(prepared == after, stop >= 3) << "the marker is the moment the import counts as made";
      for (const auto& e : std::filesystem::directory_iterator(work))
        EXPECT_EQ(e.path().filename().string().find(".new"), std::string::npos) << e.path();
      EXPECT_FALSE(std::filesystem::exists(work / CombinedChange::kMarkerName));
    }
}

// The numbers are out of order and the pupils of the two groups are mixed on purpose: the import
// numbers afresh, so only names and the order within a group can be compared. One group is empty
// and has to survive too. The names hold a quote, a semicolon, a letter outside ASCII and a
// leading equals sign, each of which has to come back unchanged.
TEST(ClassListExport, ExportThenImportIntoAnEmptyFolderGivesTheSameGroupsAndPupils) {
  const auto dir = freshDirectory("roundtrip-from");
  putFile(dir / "tovgroep.dat", groupBytes(4, "Groep 5a", kAllGames, kEnd, 25) +
                                    groupBytes(2, "Leeg", kAllGames, kEnd, 25) +
                                    groupBytes(7, "Kl 8\"; B", kAllGames, kEnd, 25) +
                                    groupBytes(kEnd, "EINDEIND", kAllGames, kEnd, 25));
  putFile(dir / "tovll.dat", pupilBytes(3, 7, "Zo\x89", "v.d.", "Berg", "", 25) +
                                 pupilBytes(5, 4, "Jan", "", "Jansen", "", 25) +
                                 pupilBytes(6, 7, "Jan", "", "Jansen", "", 25) +  // a second Jan Jansen
                                 pupilBytes(8, 4, "=hyper", "'t", "Link", "", 25) +
                                 pupilBytes(kEnd, 0, "", "", "LAATSTE", "", 0));
  const auto file = dir.parent_path() / "klassen.csv";
  std::ostringstream messages;
  ASSERT_EQ(exportPupils(dir, file.string(), messages), 0) << messages.str();
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The list holds children's names, so only the owner may read or write it.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(fileBytes(file).substr(0, 3), "\xEF\xBB\xBF");

  const auto into = freshDirectory("roundtrip-into");
  std::ostringstream out;
  ASSERT_EQ(importPupils(into, file.string(), true, out, messages), 0) << out.str() << messages.str();
  auto listOf = [](const std::filesystem::path& d) {
    std::map<int, std::string> groupName;
    std::vector<std::string> groups, pupils;
    // Numbers are replaced by names here, since Groep 5a is number 4 in the source and may have
    // another number after the import.
    for (const auto& g : readRecords<GroupRecord>(DataDirectory{d, {}}).records) {
      groupName[g.groupNumber] = storedText(g.groupName, 10);
      groups.push_back(groupName[g.groupNumber]);
    }
    // Pupils by group, each group's in file order: the order the turns take.
    for (const std::string& g : groups)
      for (const auto& p : readRecords<PupilRecord>(DataDirectory{d, {}}).records)
        if (groupName[p.groupNumber] == g) pupils.push_back(g + "/" + composeFullName(p.firstName, p.surnamePrefix, p.surname));
    return std::pair(groups, pupils);
  };
  EXPECT_EQ(listOf(into), listOf(dir));
  // Two empty lists would be equal as well, so the count is checked. It also shows that both
  // pupils called Jan Jansen arrived: a name that occurs twice within the list is not taken for a
  // pupil already there.
  EXPECT_EQ(listOf(into).second.size(), 4u);
  std::ostringstream check;
  EXPECT_EQ(runCheck(into, check), 0) << check.str();
}

// Runs the built program as a process of its own, so the exit statuses and the reading of the
// options are tested too.
TEST(ClassListExport, TheCommandLineOptions) {
  const auto dir = freshDirectory("class-list-options");
  schoolFiles(dir);
  const std::string program = TOVERTAL_TEST_PROGRAM;
  const CommandResult exported = runCommand({program, "--data", dir.string(), "--export-pupils", "-"});
  EXPECT_EQ(exported.status, 0);
  // runCommand collects standard output and standard error together, so this equality also shows
  // that the export printed no message beside the list.
  EXPECT_EQ(exported.output,
            "\xEF\xBB\xBFgroep;voornaam;tussenvoegsel;achternaam\r\nGroep 5a;Piet;;Jansen\r\nGroep 6;Eva;v.d.;Berg\r\n");
  const auto list = dir.parent_path() / "options.csv";
  putFile(list, "groep;voornaam;achternaam\r\nGroep 7;Mo;Ali\r\n");
  const auto before = folderState(dir);
  const CommandResult dry = runCommand({program, "--data", dir.string(), "--import-pupils", list.string()});
  EXPECT_EQ(dry.status, 0) << dry.output;
  EXPECT_NE(dry.output.find("new group: Groep 7"), std::string::npos) << dry.output;
  // Without --apply the import is a dry run, although it names the group it would create.
  EXPECT_EQ(folderState(dir), before);
  EXPECT_EQ(runCommand({program, "--data", dir.string(), "--apply"}).status, 2) << "--apply alone";
  const auto missing = (dir / "none.csv").string();
  const CommandResult unreadable = runCommand({program, "--data", dir.string(), "--import-pupils", missing});
  EXPECT_EQ(unreadable.status, 2);
  EXPECT_NE(unreadable.output.find("cannot read " + missing + ": "), std::string::npos) << unreadable.output;
  EXPECT_EQ(runCommand({program, "--data", dir.string(), "--import-pupils", list.string(), "--apply"}).status, 0);
  std::ostringstream check;
  EXPECT_EQ(runCheck(dir, check), 0) << check.str();
  // Two pupils of the school and Mo make 3: the dry run and the failed calls before it used up no
  // number.
  EXPECT_NE(check.str().find("\"highestPupilNumber\":3"), std::string::npos) << check.str();
}

}  // namespace
}  // namespace tov
