/*
 * Lets the teacher set which games a group or a single pupil may play and for how many minutes.
 * gameMenuChoice leads to three screens: one changes groups, one changes single pupils, one lists
 * the pupils who differ from their group and can bring them back in line. The first two share
 * editGameMenu, which changes just the texts it is given; the callers store the result. A blank
 * pupil menu stands for the group's menu, and a blank group menu for every game. Menus and times
 * are read from and written to the data store, and a failed write is shown and ends the screen.
 */
#include "teacher/game_menus.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "games/catalogue.h"
#include "play/member_list.h"
#include "teacher/data_notice.h"
#include "teacher/groups.h"
#include "teacher/pupils.h"
#include "teacher/trace.h"
#include "text/text.h"
#include "ui/dialogs.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

// Game n on the editing screen: 1-15 down the left column from row 7, 16-25 down the right.
void titlePosition(int n, int& row, int& column) {
  // Both columns start at row 7: game 16 gives 16 - 9 = 7 and game 25 ends at row 16, which leaves
  // row 18 from column 40 free for the playing time.
  row = n <= 15 ? 6 + n : n - 9;
  column = n <= 15 ? 10 : 40;
}

void showTitle(device::Screen& s, int n, bool chosen) {
  int row = 0, column = 0;
  titlePosition(n, row, column);
  s.setColor(chosen ? 15 : 3);
  textAt(s, row, column, gameTitle(n));
}

// Games count from 1 and their letters from 0, hence n - 1; n must lie within 1 to numberOfGames.
bool holdsGame(std::string_view menu, int n) { return menu.find(gameLetters[n - 1]) != std::string_view::npos; }

// Takes a copy, so the record the text comes from keeps its blanks.
std::string trimmed(std::string text) {
  trimTrailingBlanks(text);
  return text;
}

// The minutes of a time text as typed or as numberText gives them.
int minutesOf(const std::string& timeText) { return std::atoi(timeText.c_str()); }

// The clamp comes before the cast because a value outside 16 bits has no defined result there:
// 40000 becomes 32767.
std::int16_t asMinutes(double minutes) {
  return static_cast<std::int16_t>(std::clamp(std::nearbyint(minutes), -32768.0, 32767.0));
}

// A blank group menu stands for every game, wherever a pupil's menu is held against it.
std::string effectiveGroupMenu(const std::optional<GroupRecord>& group) {
  // A pupil without a group is treated like one whose group has a blank menu.
  const std::string menu = group ? trimmed(group->gameMenu) : std::string();
  return menu.empty() ? std::string(gameLetters) : menu;
}

// A different time is enough: a pupil with a blank menu but 15 minutes in a group that plays 20
// counts as deviating.
bool deviates(const PupilRecord& p, const GroupRecord& g) {
  return !trimmed(p.ownGameMenu).empty() || p.playingTime != g.playingTime;
}

// Builds the menu anew from one answer per game. The letters are added in game order, whatever
// order the old menu had, which matters where menus are compared as texts.
void chooseGames(device::Device& dev, std::string& menu) {
  auto& s = dev.screen();
  s.setColor(8);
  textAt(s, 5, 24, "NIEUWE ");
  s.setColor(14);
  textAt(s, 23, 20, "Te spelen spelletjes: (J of N intikken)");
  menu.clear();
  for (int n = 1; n <= numberOfGames; ++n) {
    int row = 0, column = 0;
    titlePosition(n, row, column);
    // The answer stays visible behind the title.
    const bool chosen = askYesNo(dev, gameTitle(n), row, column, 12) == 'J';
    if (chosen) menu += gameLetters[n - 1];
    showTitle(s, n, chosen);
  }
  textAt(s, 23, 20, text::spaces(40));
}

// Waits for exactly two digits. The dots of the prompt stand 26 places after column 40, so the
// digits typed at column 66 fall over them.
void typeTime(device::Device& dev, std::string& timeText) {
  auto& s = dev.screen();
  timeText.clear();
  s.setColor(11);
  textAt(s, 18, 40, "Hoeveel minuten? (10-99)  ..");
  for (int i = 0; i < 2; ++i) {
    timeText += keyFromSet(dev, "0123456789");
    textAt(s, 18, 66, timeText);
  }
  // Keeps the second digit in view for a moment before the caller goes on.
  dev.delaySeconds(0.5);
}

enum class Walk { goOn, stop };

