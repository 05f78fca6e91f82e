// Scripted runs through the pupil sub-menu, checked against the data files byte for byte.
#include "teacher/pupils.h"

#include <gtest/gtest.h>

#include "support/harness.h"
#include "teacher/teacher_files.h"

namespace tov {
namespace {

using namespace testing;

// The first line, "key d" and its line end, is exactly six characters. The tests use substr(6) to
// drop it and keep only the check that the pupil menu is back after an action, so a change to that
// first line must change those calls too.
const std::string kPupilMenu = "key d\nexpect 9 19 LEERLINGGEGEVENS VERANDEREN\n";
const std::string kBackToMain = "key s\nexpect 6 30 HOOFDMENU\n";

// An empty text gives only the Enter, which is how an optional field is left blank: typed("") is
// "key Enter", while typed("jan") types the name first.
std::string typed(const std::string& text) { return (text.empty() ? "" : "type " + text + "\n") + "key Enter\n"; }

// Three pupils are entered and one is stored. Jan refuses both groups, asks to see them again and
// takes Groep 5a when the list starts over. The same name typed again is recognised and dropped
// with n. Els refuses every group and the second showing, and without a group her details are not
// kept.
TEST(Pupils, AddingAPupilTheDuplicateAndAPupilWithoutGroup) {
  Harness h(kOpenTeacherPart + kPupilMenu + R"(
key a
expect 5 25 "    Leerlingen toevoegen"
expect 10 15 DE NIEUWE LEERLING
expect 18 30 druk als iets goed is op <enter>
type jan
key Enter
expect 14 15 tussenvoegsels (v.d.):
key Enter
type de vries
key Enter
expect 18 15 "Moet deze leerling in groep: Groep 5a J/N"
key n
expect 18 15 "Moet deze leerling in groep: Groep 6 J/N    "
key n
expect 18 15 "Doorgaan met groepen te laten zien ? J/N"
key j
expect 18 15 "Moet deze leerling in groep: Groep 5a J/N"
key j
expect 23 22 Nog meer leerlingen toevoegen ? J/N
key j
type jan
key Enter
key Enter
type de vries
key Enter
expect 18 15 "Jan De Vries zit al in het bestand."
expect 20 15 "Toch invoeren J/N"
key n
expect 23 22 Nog meer leerlingen toevoegen ? J/N
key j
type els
key Enter
type v.d.
key Enter
type berg
key Enter
key n n
expect 18 15 Doorgaan met groepen te laten zien ?
key n
expect 18 15 Zonder groepsnaam worden deze gegevens niet opgenomen.
expect 20 15 Een andere groepsnaam zult U eerst moeten invoeren.
key x
key n
)" + kPupilMenu.substr(6) + kBackToMain + kLeaveProgram);
  // The two groups have different times, 30 and 25, so the stored record shows that a new pupil
  // takes the time of the group that was accepted.
  writeDataFiles(h.dir, {groupBytes(1, "Groep 5a", kAllGames, kEnd, 30), groupBytes(2, "Groep 6", kAllGames, kEnd, 25)},
                 {}, {});
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_TRUE(h.backend->scriptDone());
  // The end record the program writes repeats the group, first name, menu and time of the pupil
  // just added. Only the number kEnd and the surname "Laatste leerling" set it apart, so it
  // differs from the kPupilEnd that writeDataFiles puts down.
  EXPECT_EQ(fileBytes(h.dir / "tovll.dat"), pupilBytes(1, 1, "Jan", "", "De Vries", kNoMenu, 30) +
                                                pupilBytes(kEnd, 1, "Jan", "", "Laatste leerling", kNoMenu, 30));
}

TEST(Pupils, ASurnameLongerThanItsFieldTypedTwiceIsFoundTheSecondTime) {
  // 21 characters: the file keeps 20, and the second time the name is known all the same.
  const std::string pupil = typed("jan") + typed("") + typed("van der heijden-smits");
  // The first j accepts the only group and the second asks for another pupil. The message shows
  // the name as typed, with its last letter, although the file has lost that letter. The two n
  // answers decline the duplicate and end the adding.
  Harness h(kOpenTeacherPart + kPupilMenu + "key a\n" + pupil + "key j\nkey j\n" + pupil +
            "expect 18 15 \"Jan Van Der Heijden-Smits zit al in het bestand.\"\n"
            "expect 20 15 \"Toch invoeren J/N\"\nkey n\nkey n\n" + kBackToMain + kLeaveProgram);
  writeDataFiles(h.dir, {groupBytes(1, "Groep 5a", kAllGames, kEnd, 25)}, {}, {});
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_TRUE(h.backend->scriptDone());
  EXPECT_EQ(h.count("pupilAdded"), 1);
}

// The first name keeps 12 characters and the surname 20; what is longer is cut off without a
// message. First name and surname get a capital at the start of each word and after a hyphen, but
// not after an apostrophe, so "o'neil" becomes "O'neil". The prefix keeps the case in which it was
// typed. Accented letters are changed to one byte each, so they take one place in the field.
TEST(Pupils, NamesAreStoredInTheirFixedFields) {
  struct Case {
    std::string first, prefix, surname;           // as typed (UTF-8)
    std::string storedFirst, storedPrefix, storedSurname;  // code page 437
  };
  const std::vector<Case> cases = {
      {"alexander-pieter", "", "de la fontaine-van buren", "Alexander-Pi", "", "De La Fontaine-Van B"},
      {"\xc3\xa9mile", "V.D.", "o'neil", "\x90mile", "V.D.", "O'neil"},
      {"ANNA", "van der", "\xc3\xb6zt\xc3\xbcrk", "Anna", "van der", "\x99zt\x81rk"},
      {"kim", "van den", "bos", "Kim", "van den", "Bos"},
  };
  std::string script = kOpenTeacherPart + kPupilMenu + "key a\n";
  // For each case j accepts the one group there is. The next key answers the question about more
  // pupils: j while cases are left, n after the last, so that the script ends in the pupil menu.
  for (std::size_t i = 0; i < cases.size(); ++i)
    script += typed(cases[i].first) + typed(cases[i].prefix) + typed(cases[i].surname) + "key j\nkey " +
              (i + 1 < cases.size() ? "j" : "n") + "\n";
  Harness h(script + kBackToMain + kLeaveProgram);
  writeDataFiles(h.dir, {groupBytes(1, "Groep 5a", kAllGames, kEnd, 25)}, {}, {});
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_TRUE(h.backend->scriptDone());
  std::vector<std::string> expected;
  // Numbers are given from 1 in the order of entry. The blank menu and the time 25 are the same
  // for all, since nobody has settings of his own yet.
  for (std::size_t i = 0; i < cases.size(); ++i)
    expected.push_back(pupilBytes(static_cast<int>(i) + 1, 1, cases[i].storedFirst, cases[i].storedPrefix,
                                  cases[i].storedSurname, kNoMenu, 25));
  EXPECT_EQ(visibleRecords(h.dir / "tovll.dat", 70), expected);
}

// "jans" offers Ans Jansen, Cor Jansma and Dirk De Jansen in the order of the file, and passes
// over Berg. Dirk is found although his surname field starts with "De". Refusing all three ends in
// two notices and changes nothing. The second search takes Ans and changes only her first name;
// the three n answers leave prefix, surname and group alone.
TEST(Pupils, SearchOffersEveryMatchInFileOrderAndMendingANameKeepsTheOwnMenu) {
  Harness h(kOpenTeacherPart + kPupilMenu + R"(
key b
expect 5 25 leerling-gegevens veranderen
expect 23 27 druk na de naam op <enter>
type jans
key Enter
expect 13 20 Bent U op zoek naar:
expect 15 20 "Ans Jansen "
expect 17 20 "uit groep: Groep 5a J/N"
key n
expect 15 20 "Cor Jansma "
expect 17 31 "Groep 6 J/N"
key n
expect 15 20 "Dirk De Jansen "
key n
expect 15 30 Dit waren alle leerlingen
expect 17 30 met Jans
expect 19 30 aan het begin van de achternaam.
key x
expect 17 25 Niet bestaande leerlingen
expect 19 25 kunnen niet gewijzigd worden.
key x
expect 23 22 Nog meer leerlingen veranderen ? J/N
key j
type jans
key Enter
key j
expect 14 15 "Ans Jansen "
expect 16 15 "uit groep: Groep 5a"
expect 18 15 Wilt U deze gegevens veranderen ? J/N
key j
expect 10 10 TE CORRIGEREN LEERLINGGEGEVENS
expect 12 10 "De  voornaam  is:    Ans"
expect 12 57 veranderen? J/N
expect 16 10 "De achternaam is:    Jansen"
expect 18 10 "De groepsnaam is:    Groep 5a"
key j
expect 12 24 "wordt: "
type anna
key Enter
key n n n
key n
)" + kPupilMenu.substr(6) + kBackToMain + kLeaveProgram);
  SmallSchool school;
  school.write(h.dir);
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_TRUE(h.backend->scriptDone());
  const auto pupils = visibleRecords(h.dir / "tovll.dat", 70);
  // This has to be an ASSERT: the next line takes the first element, and going on with an empty
  // list would read outside it.
  ASSERT_EQ(pupils.size(), 4u);
  EXPECT_EQ(pupils[0], pupilBytes(1, 1, "Anna", "", "Jansen", "abc", 30)) << "the own menu and time stay";
  // Results point to a pupil by number, not by name, so a new name must leave tovres.dat as it
  // was.
  EXPECT_EQ(fileBytes(h.dir / "tovres.dat"), joined(school.results) + kResultEnd);
}

// Bas keeps his number 2 when he moves, which is why his results stay valid without being
// rewritten. Group 1 was waiting for him, so its turn has to go to somebody still in it: pupil 3
// belongs to group 2 and is passed over, and pupil 4 gets the turn.
TEST(Pupils, MovingAPupilKeepsResultsAndTimeAndMovesTheTurnOn) {
  Harness h(kOpenTeacherPart + kPupilMenu + R"(
key b
type berg
key Enter
key j
key j
key n n n
expect 18 57 veranderen? J/N
key j
expect 18 10 "Plaatst U deze leerling in groep: Groep 5a J/N"
key n
expect 18 10 "Plaatst U deze leerling in groep: Groep 6 J/N "
key j
expect 23 22 Nog meer leerlingen veranderen ? J/N
key n
)" + kPupilMenu.substr(6) + kBackToMain + kLeaveProgram);
  SmallSchool school;
  // Bas gets a menu of his own for this test only. With the usual blank one, the loss of the menu
  // on moving could not be seen.
  school.pupils[1] = pupilBytes(2, 1, "Bas", "v.d.", "Berg", "xyz", 30);
  school.write(h.dir);
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_TRUE(h.backend->scriptDone());
  // Group 2 has the time 25, so the 30 in this record can only be his own.
  EXPECT_EQ(visibleRecords(h.dir / "tovll.dat", 70)[1], pupilBytes(2, 2, "Bas", "v.d.", "Berg", kNoMenu, 30))
      << "the new group's menu applies, the own time stays";
  EXPECT_EQ(fileBytes(h.dir / "tovres.dat"), joined(school.results) + kResultEnd);
  // Bas's turn in group 1 passes to the next pupil of the group, Dirk.
  EXPECT_EQ(visibleRecords(h.dir / "tovgroep.dat", 119)[0], groupBytes(1, "Groep 5a", kAllGames, 4, 30));
}

// The first search finds nobody and leads back to the question about going on. The second needs
// only "be" to find Berg, and the deletion has to be confirmed once more after the pupil is
// chosen.
TEST(Pupils, DeletingAPupilRemovesHisResults) {
  Harness h(kOpenTeacherPart + kPupilMenu + R"(
key c
expect 5 25 leerling-gegevens verwijderen.
type xyz
key Enter
expect 15 30 Dit waren alle leerlingen
key x
expect 17 23 Zo'n naam zit niet in het bestand
expect 19 23 en kan dus ook niet verwijderd worden.
key x
expect 23 15 Doorgaan met verwijderen van leerlinggegevens J/N
key j
type be
key Enter
key j
expect 8 15 Verwijderen van leerling en al zijn/haar scores
expect 12 25 Wilt u leerling:
expect 14 25 "Bas v.d. Berg "
expect 16 25 verwijderen ?
expect 23 32 verwijderen? J/N
key j
key n
)" + kPupilMenu.substr(6) + kBackToMain + kLeaveProgram);
  SmallSchool school;
  school.write(h.dir);
  // Taken before the run, because the program rewrites this file.
  const auto resultsSize = std::filesystem::file_size(h.dir / "tovres.dat");
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_TRUE(h.backend->scriptDone());
  // The others keep their records byte for byte, numbers included. The numbers are then 1, 3 and
  // 4: the gap is not closed, as results and turns refer to them.
  EXPECT_EQ(visibleRecords(h.dir / "tovll.dat", 70),
            (std::vector<std::string>{school.pupils[0], school.pupils[2], school.pupils[3]}));
  // The six results belong to pupils 1, 2, 3, 2, 4 and 1. Those at positions 1 and 3 are Bas's and
  // go; the rest keep their order.
  EXPECT_EQ(visibleRecords(h.dir / "tovres.dat", 10),
            (std::vector<std::string>{school.results[0], school.results[2], school.results[4], school.results[5]}));
  // The file does not shrink although two results are gone. Its size therefore says nothing about
  // the number of results, and a reader must stop at the end record.
  EXPECT_EQ(std::filesystem::file_size(h.dir / "tovres.dat"), resultsSize);
  // The turn passes from 2 to 4, because pupil 3 is in the other group.
  EXPECT_EQ(visibleRecords(h.dir / "tovgroep.dat", 119)[0], groupBytes(1, "Groep 5a", kAllGames, 4, 30));
}

// After the notice the pupil menu returns at once, without the question about more pupils.
TEST(Pupils, AFullDiskStoresNothingAndSaysSo) {
  Harness h(kOpenTeacherPart + kPupilMenu + R"(
key a
type eva
key Enter
key Enter
type smit
key Enter
key j
expect 9 16 De nieuwe leerling is niet opgeslagen.
expect 11 16 Het bestand tovll.dat kan niet worden geschreven.
expect 14 16 Misschien is de schijf vol
key x
)" + kPupilMenu.substr(6) + kBackToMain + kLeaveProgram);
  SmallSchool().write(h.dir);
  const std::string before = fileBytes(h.dir / "tovll.dat");
  // The school is written first and the hook set afterwards. With its files already there the
  // teacher's part opens although writing is refused, so the fault comes only when the pupil is
  // stored.
  h.ctx->data.where.beforeWrite = [](std::string_view) { return false; };
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_TRUE(h.backend->scriptDone());
  EXPECT_EQ(fileBytes(h.dir / "tovll.dat"), before);
}

}  // namespace
}  // namespace tov
