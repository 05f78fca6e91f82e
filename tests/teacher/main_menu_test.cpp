// Scripted runs through the teacher's main menu: the refusals of a fresh installation and of one
// without results, the printer question, the pupil sub-menu's closing work, and the entry's
// date check and data files.
#include "teacher/main_menu.h"

#include <gtest/gtest.h>

#include "support/harness.h"
#include "teacher/teacher_files.h"

namespace tov {
namespace {

using namespace testing;

// Builds a piece of script: press one menu key, check the four lines of the refusal and the prompt
// under them, and dismiss it. It says nothing of the screen that comes back, so the caller has to
// add that check, as the loop below does for the main menu.
std::string noDataNotice(const std::string& key) {
  return "key " + key + "\nexpect 12 16 Deze opdracht lukt niet, omdat er nog geen\n" +
         "expect 14 16 leerlingen en groepen in het databestand zitten.\n" +
         "expect 16 16 Deze moet U eerst invoeren.\n" +
         "expect 18 16 Eerst groepsnamen en daarna leerlingen.\nexpect 23 33 DRUK EEN TOETS\nkey x\n";
}

// No data file is written before the run, so the program starts in an empty directory and has to
// make the files itself on entry.
TEST(TeacherMainMenu, FreshInstallationRefusesAllButTheGroups) {
  std::string script = kOpenTeacherPart +
                       "expect 8 30 a - een groep aan 't werk\nexpect 14 30 d - leerlinggegevens\n"
                       "expect 22 30 s - stop\n";
  // Each refusal must lead back to the main menu, or the next key would land on the wrong screen.
  // B is a capital on purpose: the menu has to take keys in either case.
  for (const char* key : {"a", "B", "c", "d"}) script += noDataNotice(key) + "expect 6 30 HOOFDMENU\n";
  // The group menu opens; renaming and deleting need a group.
  script += "key e\nexpect 9 19 GROEPSGEGEVENS VERANDEREN\n" + noDataNotice("b") + noDataNotice("c") +
            "expect 21 19 s - stop\nkey s\n" + kLeaveProgram;
  Harness h(script);
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_TRUE(h.backend->scriptDone());
  // Six refusals are the four of the loop (a, B, c, d) and the two of the group menu (b, c). The
  // key e itself is not refused, because a first group can only be entered there.
  EXPECT_EQ(h.count("noData", {{"missing", "groupsAndPupils"}}), 6);
  // Entering made the three files, each holding its end record only.
  EXPECT_EQ(fileBytes(h.dir / "tovgroep.dat"), kGroupEnd);
  EXPECT_EQ(fileBytes(h.dir / "tovll.dat"), kPupilEnd);
  EXPECT_EQ(fileBytes(h.dir / "tovres.dat"), kResultEnd);
}

// One group and one pupil are enough for a and c, which go on to ask for a group. The search text
// xyz matches no group, so both end at the close of the list without starting any work. The 27
// blanks expected on row 16 are as long as "Deze moet U eerst invoeren.", which must not appear in
// this refusal.
TEST(TeacherMainMenu, WithoutResultsOnlyTheScoresAreRefused) {
  Harness h(kOpenTeacherPart + R"(
key b
expect 12 16 Deze opdracht lukt niet, omdat er nog geen
expect 14 16 "scores in het databestand zitten.                "
expect 16 16 "                           "
key x
key a
expect 13 15 Welke groep wilt U aan het werk zetten ?
type xyz
key Enter
expect 15 30 Dit waren alle groepen
key x
expect 6 30 HOOFDMENU
key c
expect 9 19 PROGRAMMA INSTELLINGEN VERANDEREN
expect 17 19 c - overzicht keuzemenu's per groep
key a
expect 13 15 Welke groep zoekt U ?
type xyz
key Enter
expect 15 30 Dit waren alle groepen
key x
expect 9 19 PROGRAMMA INSTELLINGEN VERANDEREN
key s
expect 6 30 HOOFDMENU
)" + kLeaveProgram);
  // The empty third list still gives a tovres.dat, holding its end record only. That counts as
  // having no scores.
  writeDataFiles(h.dir, {groupBytes(1, "Groep 5a", kAllGames, kEnd, 25)},
                 {pupilBytes(1, 1, "Jan", "", "De Vries", "", 25)}, {});
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_TRUE(h.backend->scriptDone());
  // The first count looks for the refusal about scores, the second for a refusal of whatever kind.
  // Together they show that nothing else was refused in this run.
  EXPECT_EQ(h.count("noData", {{"missing", "scores"}}), 1);
  EXPECT_EQ(h.count("noData"), 1);
}

// Answering n to the printer question leads back to the scores menu and prints nothing. Viewing
// with d then goes straight to the group search, where "5a" finds "Groep 5a", and key a takes the
// scores of all dates.
TEST(TeacherMainMenu, PrintingAsksForThePrinterAndNoReturnsToTheScores) {
  Harness h(kOpenTeacherPart + R"(
key b
expect 6 25 SCORES
expect 14 25 d - alle scores van een groep bekijken
expect 22 25 s - stop
key e
expect 9 19 TOVERTAL
expect 13 19 Staat de printer aan ?
expect 15 19 Zit het papier er goed in ?
expect 17 19 "Heeft U op on line gedrukt ?"
expect 19 42 " J/N"
key n
expect 6 25 SCORES
key d
expect 13 15 Van welke groep wilt U een overzicht ?
type 5a
key Enter
key j
key a
expect 5 10 Ans Jansen
key s
expect 6 25 SCORES
key s
expect 6 30 HOOFDMENU
)" + kLeaveProgram);
  SmallSchool().write(h.dir);
  // The question is about paper: it comes for a CUPS printer.
  h.dev->setPrintDestination(
      device::makePrintDestination({device::PrintDestinationSpec::Kind::Cups, ""}, h.dir, h.dir));
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_TRUE(h.backend->scriptDone());
  // Both e and d were chosen in this run, so a count of one means that only one of them brought up
  // the question.
  EXPECT_EQ(h.count("banner", {{"mode", 21}}), 1) << "viewing (d) asks for no printer";
}

// Neither f nor g needs groups or pupils, so no data files are prepared here. Key 2 picks the
// standard speed 40, which is stored with a leading blank and a carriage return before the line
// feed.
TEST(TeacherMainMenu, SpeedAndInformationFromTheMainMenu) {
  Harness h(kOpenTeacherPart + R"(
key f
expect 8 25 De animatiesnelheid is nu:
key 2
key a
expect 6 30 HOOFDMENU
key g
expect 11 19 TOVERTAL is een rekenprogramma
key x x x x x x
expect 6 30 HOOFDMENU
)" + kLeaveProgram);
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_TRUE(h.backend->scriptDone());
  EXPECT_EQ(fileBytes(h.dir / "tovtempo.dat"), " 40\r\n");
}

// The closing work shows in the trace as turnRepair. The first run only adds a pupil and must
// leave without it. The second confirms a change to Cor Jansma and then answers n for first name,
// prefix, surname and group, so nothing differs, yet the work must be done once.
TEST(TeacherMainMenu, PupilMenuProcessesChangesOnlyAfterAConfirmedOne) {
  // Adding only: no processing on the way out.
  Harness adding(kOpenTeacherPart + R"(
key d
expect 9 19 LEERLINGGEGEVENS VERANDEREN
key a
type eva
key Enter
key Enter
type smit
key Enter
expect 18 15 "Moet deze leerling in groep: Groep 5a J/N"
key j
expect 23 22 Nog meer leerlingen toevoegen ?
key n
key s
expect 6 30 HOOFDMENU
)" + kLeaveProgram);
  SmallSchool().write(adding.dir);
  EXPECT_EQ(adding.runProgram(), 0) << adding.messages.str();
  // Without this check the zero below would prove nothing, since a run that failed to add the
  // pupil would pass it too.
  EXPECT_GE(adding.count("pupilAdded"), 1);
  EXPECT_EQ(adding.count("turnRepair"), 0);

  // A confirmed change, even one that changes nothing, is processed.
  Harness changing(kOpenTeacherPart + R"(
key d
key b
type jansma
key Enter
expect 17 31 "Groep 6 J/N"
key j
key j
key n n n n
expect 23 22 Nog meer leerlingen veranderen ?
key n
key s
expect 6 30 HOOFDMENU
)" + kLeaveProgram);
  // The second run gets its own untouched SmallSchool, so the pupil added by the first plays no
  // part in it.
  SmallSchool().write(changing.dir);
  EXPECT_EQ(changing.runProgram(), 0) << changing.messages.str();
  EXPECT_EQ(changing.count("turnRepair", {{"mode", 2}}), 1) << changing.traceText();
}

// The script stops at the key that dismisses the message and has no steps for leaving, because the
// program closes by itself. It still returns 0: a wrong clock is an orderly end, not a failure.
TEST(TeacherMainMenu, DateAfter2050EndsTheProgram) {
  Harness h(R"(
key B
type 4385QM
expect 15 22 De systeemdatum staat helemaal fout.
key x
)",
            "2051-03-01 09:00:00");
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_EQ(h.count("notice", {{"code", 14}}), 1) << "the closing screen";
  EXPECT_EQ(h.count("teacherMenu"), 0);
  // The missing file shows the order on entry: the date is checked before the data files are made.
  EXPECT_FALSE(std::filesystem::exists(h.dir / "tovgroep.dat")) << "no data file is touched";
}

TEST(TeacherMainMenu, DataFilesThatCannotBeMadeKeepTheTeacherOut) {
  Harness h(R"(
key B
type 4385QM
expect 9 16 Het leerkrachtendeel kan nu niet open.
expect 11 16 Het bestand tovgroep.dat kan niet worden geschreven.
expect 14 16 Misschien is de schijf vol
expect 2 25 L E E R K R A C H T E N D E E L
key x
expect 8 25 A - spelletjes spelen
key s
)");
  // The hook answers false for every file, which stands for a disk that takes no more. It has to
  // be in place before the run, since the files are made as soon as the password is accepted.
  h.ctx->data.where.beforeWrite = [](std::string_view) { return false; };
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_TRUE(h.backend->scriptDone());
  // None of the files could be written, yet one fault is reported, for tovgroep.dat. After it the
  // start menu stands again, not the teacher's main menu.
  EXPECT_EQ(h.count("dataFault", {{"operation", "prepareDataFiles"}, {"fault", "cannotWrite"}}), 1)
      << h.traceText();
}

}  // namespace
}  // namespace tov