// Shows a failure itself, so a caller has only to leave the screen on false. The trace gets the
// record as it was written, which is filled in only after success.
bool storePupilMenu(device::Device& dev, DataStore& data, RecordNumber position, double minutes, std::string_view menu) {
  PupilRecord stored;
  const DataStatus status = setPupilMenu(data, position, minutes, menu, &stored);
  if (!status.ok()) {
    showDataFault(dev, "pupilGameMenus", "Het keuzemenu is niet opgeslagen.", status);
    return false;
  }
  tracePupilMenu(dev, stored);
  return true;
}

// One pupil's menu; stop when the teacher answered so that the screen is left at once.
Walk onePupilMenu(device::Device& dev, DataStore& data) {
  auto& s = dev.screen();
  filledBox(s, 87, 180, 1188, 1180, 7);
  s.setColor(14);
  textAt(s, 5, 22, "Keuzemenu's van individuele leerlingen");
  const FoundPupil found = findPupil(dev, data);
  // A failed read ends the whole round, whereas a pupil who is not found still leads to the
  // question about another one.
  if (!found.status.ok()) return Walk::stop;
  if (!found.found) return Walk::goOn;
  PupilRecord pupil = found.pupil;
  const std::string name = joinFullName(s, 1, pupil.firstName, pupil.surnamePrefix, pupil.surname, 13, 15);
  std::string own = trimmed(found.pupil.ownGameMenu);
  const std::string group = effectiveGroupMenu(found.group);
  const bool groupTime = found.pupilTimeText == found.groupTimeText;
  const std::string timeLine =
      std::string("met als ") + (groupTime ? "groeps" : "eigen ") + "speeltijd " + found.pupilTimeText + " min.";
  s.setColor(15);
  // The short way back to the group's menu is offered only to a pupil with an own menu and the
  // group's time. The others get a plain question, where N leaves the screen; N to the short way
  // goes on to the editor instead.
  if (own.empty() || !groupTime) {
    textAt(s, 15, 15, std::string("heeft nu ") + (own.empty() ? "het groeps" : "een eigen ") + "spelletjesmenu." +
                          text::spaces(20));
    textAt(s, 17, 15, timeLine);
    if (askYesNo(dev, "Wilt U dit veranderen ?", 19, 15, 14) == 'N') return Walk::stop;
  } else {
    textAt(s, 15, 15, "heeft nu een eigen spelletjesmenu" + text::spaces(20));
    textAt(s, 17, 15, timeLine);
    if (askYesNo(dev, "Gelijk maken aan het groepsmenu ?", 19, 15, 14) == 'J') {
      // The empty menu makes the pupil follow the group again. The result is not needed, since the
      // screen is left either way and a failure has been shown by then.
      storePupilMenu(dev, data, found.pupilRecordNumber, found.group->playingTime, "");
      return Walk::stop;
    }
  }
  // The editor starts from the games the pupil plays now. If they are left as they are, the
  // comparison below finds the group's menu and a blank one is stored, so later changes to the
  // group still reach this pupil.
  if (own.empty()) own = group;
  std::string timeText = found.pupilTimeText;
  editGameMenu(dev, own, timeText, name);
  // A menu equal to the group's is no menu of the pupil's own.
  if (own == group) own.clear();
  return storePupilMenu(dev, data, found.pupilRecordNumber, minutesOf(timeText), own) ? Walk::goOn : Walk::stop;
}

// "Groep " and the name, unless the name says "Groep" itself ("Groep 3/4", not "Groep Groep 3/4").
std::string groupCaption(const std::string& name) {
  // Six characters tell a whole word from a longer one: "Groep 3" gives "GROEP " and stays as it
  // is, "Groepje" gives "GROEPJ" and gets the prefix. The five-letter form is for a name that is
  // just "Groep".
  std::string word = name.substr(0, 6);
  for (char& c : word) c = upperChar(c);
  return word == "GROEP" || word == "GROEP " ? name : "Groep " + name;
}

