#include "teacher/main_menu.h"

#include <optional>
#include <span>

#include "figures/figures.h"
#include "play/banners.h"
#include "play/turns.h"
#include "teacher/banners.h"
#include "teacher/data_notice.h"
#include "teacher/game_menus.h"
#include "teacher/groups.h"
#include "teacher/pupils.h"
#include "teacher/speed_menu.h"
#include "teacher/system_date.h"
#include "teacher/trace.h"
#include "ui/dialogs.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

// keys lists the letters of rows in upper case, the form in which the choices are compared; a row
// whose letter is not there could not be chosen.
struct MenuScreen {
  std::string_view name;  // for the trace
  BannerRow title;
  std::span<const BannerRow> rows;
  std::string_view keys;
};

constexpr BannerRow kMainRows[] = {
    {8, 30, 15, "a - een groep aan 't werk"}, {10, 30, 15, "b - scores en beurtbriefjes"},
    {12, 30, 15, "c - keuzemenu's"},          {14, 30, 15, "d - leerlinggegevens"},
    {16, 30, 15, "e - groepsgegevens"},       {18, 30, 15, "f - animatiesnelheid"},
    {20, 30, 15, "g - algemene informatie"},  {22, 30, 15, "s - stop"},
};
constexpr MenuScreen kMainMenu{"main", {6, 30, 14, "HOOFDMENU"}, kMainRows, "ABCDEFGS"};

constexpr BannerRow kScoresRows[] = {
    {8, 25, 15, "a - beurtbriefjes printen"},
    {10, 25, 15, "b - individuele scores bekijken"},
    {12, 25, 15, "c - individuele scores printen"},
    {14, 25, 15, "d - alle scores van een groep bekijken"},
    {16, 25, 15, "e - alle scores van een groep printen"},
    {18, 25, 15, "f - groepsgemiddelden bekijken"},
    {20, 25, 15, "g - groepsgemiddelden printen"},
    // The added choice takes the free row under g, so that every other row stays where it was.
    {21, 25, 15, "h - grafieken van de voortgang printen"},
    {22, 25, 15, "s - stop"},
};
constexpr MenuScreen kScoresMenu{"scores", {6, 25, 14, "SCORES"}, kScoresRows, "ABCDEFGHS"};

// The first line of both notices, on row 12; the rows of either list carry on from row 14.
constexpr BannerRow kNoDataFirst{12, 16, 4, "Deze opdracht lukt niet, omdat er nog geen"};
constexpr BannerRow kNoScoresRows[] = {{14, 16, 4, "scores in het databestand zitten."}};
constexpr BannerRow kNoGroupsRows[] = {
    {14, 16, 4, "leerlingen en groepen in het databestand zitten."},
    {16, 16, 4, "Deze moet U eerst invoeren."},
    {18, 16, 4, "Eerst groepsnamen en daarna leerlingen."},
};

void drawRow(device::Screen& s, const BannerRow& row) {
  s.setColor(row.colour);
  textAt(s, row.row, row.column, row.text);
}

void drawMenuTexts(device::Screen& s, const MenuScreen& menu) {
  drawRow(s, menu.title);
  for (const BannerRow& row : menu.rows) drawRow(s, row);
}

// A key of a menu that shows itself as a banner (the settings, pupil and group menus).
char bannerMenuKey(Stage& stage, TeacherBanner banner, std::string_view name) {
  showTeacherBanner(stage, banner);
  const char key = keyFromSet(stage.dev, "ABCS");
  traceTeacherChoice(stage.dev, name, key);
  return key;
}

bool noGroupsOrPupils(const DataCounters& c) { return c.highestGroupNumber == 0 || c.highestPupilNumber == 0; }

// ---- operations that plug in here: the group at work, the game menus and the reports ----

enum class After { stay, leaveTeacherPart };

