// Scripted runs through the game menus of groups and pupils and the overview of own menus,
// checked against the data files byte for byte and the colours of the titles on the page.
#include "teacher/game_menus.h"

#include <gtest/gtest.h>

#include <set>

#include "device/snapshot.h"
#include "support/harness.h"
#include "teacher/teacher_files.h"

namespace tov {
namespace {

using namespace testing;

// The attributes a text cell is drawn in, apart from its background (the grey of the face, or
// black on a page without the backdrop).
std::set<int> cellColours(const device::Screen& s, int row, int column) {
  std::set<int> colours;
  for (int y = (row - 1) * device::kCellHeight; y < row * device::kCellHeight; ++y)
    for (int x = (column - 1) * device::kCellWidth; x < column * device::kCellWidth; ++x)
      if (s.attributeAt(x, y) != 7 && s.attributeAt(x, y) != 0) colours.insert(s.attributeAt(x, y));
  return colours;
}

// The colour of every game title on the editing screen: 15 chosen, 3 not.
std::string titleColours(const device::Screen& s) {
  std::string shown;
  for (int n = 1; n <= 25; ++n) {
    const std::set<int> c = cellColours(s, n <= 15 ? 6 + n : n - 9, n <= 15 ? 10 : 40);
    shown += c == std::set<int>{15} ? 'W' : c == std::set<int>{3} ? 'c' : '?';
  }
  return shown;
}

std::string answers(std::string_view yesNo) {
  std::string keys = "key";
  for (char c : yesNo) keys += std::string(" ") + c;
  return keys + "\n";
}

const std::string kFindGroup = "type 5a\nkey Enter\n";

struct School {
  std::vector<std::string> groups = {groupBytes(1, "Groep 5a", kAllGames, 11, 25),
                                     groupBytes(2, "Groep 6", "abc", kEnd, 25)};
  std::vector<std::string> pupils = {
      pupilBytes(11, 1, "Ans", "", "Jansen", "", 25), pupilBytes(12, 1, "Bas", "v.d.", "Berg", "abc", 30),
      pupilBytes(13, 2, "Cor", "", "Jansma", "", 25), pupilBytes(14, 1, "Dirk", "", "Smit", "xyz", 25),
      pupilBytes(15, 1, "Eva", "", "Kok", "", 40)};
  void write(const std::filesystem::path& dir) const { writeDataFiles(dir, groups, pupils, {}); }
  // A walk through the groups ends by restarting the groups whose turns were all taken.
  std::string groupFileAfterAWalk(const std::string& first) const {
    return first + groupBytes(2, "Groep 6", "abc", 13, 25) + kGroupEnd;
  }
};

TEST(GameMenus, ChoosingACAndQStoresThreeLettersAndTwentyTwoBlanks) {
  Harness h(kFindGroup + R"s(
expect 5 20 "HET HUIDIGE KEUZEMENU van Groep: Groep 5a"
expect 18 40 "SPEELTIJD:   25  minuten"
expect 7 10 a + blokken bouwen
expect 21 10 o + visjes keren
expect 7 40 p + erbij en eraf
expect 16 40 z + super snel keren
key j
key j
expect 5 20 "HET NIEUWE  KEUZEMENU"
expect 23 20 "Te spelen spelletjes: (J of N intikken)"
)s" + answers("jnjnnnnnnnnnnnnnjnnnnnnnn") +
            "expect 18 40 \"Speeltijd veranderen? J/N\"\nkey n\nexpect 15 30 Dit waren alle groepen\nkey x\n");
  School school;
  school.write(h.dir);
  groupGameMenus(h.ctx->dev, h.ctx->data);
  EXPECT_TRUE(h.backend->scriptDone());
  EXPECT_EQ(fileBytes(h.dir / "tovgroep.dat"), school.groupFileAfterAWalk(groupBytes(1, "Groep 5a", "acq", 11, 25)));
  EXPECT_EQ(fileBytes(h.dir / "tovll.dat"), joined(school.pupils) + kPupilEnd) << "the time stayed";
}

TEST(GameMenus, AMenuWithoutGamesIsStoredBlankAndShownAndStoredAsFullTheNextTime) {
  Harness h(kFindGroup + "key j j\n" + answers(std::string(25, 'n')) + "key n\nkey x\n" + kFindGroup +
            "expect 23 25 \"Dit keuzemenu veranderen ? J/N\"\nkey n\nkey x\n");
  School school;
  school.write(h.dir);
  groupGameMenus(h.ctx->dev, h.ctx->data);
  EXPECT_EQ(fileBytes(h.dir / "tovgroep.dat"), school.groupFileAfterAWalk(groupBytes(1, "Groep 5a", "", 11, 25)));

  h.dev->discardKeys();
  groupGameMenus(h.ctx->dev, h.ctx->data);
  EXPECT_TRUE(h.backend->scriptDone());
  EXPECT_EQ(fileBytes(h.dir / "tovgroep.dat"),
            school.groupFileAfterAWalk(groupBytes(1, "Groep 5a", kAllGames, 11, 25)));
}

TEST(GameMenus, TheTitlesShowWhichGamesTheMenuHolds) {
  struct Case {
    std::string menu, keys, colours, stored;
  };
  const std::string pattern = "jnnjnnjnnjnnjnnjnnjnnjnnj";
  const Case cases[] = {
      {"acq", "key n\n", "WcWcccccccccccccWcccccccc", "acq"},
      {"", "key n\n", std::string(25, 'W'), kAllGames},
      // Each title is shown again in its new colour as it is answered.
      {kAllGames, "key j j\n" + answers(pattern) + "key n\n", "WccWccWccWccWccWccWccWccW", "adgjmptwz"},
  };
  for (const Case& c : cases) {
    Harness h(c.keys);
    std::string menu = c.menu, time = " 25";
    editGameMenu(h.ctx->dev, menu, time, "Groep: Groep 5a");
    EXPECT_EQ(titleColours(h.ctx->screen()), c.colours) << "menu '" << c.menu << "'";
    EXPECT_EQ(menu, c.stored);
    EXPECT_EQ(time, " 25");
    EXPECT_TRUE(h.backend->scriptDone());
  }
}

TEST(GameMenus, ANewGroupTimeGoesToThePupilsWithTheOldOneAndTheOverviewShowsWhoDeviates) {
  Harness h(kFindGroup + "key j n j\nkey 3 0\nkey x\n" + kFindGroup + R"(
expect 3 3 "Groep 5a   "
expect 3 40 gele ll. hebben een eigen keuzemenu
expect 5 5 " 1:  Ans Jansen"
expect 6 5 " 2:  Bas v.d. Berg"
expect 8 5 " 4:  Eva Kok"
expect 23 3 "Alle eigen keuzemenu's gelijk maken aan 't groepskeuzemenu ? J/N"
key j
expect 15 30 Dit waren alle groepen
key x
)");
  School school;
  school.pupils[1] = pupilBytes(12, 1, "Bas", "v.d.", "Berg", "", 25);
  school.pupils[3] = pupilBytes(14, 1, "Dirk", "", "Smit", "", 25);
  school.write(h.dir);
  groupGameMenus(h.ctx->dev, h.ctx->data);
  EXPECT_EQ(fileBytes(h.dir / "tovgroep.dat"),
            school.groupFileAfterAWalk(groupBytes(1, "Groep 5a", kAllGames, 11, 30)));
  const std::vector<std::string> carried = {
      pupilBytes(11, 1, "Ans", "", "Jansen", "", 30), pupilBytes(12, 1, "Bas", "v.d.", "Berg", "", 30),
      school.pupils[2] /* another group */, pupilBytes(14, 1, "Dirk", "", "Smit", "", 30),
      pupilBytes(15, 1, "Eva", "", "Kok", "", 40)};
  EXPECT_EQ(fileBytes(h.dir / "tovll.dat"), joined(carried) + kPupilEnd);

  h.dev->discardKeys();
  // Only Eva, with her own 40 minutes, is yellow; J brings her back to the group.
  struct Seen {
    std::set<int> ans, eva;
  } seen;
  h.onWait = [&](device::Device& d) {
    if (seen.eva.empty() && device::textDumpCp437(d.screen())[22].find("Alle eigen") != std::string::npos) {
      seen.ans = cellColours(d.screen(), 5, 10);
      seen.eva = cellColours(d.screen(), 8, 10);
    }
  };
  ownMenuOverview(h.ctx->dev, h.ctx->data);
  EXPECT_TRUE(h.backend->scriptDone());
  EXPECT_EQ(seen.ans, std::set<int>{15});
  EXPECT_EQ(seen.eva, std::set<int>{14});
  std::vector<std::string> back = carried;
  back[4] = pupilBytes(15, 1, "Eva", "", "Kok", "", 30);
  EXPECT_EQ(fileBytes(h.dir / "tovll.dat"), joined(back) + kPupilEnd);
}

TEST(GameMenus, TheOverviewOfALargeGroupWarnsWithoutCoveringAnEntry) {
  for (int members : {45, 46, 48, 51, 53}) {
    SCOPED_TRACE(std::to_string(members) + " members");
    Harness h(kFindGroup + "key x\nkey x\n");
    std::vector<std::string> pupils;
    for (int i = 1; i <= members; ++i)
      pupils.push_back(pupilBytes(static_cast<std::int16_t>(10 + i), 1, "Kind", "", "Nummer" + std::to_string(i), "", 25));
    // The caption says "Groep" once, whether the name holds the word or not.
    const bool named = members % 2 == 0;
    writeDataFiles(h.dir, {groupBytes(1, named ? "Groep 5a" : "Klas 5a", kAllGames, kEnd, 25)}, pupils, {});
    std::vector<std::string> shown;
    h.onWait = [&](device::Device& d) {
      const auto dump = device::textDumpCp437(d.screen());
      if (shown.empty() && dump[22].find("DRUK EEN TOETS") != std::string::npos) {
        shown = dump;
      }
    };
    ownMenuOverview(h.ctx->dev, h.ctx->data);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[2].substr(2, 17), named ? "Groep 5a         " : "Groep Klas 5a    ");
    // Every entry listed reads whole: nothing was drawn over it.
    for (int n = 1; n <= std::min(members, 51); ++n) {
      const int row = 5 + (n - 1) % 17, column = 5 + 25 * ((n - 1) / 17);
      const std::string entry = " " + std::to_string(n) + (n < 10 ? ":  " : ": ") + "Kind Nummer" + std::to_string(n);
      EXPECT_EQ(shown[static_cast<std::size_t>(row - 1)].substr(static_cast<std::size_t>(column - 1), entry.size()), entry) << n;
    }
    bool warned = false;
    for (const std::string& line : shown) warned = warned || line.find("TE GROTE GROEP.") != std::string::npos;
    EXPECT_EQ(warned, members > 45);
  }
}