// The members of one group in columns of 17, those who deviate in yellow; the number of them.
int listDeviating(device::Screen& s, const GroupRecord& group, const std::vector<PupilRecord>& pupils) {
  constexpr int kListed = 51;  // three columns of 17; more would be written over the list
  drawListScreen(s, 190);
  s.setColor(11);
  textAt(s, 3, 3, groupCaption(trimmed(group.groupName)));
  s.setColor(8);
  textAt(s, 3, 40, "gele ll. hebben een eigen keuzemenu");
  int count = 0, deviating = 0, row = 5, column = 5;
  for (const PupilRecord& p : pupils) {
    if (p.groupNumber != group.groupNumber) continue;
    // Both counts go on past the last place on the screen: a 52nd pupil is not drawn, but still
    // counts for the size notice and for the number returned.
    ++count;
    const bool own = deviates(p, group);
    deviating += own ? 1 : 0;
    if (count > kListed) continue;
    // The extra blank for numbers below 10 makes each prefix four characters wide, so the names
    // line up.
    std::string entry = text::numberText(count) + (count < 10 ? ":  " : ": ") +
                        composeFullName(p.firstName, p.surnamePrefix, p.surname);
    // Columns lie 25 apart, so a cut at 23 keeps two blanks before the next one.
    if (entry.size() > 23) entry.resize(23);
    s.setColor(own ? 14 : 15);
    textAt(s, row, column, entry);
    // After row 21 the list goes on at row 5 of the next column: 5, then 30, then 55.
    if (++row > 21) {
      row = 5;
      column += 25;
    }
  }
  // The list fills every row of its three columns; the header has room beside the group's name.
  if (count > kLargestGroup) showGroupTooLarge(s, {292, 40, 602, 184, 2, 21});
  s.setColor(15);
  return deviating;
}

}  // namespace

// Changes menu and timeText in place and stores nothing. A blank menu comes back filled with every
// game even if the teacher changes nothing; timeText changes only when a new time is typed.
void editGameMenu(device::Device& dev, std::string& menu, std::string& timeText, std::string_view caption) {
  auto& s = dev.screen();
  if (menu.empty()) menu = std::string(gameLetters);
  clearInnerArea(s);
  s.setColor(11);
  textToEdge(s, 5, 20, "HET HUIDIGE KEUZEMENU van " + std::string(caption));
  s.setColor(14);
  textAt(s, 18, 40, "SPEELTIJD:       minuten");
  s.setColor(11);
  textAt(s, 18, 52, timeText);
  for (int n = 1; n <= numberOfGames; ++n) showTitle(s, n, holdsGame(menu, n));
  if (askYesNo(dev, "Dit keuzemenu veranderen ?", 23, 25, 14) == 'J') {
    // The leading blanks make this question as long as the one before it, 26 characters, so it
    // covers that one fully at the same place.
    if (askYesNo(dev, "   Spelletjes veranderen ?", 23, 25, 14) == 'J') chooseGames(dev, menu);
    if (askYesNo(dev, "Speeltijd veranderen?", 18, 40, 14) == 'J') typeTime(dev, timeText);
  }
  s.setColor(15);
}

// Reads the record afresh and changes only its menu and time, so the other fields keep what the
// file holds. stored may be null and is left untouched on failure.
DataStatus setPupilMenu(DataStore& data, RecordNumber pupilRecordNumber, double minutes, std::string_view menu,
                        PupilRecord* stored) {
  const RecordList<PupilRecord> pupils = readPupils(data);
  if (!pupils.status.ok()) return pupils.status;
  if (pupilRecordNumber < 1 || pupilRecordNumber > static_cast<RecordNumber>(pupils.records.size()))
    return DataStatus::failure(DataFault::noSuchRecord, PupilRecord::kFileName,
                               "record " + std::to_string(pupilRecordNumber));
  // Record numbers count from 1 and the list from 0: record 3 is at index 2.
  PupilRecord pupil = pupils.records[static_cast<std::size_t>(pupilRecordNumber - 1)];
  pupil.ownGameMenu = std::string(menu);
  pupil.playingTime = asMinutes(minutes);
  const DataStatus status = rewritePupilAt(data, pupilRecordNumber, pupil);
  if (stored && status.ok()) *stored = pupil;
  return status;
}

