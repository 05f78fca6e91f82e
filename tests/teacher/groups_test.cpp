// Scripted runs through the group sub-menu, checked against the data files byte for byte.
#include "teacher/groups.h"

#include <gtest/gtest.h>

#include <set>

#include "data/data_files.h"
#include "support/harness.h"
#include "support/process.h"
#include "support/stopped_write.h"
#include "teacher/teacher_files.h"
#include "text/text.h"

namespace tov {
namespace {

using namespace testing;

// Starts from the main menu, so it follows kOpenTeacherPart in every script; the expect line holds
// back the next keys until the sub-menu is drawn.
const std::string kGroupMenu = "key e\nexpect 9 19 GROEPSGEGEVENS VERANDEREN\n";
// Works only from the group sub-menu: each walk or notice must be closed first, or the s is taken
// by that screen instead.
const std::string kBackToMain = "key s\nexpect 6 30 HOOFDMENU\n";

// One complete visit to "add a group", from the sub-menu back to the sub-menu, so that several can
// be strung together. The typed name goes into the script unchanged, leading blanks included.
std::string addGroupKeys(const std::string& typed) {
  return "key a\nexpect 5 25 De volgende groepen heeft u al:\nkey j\nexpect 23 26 Druk na de naam op: <enter>\n"
         "type " + typed + "\nkey Enter\nexpect 14 22 bevat nog geen leerlingen.\nkey x\n";
}

// The test writes no data files itself, so the list of groups starts with dots and the new group
// must get number 1.
TEST(Groups, FirstGroupInAFreshInstallation) {
  Harness h(kOpenTeacherPart + kGroupMenu + R"(
key a
expect 5 25 De volgende groepen heeft u al:
expect 7 12 "......."
expect 23 17 "Wilt u hieraan nog een groep toevoegen ? J/N"
key j
expect 12 12 Hoe heet de nieuwe groep?
type groep 5a
key Enter
expect 12 22 "De nieuwe groep Groep 5a  "
expect 16 22 Leerlingen in de groep zetten doet U
expect 18 22 via: nieuwe leerlingen invoeren.
key x
)" + kBackToMain + kLeaveProgram);
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_TRUE(h.backend->scriptDone());
  // A new group has all games, 25 minutes and kEnd for its turn, as it has no pupil yet. The end
  // record must follow it directly.
  EXPECT_EQ(fileBytes(h.dir / "tovgroep.dat"),
            groupBytes(1, "Groep 5a", kAllGames, kEnd, 25) + groupBytes(kEnd, "EINDEIND", kAllGames, kEnd, 25));
  EXPECT_GE(h.count("groupAdded"), 1);
}

// Adds four groups in one run and then reads the names back twice: from the list on the screen and
// from the file.
TEST(Groups, NamesAreCapitalisedAndCutAndTheListShowsThem) {
  struct Case {
    // The typed name is UTF-8, as scripts are; the stored one is in the code page of the data
    // file, CP437.
    std::string typed, stored;
  };
  // Ten characters are kept: "groep 8 blauw" has thirteen and loses "auw". A letter after a blank
  // or a hyphen becomes a capital and the others small. The two UTF-8 bytes of the accented e
  // become the single byte 0x90, its capital. The literals are split after the escapes because the
  // c of "cole" would otherwise be read as another hex digit.
  const std::vector<Case> cases = {{"groep 8 blauw", "Groep 8 Bl"},
                                   {"VAN GOGH-school", "Van Gogh-S"},
                                   {"\xc3\xa9" "cole 3", "\x90" "cole 3"},
                                   {"  5b", "  5b"}};
  std::string script = kOpenTeacherPart + kGroupMenu;
  for (const Case& c : cases) script += addGroupKeys(c.typed);
  // The next visit lists them; N adds nothing.
  script += "key a\n";
  // The name is padded to ten before it is compared, so remains of a longer name behind "  5b"
  // would be noticed too. It goes back to UTF-8 because the script is read as such. The third
  // name, i = 2, is expected on row 9.
  for (std::size_t i = 0; i < cases.size(); ++i)
    script += "expect " + std::to_string(7 + i) + " 12 \"" + text::cp437ToUtf8(field(cases[i].stored, 10)) + "\"\n";
  script += "key n\n" + kBackToMain + kLeaveProgram;
  Harness h(script);
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_TRUE(h.backend->scriptDone());
  std::string expected;
  // Numbers follow the order of adding, from 1, and each new record takes its place before the
  // single end record.
  for (std::size_t i = 0; i < cases.size(); ++i)
    expected += groupBytes(static_cast<int>(i) + 1, cases[i].stored, kAllGames, kEnd, 25);
  expected += groupBytes(kEnd, "EINDEIND", kAllGames, kEnd, 25);
  EXPECT_EQ(fileBytes(h.dir / "tovgroep.dat"), expected);
}

TEST(Groups, ANameTypedToTheFacesEdgeLeavesNothingBehind) {
  Harness h(kOpenTeacherPart + kGroupMenu +
            "key a\nkey j\ntype dit is een heel lange groepsnaam tot de rand en verder\nkey Enter\n"
            "expect 14 22 bevat nog geen leerlingen.\nkey x\n" + kBackToMain + kLeaveProgram);
  std::string row;
  // Row 12 is taken at the first wait at which the message on row 14 is present; row.empty() keeps
  // later screens from replacing it.
  h.onWait = [&](device::Device&) {
    if (row.empty() && h.row(14).find("bevat nog geen") != std::string::npos) row = h.row(12);
  };
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  // The whole row of 80 is compared: 21 blanks, 26 characters of text with the name cut to "Dit Is
  // Een", and 33 blanks. Any letter left over from the long typed line would show among the
  // blanks.
  EXPECT_EQ(row, std::string(21, ' ') + "De nieuwe groep Dit Is Een" + std::string(33, ' '));
}

// The more groups, the closer the columns stand. Names are ten wide, so even the narrowest step,
// 12 for five columns, leaves two blanks between them.
TEST(Groups, TheListOfManyGroupsKeepsEveryNameReadable) {
  struct Case {
    int groups;
    std::vector<int> columns;  // where the names stand, fifteen to a column
  };
  // 30 groups just fill two columns; the 31st needs a third, which moves the second from 40 to 32.
  const Case cases[] = {{30, {12, 40}}, {31, {12, 32, 52}}, {45, {12, 32, 52}}, {60, {12, 27, 42, 57}},
                        {75, {12, 24, 36, 48, 60}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.groups);
    std::vector<std::string> groups;
    for (int i = 1; i <= c.groups; ++i) groups.push_back(groupBytes(i, "Groep " + std::to_string(i), kAllGames, kEnd, 25));
    Harness h(kOpenTeacherPart + kGroupMenu + "key a\nexpect 5 25 De volgende groepen heeft u al:\nkey n\n" +
              kBackToMain + kLeaveProgram);
    writeDataFiles(h.dir, groups, {}, {});
    std::vector<std::string> shown;
    // The question on row 23 marks the moment the list is complete; the first such screen is kept,
    // before n takes it away.
    h.onWait = [&](device::Device&) {
      if (shown.empty() && h.row(23).find("Wilt u hieraan") != std::string::npos) shown = h.screenText();
    };
    EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
    ASSERT_FALSE(shown.empty());
    for (int i = 1; i <= c.groups; ++i) {
      // With 31 groups the last has (31 - 1) / 15 = 2, the third column at 52, and 30 % 15 = 0, so
      // row 7 again.
      const int row = 7 + (i - 1) % 15, column = c.columns[static_cast<std::size_t>((i - 1) / 15)];
      EXPECT_EQ(shown[static_cast<std::size_t>(row - 1)].substr(static_cast<std::size_t>(column - 1), 10),
                field("Groep " + std::to_string(i), 10))
          << i;
    }
  }
}

// Two walks in one run. The first searches for 5, so it goes from Groep 5a straight to Groep 5b
// and names the search text at its end. The second has an empty search, which offers every group,
// and is ended early with s.
TEST(Groups, RenamingOffersTheMatchingGroupsWithTheirMembers) {
  Harness h(kOpenTeacherPart + kGroupMenu + R"(
key b
expect 13 15 Welke groep zoekt U ?
type 5
key Enter
expect 2 10 Naam van de groep is: Groep 5a
expect 4 5 " 1:  Ans Jansen"
expect 5 5 " 2:  Bas v.d. Berg"
expect 6 5 " 3:  Dirk De Jansen"
expect 23 17 Wilt U de naam van deze groep veranderen ? J/N
key j
expect 23 56 daarna: <enter>
type groep 5c
key Enter
expect 2 10 Naam van de groep is: Groep 5b
key n
expect 15 30 Dit waren alle groepen
expect 17 30 met 5
expect 19 30 in de groepsnaam.
key x
key b
key Enter
expect 15 15 Alle groepen worden u ter verandering voorgelegd.
key x
expect 2 10 Naam van de groep is: Groep 5c
key s
expect 15 30 Dit waren alle groepen
expect 17 30 "     "
key x
)" + kBackToMain + kLeaveProgram);
  SmallSchool school;
  // A second name with a 5 in it, placed after Groep 6, shows that the walk goes on past a group
  // that does not match.
  school.groups.push_back(groupBytes(3, "Groep 5b", kAllGames, kEnd, 25));
  school.write(h.dir);
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_TRUE(h.backend->scriptDone());
  // Renaming replaces the name in place: the number, the turn and the time of group 1 stay as they
  // were.
  EXPECT_EQ(visibleRecords(h.dir / "tovgroep.dat", 119),
            (std::vector<std::string>{groupBytes(1, "Groep 5c", kAllGames, 2, 30),
                                      // The end of the walk starts the turns of a group that had them all.
                                      groupBytes(2, "Groep 6", kAllGames, 3, 25), school.groups[2]}));
}

// Three groups; the first has three pupils whose results lie between those of the others.
struct ThreeGroups {
  // The fourth value is the number of the pupil whose turn it is, or kEnd when all have had
  // theirs. Groups 1 and 2 stand at kEnd; group 3 is at pupil 5, Eva.
  std::vector<std::string> groups = {groupBytes(1, "Groep 5a", kAllGames, kEnd, 25),
                                     groupBytes(2, "Groep 6", kAllGames, kEnd, 25),
                                     groupBytes(3, "Groep 7", kAllGames, 5, 25)};
  // The first number is the pupil's own, the second that of the group: pupils 1, 2 and 4 belong to
  // group 1.
  std::vector<std::string> pupils = {
      pupilBytes(1, 1, "Ans", "", "Jansen", "", 25), pupilBytes(2, 1, "Bas", "", "Berg", "", 25),
      pupilBytes(3, 2, "Cor", "", "Jansma", "", 25), pupilBytes(4, 1, "Dirk", "", "Dekker", "", 25),
      pupilBytes(5, 3, "Eva", "", "Smit", "", 25)};
  // The first number is the pupil's. Those of group 1 hold the places 0, 2, 4 and 6, so a deletion
  // has to take out the first, the last and single records in between.
  std::vector<std::string> results = {resultBytes(1, 1, 18000, 5, 1), resultBytes(3, 2, 18000, 6, 2),
                                      resultBytes(2, 3, 18000, 7, 3), resultBytes(5, 4, 18001, 8, 4),
                                      resultBytes(4, 5, 18001, 9, 5), resultBytes(3, 6, 18002, 10, 6),
                                      resultBytes(1, 7, 18002, 11, 7)};
  void write(const std::filesystem::path& dir) const { writeDataFiles(dir, groups, pupils, results); }
};

// Removes the first of three groups and keeps the other two, walking on to the end. That end also
// restarts the turns of Groep 6, whose record therefore changes from kEnd to pupil 3, while Groep
// 7 keeps its 5.
TEST(Groups, DeletingAGroupRemovesItsPupilsAndExactlyTheirResults) {
  Harness h(kOpenTeacherPart + kGroupMenu + R"(
key c
key Enter
expect 15 15 Alle groepen worden u ter verwijdering voorgelegd.
key x
expect 2 10 Naam van de groep is: Groep 5a
expect 6 5 " 3:  Dirk Dekker"
expect 23 17 "Wilt U deze groep verwijderen?  J/N"
key j
expect 2 10 Naam van de groep is: Groep 6
expect 4 5 " 1:  Cor Jansma"
key n
expect 2 10 Naam van de groep is: Groep 7
expect 4 3 B
expect 4 5 " 1:  Eva Smit"
key n
expect 9 19 GROEPSGEGEVENS VERANDEREN
)" + kBackToMain + kLeaveProgram);
  const ThreeGroups school;
  school.write(h.dir);
  const auto sizes = [&] {
    return std::vector<std::uintmax_t>{std::filesystem::file_size(h.dir / "tovgroep.dat"),
                                       std::filesystem::file_size(h.dir / "tovll.dat"),
                                       std::filesystem::file_size(h.dir / "tovres.dat")};
  };
  const auto before = sizes();
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_TRUE(h.backend->scriptDone());
  EXPECT_EQ(visibleRecords(h.dir / "tovgroep.dat", 119),
            (std::vector<std::string>{groupBytes(2, "Groep 6", kAllGames, 3, 25), school.groups[2]}));
  EXPECT_EQ(visibleRecords(h.dir / "tovll.dat", 70), (std::vector<std::string>{school.pupils[2], school.pupils[4]}));
  // Places 1, 3 and 5 remain, in their old order: the results of pupils 3, 5 and 3.
  EXPECT_EQ(visibleRecords(h.dir / "tovres.dat", 10),
            (std::vector<std::string>{school.results[1], school.results[3], school.results[5]}));
  EXPECT_EQ(sizes(), before) << "the files never shrink";
  // Each group was offered after two seconds of the warning.
  EXPECT_GT(h.backend->elapsed(), 3 * 2.0);
}

// Leaving with s is not the end of a walk: the files must stay equal byte for byte, so the turns
// of Groep 5a and Groep 6 remain at kEnd as well.
TEST(Groups, DeletingWithSAtOnceKeepsEverything) {
  Harness h(kOpenTeacherPart + kGroupMenu + R"(
key c
type 7
key Enter
expect 2 10 Naam van de groep is: Groep 7
key s
expect 9 19 GROEPSGEGEVENS VERANDEREN
)" + kBackToMain + kLeaveProgram);
  ThreeGroups().write(h.dir);
  const std::string before = fileBytes(h.dir / "tovgroep.dat") + fileBytes(h.dir / "tovll.dat");
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_EQ(fileBytes(h.dir / "tovgroep.dat") + fileBytes(h.dir / "tovll.dat"), before);
}

// No result without its pupil, no pupil without its group, every file ends in an end record.
void expectConnected(const std::filesystem::path& dir) {
  // Numbers are compared as the two raw bytes of the records. A group and a pupil begin with their
  // own number, a pupil has its group's in bytes 2 and 3, and a result begins with its pupil's.
  // Groups are gathered before pupils, and pupils before results, as each step needs the set
  // before it.
  std::set<std::string> groups, pupils;
  for (const auto& g : visibleRecords(dir / "tovgroep.dat", 119)) groups.insert(g.substr(0, 2));
  for (const auto& p : visibleRecords(dir / "tovll.dat", 70)) {
    EXPECT_TRUE(groups.count(p.substr(2, 2))) << "a pupil of a removed group";
    pupils.insert(p.substr(0, 2));
  }
  for (const auto& r : visibleRecords(dir / "tovres.dat", 10))
    EXPECT_TRUE(pupils.count(r.substr(0, 2))) << "a result of a removed pupil";
  for (const auto& [name, length] : {std::pair("tovgroep.dat", 119), std::pair("tovll.dat", 70), std::pair("tovres.dat", 10)})
    EXPECT_TRUE(hasEndRecord(dir / name, length)) << name;
}

// Counts the writes of a normal deletion first, then repeats it once for each write and each way
// of stopping there, starting every time from the same three groups.
TEST(Groups, AnInterruptionAtAnyWriteOfADeletionLeavesNoOrphans) {
  // After the sub-menu has opened there are no expect lines, so the same keys serve a run that
  // completes, one that meets a failed write and the repetition afterwards.
  const std::string script = kOpenTeacherPart + kGroupMenu + "key c\nkey Enter\nkey x\nkey j\nkey x\nkey s s s s\n";
  const auto visible = [](const std::filesystem::path& dir) {
    return std::vector<std::vector<std::string>>{visibleRecords(dir / "tovgroep.dat", 119),
                                                 visibleRecords(dir / "tovll.dat", 70),
                                                 visibleRecords(dir / "tovres.dat", 10)};
  };
  // The writes of one undisturbed deletion (ten here), and what it leaves.
  std::size_t writes = 0;
  std::vector<std::vector<std::string>> deleted;
  {
    Harness h(script);
    ThreeGroups().write(h.dir);
    // Returning true lets the write go ahead; the hook only counts.
    h.ctx->data.where.beforeWrite = [&](std::string_view) { return ++writes, true; };
    ASSERT_EQ(h.runProgram(), 0) << h.messages.str();
    // Cor and Eva are left. Without this check a script that deleted nothing would supply a wrong
    // example for all the comparisons below.
    ASSERT_EQ(visibleRecords(h.dir / "tovll.dat", 70).size(), 2u);
    deleted = visible(h.dir);
  }
  // With no writes counted the loop below would not run at all and the test would pass without
  // testing anything.
  ASSERT_GT(writes, 2u);
  for (std::size_t k = 0; k < writes; ++k) {
    for (const bool dies : {true, false}) {
      SCOPED_TRACE((dies ? "dying at write " : "failing at write ") + std::to_string(k));
      Harness h(script);
      ThreeGroups().write(h.dir);
      h.ctx->data.where.beforeWrite = stopAtWrite(k, dies);
      if (dies) {
        // The run that dies does so in a child process, so the test itself survives and finds the
        // half-finished files on disk. A run that reaches its end returns 1 and fails the
        // comparison with 0.
        ASSERT_EQ(inChild([&] {
                    h.runProgram();
                    return 1;  // the write that should have stopped it never came
                  }),
                  0);
      } else {
        // The exit code is left open, from -1 up; what matters is that the failure is recorded
        // exactly once, under deleteGroups.
        EXPECT_GE(h.runProgram(), -1) << h.messages.str();
        EXPECT_EQ(h.count("dataFault", {{"operation", "deleteGroups"}, {"fault", "cannotWrite"}}), 1)
            << h.traceText();
      }
      // What the next entry of the teacher's part finds.
      DataCounters counters;
      // The connections are checked after this preparation, not on the files as the interruption
      // left them.
      ASSERT_TRUE(prepareDataFiles(DataDirectory{h.dir, {}}, counters).status.ok());
      expectConnected(h.dir);
      // Choosing the deletion again finishes it.
      const auto kept = testing::freshDirectory("kept");
      std::filesystem::copy(h.dir, kept, std::filesystem::copy_options::recursive);
      Harness again(script);
      // Without overwrite_existing the copy would stop with an error at a file that is already
      // there.
      std::filesystem::copy(kept, again.dir, std::filesystem::copy_options::overwrite_existing |
                                                 std::filesystem::copy_options::recursive);
      EXPECT_EQ(again.runProgram(), 0) << again.messages.str();
      // The repetition presses j at the first group offered. It can match only if Groep 5a is
      // still there and still first after every interruption; otherwise Groep 6 would be removed.
      EXPECT_EQ(visible(again.dir), deleted);
    }
  }
}

TEST(Groups, NumbersUsedUpAreRefusedWithANotice) {
  Harness h(kOpenTeacherPart + kGroupMenu + R"(
key a
expect 7 12 Groep 8
key j
type groep 9
key Enter
expect 9 16 De nieuwe groep is niet opgeslagen.
expect 11 16 Er kunnen geen groepen meer bij: de nummers zijn op.
expect 2 25 L E E R K R A C H T E N D E E L
key x
expect 9 19 GROEPSGEGEVENS VERANDEREN
)" + kBackToMain + kLeaveProgram);
  // The next number would be 32767, the largest a signed 16-bit number can hold, and that one is
  // not given out.
  writeDataFiles(h.dir, {groupBytes(32766, "Groep 8", kAllGames, kEnd, 25)}, {}, {});
  const std::string before = fileBytes(h.dir / "tovgroep.dat");
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_TRUE(h.backend->scriptDone());
  // The refusal comes before anything is stored: even the turn of Groep 8 and the end record are
  // unchanged.
  EXPECT_EQ(fileBytes(h.dir / "tovgroep.dat"), before);
}

}  // namespace
}  // namespace tov