TEST(GameMenus, PupilMenus) {
  // Ans has the group's menu and time; N leaves at once.
  Harness h(R"(
type Jansen
key Enter
expect 17 31 "Groep 5a J/N"
key j
expect 13 15 Ans Jansen
expect 15 15 "heeft nu het groepsspelletjesmenu.                    "
expect 17 15 "met als groepsspeeltijd  25 min."
expect 19 15 "Wilt U dit veranderen ? J/N"
key n
type Berg
key Enter
key j
expect 15 15 "heeft nu een eigen spelletjesmenu."
expect 17 15 "met als eigen speeltijd  30 min."
key j
expect 5 20 "HET HUIDIGE KEUZEMENU van Bas v.d. Berg"
expect 18 40 "SPEELTIJD:   30  minuten"
key j j
)" + answers(std::string(25, 'j')) + R"(key n
expect 23 14 "Nog meer individuele keuzemenu's samenstellen ? J/N"
key j
type Smit
key Enter
key j
expect 15 15 "heeft nu een eigen spelletjesmenu                    "
expect 17 15 "met als groepsspeeltijd  25 min."
expect 19 15 "Gelijk maken aan het groepsmenu ? J/N"
key j
)");
  School school;
  school.write(h.dir);
  pupilGameMenus(h.ctx->dev, h.ctx->data);
  EXPECT_EQ(fileBytes(h.dir / "tovll.dat"), joined(school.pupils) + kPupilEnd) << "Ans is unchanged";
  h.dev->discardKeys();
  // Bas: every game is the group's menu, so no own menu; his own time stays. Dirk: brought back
  // to the group, and the screen is left without the question for more.
  pupilGameMenus(h.ctx->dev, h.ctx->data);
  EXPECT_TRUE(h.backend->scriptDone());
  school.pupils[1] = pupilBytes(12, 1, "Bas", "v.d.", "Berg", "", 30);
  school.pupils[3] = pupilBytes(14, 1, "Dirk", "", "Smit", "", 25);
  EXPECT_EQ(fileBytes(h.dir / "tovll.dat"), joined(school.pupils) + kPupilEnd);
  EXPECT_EQ(fileBytes(h.dir / "tovgroep.dat"), joined(school.groups) + kGroupEnd);
}

}  // namespace
}  // namespace tov