void groupGameMenus(device::Device& dev, DataStore& data) {
  const std::string search = askGroupSearch(dev, 4, 1);
  const RecordList<GroupRecord> groups = readGroups(data);
  if (!groups.status.ok()) {
    showDataFault(dev, "groupGameMenus", "De keuzemenu's kunnen nu niet worden veranderd.", groups.status);
    return;
  }
  for (std::size_t i = 0; i < groups.records.size(); ++i) {
    GroupRecord group = groups.records[i];
    if (!groupMatches(search, group.groupName)) continue;
    std::string menu = trimmed(group.gameMenu);
    std::string timeText = text::numberText(group.playingTime);
    const std::int16_t oldTime = group.playingTime;
    editGameMenu(dev, menu, timeText, "Groep: " + group.groupName);
    // A group whose menu was blank is stored with the games it was shown with.
    group.gameMenu = menu;
    group.playingTime = asMinutes(minutesOf(timeText));
    // The group is written before its pupils, so a failure here leaves their times as they were.
    if (const DataStatus status = rewriteGroupAt(data, static_cast<RecordNumber>(i) + 1, group); !status.ok()) {
      showDataFault(dev, "groupGameMenus", "Het keuzemenu van de groep is niet opgeslagen.", status);
      return;
    }
    traceGroupMenu(dev, group);
    if (group.playingTime == oldTime) continue;
    // The new time goes to the pupils who had the group's old one.
    const RecordList<PupilRecord> pupils = readPupils(data);
    DataStatus status = pupils.status;
    // The status in the condition also covers the read above: if that failed, no pupil is written.
    // With a change from 20 to 30 minutes, a pupil at 20 goes to 30 and one at 25 keeps 25.
    for (std::size_t j = 0; status.ok() && j < pupils.records.size(); ++j) {
      PupilRecord pupil = pupils.records[j];
      if (pupil.groupNumber != group.groupNumber || pupil.playingTime != oldTime) continue;
      pupil.playingTime = group.playingTime;
      status = rewritePupilAt(data, static_cast<RecordNumber>(j) + 1, pupil);
      if (status.ok()) tracePupilMenu(dev, pupil);
    }
    if (!status.ok()) {
      showDataFault(dev, "groupGameMenus", "De nieuwe speeltijd is niet bij alle leerlingen opgeslagen.", status);
      return;
    }
  }
  clearInnerArea(dev.screen());
  showEndOfList(dev, search, 1, 1);
  restartCompletedTurns(dev, data, "groupGameMenus");
}

void pupilGameMenus(device::Device& dev, DataStore& data) {
  do {
    if (onePupilMenu(dev, data) == Walk::stop) return;
    // Wipes the pupil's screen before the question about another one; a stop returns above without
    // asking it.
    filledBox(dev.screen(), 87, 180, 1188, 1180, 7);
  } while (askYesNo(dev, "Nog meer individuele keuzemenu's samenstellen ?", 23, 14, 14) != 'N');
}

void ownMenuOverview(device::Device& dev, DataStore& data) {
  const std::string search = askGroupSearch(dev, 4, 3);
  const RecordList<GroupRecord> groups = readGroups(data);
  if (!groups.status.ok()) {
    showDataFault(dev, "ownMenuOverview", "Het overzicht kan nu niet worden gemaakt.", groups.status);
    return;
  }
  for (const GroupRecord& group : groups.records) {
    if (!groupMatches(search, group.groupName)) continue;
    // Read again for each group, so the list includes what was rewritten for the groups before it.
    const RecordList<PupilRecord> pupils = readPupils(data);
    if (!pupils.status.ok()) {
      showDataFault(dev, "ownMenuOverview", "Het overzicht kan nu niet worden gemaakt.", pupils.status);
      return;
    }
    const int deviating = listDeviating(dev.screen(), group, pupils.records);
    char answer = 'N';
    // The offer to make the menus equal appears only if somebody deviates; otherwise a key press
    // leads on to the next group.
    if (deviating > 0)
      answer = askYesNo(dev, "Alle eigen keuzemenu's gelijk maken aan 't groepskeuzemenu ?", 23, 3, 8);
    else
      pressAnyKey(dev);
    if (answer != 'J') continue;
    for (std::size_t j = 0; j < pupils.records.size(); ++j) {
      PupilRecord pupil = pupils.records[j];
      if (pupil.groupNumber != group.groupNumber) continue;
      // Menu and time are both reset, as either one alone would keep the pupil on the list of
      // those who deviate.
      pupil.ownGameMenu.clear();
      pupil.playingTime = group.playingTime;
      if (const DataStatus status = rewritePupilAt(data, static_cast<RecordNumber>(j) + 1, pupil); !status.ok()) {
        showDataFault(dev, "ownMenuOverview", "Niet alle keuzemenu's zijn gelijk gemaakt.", status);
        return;
      }
      tracePupilMenu(dev, pupil);
    }
  }
  showEndOfList(dev, search, 1, 2);
  restartCompletedTurns(dev, data, "ownMenuOverview");
}

void gameMenuChoice(device::Device& dev, DataStore& data, char key) {
  switch (key) {
    case 'A': groupGameMenus(dev, data); break;
    case 'B': pupilGameMenus(dev, data); break;
    case 'C': ownMenuOverview(dev, data); break;
    default: break;
  }
}

}  // namespace tov