// The group at work. When its turns are over the teacher's part ends and the start menu follows:
// the children are at the computer, not the teacher.
After groupAtWork(GameContext& play, DataStore& data) {
  // The two results are separate: a failure shows its notice, and cycleRan alone decides whether
  // the teacher's part ends, even after such a notice.
  const GroupTurns turns = runGroupTurns(play, data);
  if (!turns.status.ok()) showDataFault(play.dev, turns.operation, turns.whatFailed, turns.status);
  return turns.cycleRan ? After::leaveTeacherPart : After::stay;
}
// The game menus per group and per pupil, and the overview of own menus (key A, B or C).
void gameMenuOperation(GameContext& play, DataStore& data, char key) { gameMenuChoice(play.dev, data, key); }
// The turn notes, the score listings, the group averages and the progress in pictures; key A
// to H as in the scores menu, where A, C, E, G and H print. The reports begin with the pupil search and the period
// question of the teacher's part.
void scoreReport(GameContext& play, DataStore& data, const ReportSettings& settings, char key) {
  device::Device& dev = play.dev;
  ReportDialogs dialogs;
  // The callbacks hold dev and data by reference, so both must outlive the report that calls them.
  dialogs.findPupil = [&]() -> std::optional<RecordNumber> {
    const FoundPupil found = findPupil(dev, data);
    // The empty optional tells the report that no pupil was chosen; the record number is used only
    // after found has been checked.
    if (!found.found) return std::nullopt;
    return found.pupilRecordNumber;
  };
  dialogs.askPeriod = [&](std::string_view name) {
    const ChosenDate period = askScoreRange(dev, name);
    return ReportPeriod{period.code, period.text};
  };
  runScoreReport(ReportContext{dev, data, settings, std::move(dialogs)}, key);
}

// ---- the sub-menus ----

bool isPrintingChoice(char key) {
  return key == 'A' || key == 'C' || key == 'E' || key == 'G' || key == 'H';
}

void scoresSubMenu(GameContext& play, DataStore& data, const ReportSettings& reports) {
  Stage& stage = play.stage;
  std::string& lastKey = play.game.lastKey;
  for (;;) {
    lastKey.clear();
    clearInnerArea(stage.screen());
    drawMenuTexts(stage.screen(), kScoresMenu);
    const char key = keyFromSet(stage.dev, kScoresMenu.keys);
    traceTeacherChoice(stage.dev, kScoresMenu.name, key);
    lastKey = std::string(1, key);
    // The question about the printer's state is for paper; a file or a PDF needs no answer.
    // Pictures on a printer of characters only: the report tells so before any question.
    if (isPrintingChoice(key) && stage.dev.printer().printsOnPaper() &&
        (key != 'H' || stage.dev.printer().takesPictures())) {
      showTeacherBanner(stage, TeacherBanner::printerReminder);
      if (askYesNo(stage.dev, "", 19, 42, 11) == 'N') lastKey.clear();
    }
    if (lastKey == "S") {
      lastKey.clear();
      return;
    }
    if (!lastKey.empty()) scoreReport(play, data, reports, lastKey[0]);
  }
}

void settingsSubMenu(GameContext& play, DataStore& data) {
  std::string& lastKey = play.game.lastKey;
  lastKey.clear();
  // Each round draws the banner again, as the operations take over the screen. S ends the loop
  // before lastKey is set to it.
  for (char key; (key = bannerMenuKey(play.stage, TeacherBanner::settingsMenu, "settings")) != 'S';) {
    lastKey = std::string(1, key);
    gameMenuOperation(play, data, key);
  }
  lastKey.clear();
}

void pupilSubMenu(GameContext& play, DataStore& data) {
  device::Device& dev = play.dev;
  auto& s = dev.screen();
  std::string& lastKey = play.game.lastKey;
  bool pupilsChanged = false;
  // Pupils belong to a group, so without one the menu is not even shown. The main menu has set
  // lastKey to D by now, which gives the notice about groups and pupils.
  if (data.counters.highestGroupNumber == 0) {
    showNoDataNotice(dev, lastKey);
    return;
  }
  lastKey.clear();
  for (char key; (key = bannerMenuKey(play.stage, TeacherBanner::pupilMenu, "pupils")) != 'S';) {
    lastKey = std::string(1, key);
    // Adding is tested before the pupil count, since it is how the first pupil gets in.
    if (key == 'A') {
      addPupils(dev, data);
    } else if (data.counters.highestPupilNumber == 0) {
      showNoDataNotice(dev, lastKey);
    } else if (key == 'B') {
      // With |= the operation runs each time and an earlier true is kept; a short-circuiting ||
      // with the flag in front would skip later changes once it was set.
      pupilsChanged |= changePupils(dev, data);
    } else {
      pupilsChanged |= deletePupils(dev, data);
    }
  }
  filledBox(s, 87, 285, 1188, 1180, 7);
  // The repair runs once on leaving the menu, not after each change, and only if something was
  // changed.
  if (pupilsChanged) {
    // A turn pointer may name a pupil who left the group: it moves on to the next one.
    s.setColor(15);
    textAt(s, 16, 20, "De veranderingen worden nu verwerkt");
    showPleaseWait(s);
    const DataStatus status = repairTurnPointers(data, TurnRepair::followRemoved);
    traceTurnRepair(dev, TurnRepair::followRemoved);
    if (!status.ok()) showDataFault(dev, "repairTurnPointers", "De beurtvolgorde is niet bijgewerkt.", status);
    filledBox(s, 87, 285, 1188, 1180, 7);
  }
  s.setColor(15);
  lastKey.clear();
}

void groupSubMenu(GameContext& play, DataStore& data) {
  device::Device& dev = play.dev;
  std::string& lastKey = play.game.lastKey;
  lastKey.clear();
  for (char key; (key = bannerMenuKey(play.stage, TeacherBanner::groupMenu, "groups")) != 'S';) {
    lastKey = std::string(1, key);
    // Only adding is open while there is no group; renaming and deleting need one.
    if (key == 'A')
      addGroup(dev, data);
    else if (data.counters.highestGroupNumber == 0)
      showNoDataNotice(dev, lastKey);
    else if (key == 'B')
      renameGroups(dev, data);
    else
      deleteGroups(dev, data);
  }
  lastKey.clear();
}

void drawMainMenu(Stage& stage) {
  clearInnerArea(stage.screen());
  drawFigures(stage, 1, 1, 12, 4, 27, 20, 20, -45, 115, 10, 0, -1, 1);
  drawMenuTexts(stage.screen(), kMainMenu);
}

}  // namespace

void showNoDataNotice(device::Device& dev, std::string_view lastKey) {
  auto& s = dev.screen();
  // M is the main menu's sign for missing results; any other text gives the notice about groups
  // and pupils.
  const bool noScores = lastKey == "M";
  traceNoData(dev, noScores);
  filledBox(s, 87, 180, 1188, 1180, 7);
  drawRow(s, kNoDataFirst);
  // The span type is spelled out because the two arrays differ in length and the conditional needs
  // one common type.
  for (const BannerRow& row : noScores ? std::span<const BannerRow>(kNoScoresRows) : kNoGroupsRows) drawRow(s, row);
  pressAnyKey(dev);
  filledBox(s, 87, 180, 1188, 1180, 7);
}

TeacherExit teacherMainMenu(GameContext& play, DataStore& data, const ReportSettings& reports) {
  Stage& stage = play.stage;
  device::Device& dev = play.dev;
  clearInnerArea(dev.screen());
  showPleaseWait(dev.screen());
  if (!checkSystemDate(dev)) return TeacherExit::endProgram;
  if (const DataSurvey survey = prepareDataFiles(data); !survey.status.ok()) {
    showDataFault(dev, "prepareDataFiles", "Het leerkrachtendeel kan nu niet open.", survey.status);
    return TeacherExit::startMenu;
  }
  std::string& lastKey = play.game.lastKey;
  lastKey.clear();
  for (;;) {
    drawMainMenu(stage);
    char key = keyFromSet(dev, kMainMenu.keys);
    traceTeacherChoice(dev, kMainMenu.name, key);
    // Refusals: the group at work, the scores and the game menus need groups and pupils, the
    // scores also results.
    if ((key == 'A' || key == 'B' || key == 'C') && noGroupsOrPupils(data.counters)) key = 'L';
    if (key == 'B' && data.counters.nextResultSlot == 1) key = 'M';
    lastKey = std::string(1, key);
    switch (key) {
      case 'A':
        if (groupAtWork(play, data) == After::leaveTeacherPart) return TeacherExit::startMenu;
        break;
      case 'B': scoresSubMenu(play, data, reports); break;
      case 'C': settingsSubMenu(play, data); break;
      case 'D': pupilSubMenu(play, data); break;
      case 'E': groupSubMenu(play, data); break;
      case 'F': speedSettingMenu(stage, data.where); break;
      case 'G': showTeacherBanner(stage, TeacherBanner::information, data.where.dir); break;
      case 'L':
      case 'M': showNoDataNotice(dev, lastKey); break;
      default: return TeacherExit::startMenu;  // S
    }
  }
}

}  // namespace tov
