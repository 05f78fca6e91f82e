/*
 * Adds, renames and deletes groups in dialogue with the teacher. Renaming and deleting follow one
 * pattern: ask for a search text, read the group file afresh each round, let nextMatch find the
 * next fitting index, show that group and act on the answer. Only the search text and the index
 * carry over between rounds, so the index must move on past a group that stays and stand still
 * after one that is deleted. A walk that reaches the end restarts the completed turns; one stopped
 * with S or by a file fault does not.
 */
#include "teacher/groups.h"

#include <filesystem>
#include <vector>

#include "games/catalogue.h"
#include "play/member_list.h"
#include "teacher/data_notice.h"
#include "teacher/trace.h"
#include "text/text.h"
#include "ui/dialogs.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

// The list screen of one group: its name in the header and its members below.
void showGroupScreen(device::Device& dev, const DataStore& data, const GroupRecord& group) {
  auto& s = dev.screen();
  drawListScreen(s, 150);
  s.setColor(11);
  textAt(s, 2, 10, "Naam van de groep is: " + storedText(group.groupName, GroupRecord::kNameWidth));
  s.setColor(15);
  std::vector<std::int16_t> queue, members;
  // The two lists live for this call alone: the walks want the members on the screen, not the turn
  // order.
  chooseStartPupil(dev, data, 4, 5, group.groupNumber, group.nextTurn, queue, members, 0);
}

// The first group from index `from` on whose name holds the search text.
std::size_t nextMatch(const std::vector<GroupRecord>& groups, std::size_t from, const std::string& search) {
  while (from < groups.size() && !groupMatches(search, groups[from].groupName)) ++from;
  // With no match left this is groups.size(), also for an empty list, so a caller must test the
  // index before using it.
  return from;
}

}  // namespace

// A refused repair is reported and no more; the caller still closes its walk. The trace is written
// before the status is looked at, so it marks the attempt and not its success.
void restartCompletedTurns(device::Device& dev, DataStore& data, const char* operation) {
  const DataStatus status = repairTurnPointers(data, TurnRepair::restartCompleted);
  traceTurnRepair(dev, TurnRepair::restartCompleted);
  if (!status.ok()) showDataFault(dev, operation, "De beurtvolgorde is niet bijgewerkt.", status);
}

void addGroup(device::Device& dev, DataStore& data) {
  auto& s = dev.screen();
  filledBox(s, 87, 180, 1188, 1180, 7);
  s.setColor(14);
  textAt(s, 5, 25, "De volgende groepen heeft u al:");
  textAt(s, 7, 12, ".......");
  const RecordList<GroupRecord> groups = readGroups(data);
  if (!groups.status.ok()) {
    showDataFault(dev, "addGroup", "Er kan nu geen groep bij.", groups.status);
    return;
  }
  s.setColor(15);
  // Columns of fifteen names: two at columns 12 and 40; more groups take more, narrower columns
  // to the face's edge (five of eleven at most), and what does not fit even then is left out.
  constexpr int kRows = 15, kFirst = 12, kNameWidth = 10;
  // Rounds up to whole columns, with two as the least: 30 groups give (30 + 14) / 15 = 2 columns,
  // 31 give 45 / 15 = 3.
  const int columns = std::max(2, static_cast<int>((groups.records.size() + kRows - 1) / kRows));
  const int step = columns == 2 ? 28 : std::max(kNameWidth + 1, (kInnerLastColumn + 1 - kFirst) / columns);
  // Counts the column starts from 12 onward that still leave ten positions for a name before the
  // edge, times fifteen rows. The loop below stops there, so no column begins too far to the
  // right.
  const std::size_t room = static_cast<std::size_t>(kRows * ((kInnerLastColumn + 1 - kFirst - kNameWidth) / step + 1));
  // Fills downward first: with two columns, index 17 lands on row 7 + 2 = 9 and column 12 + 28 =
  // 40.
  for (std::size_t i = 0; i < groups.records.size() && i < room; ++i)
    textAt(s, 7 + static_cast<int>(i) % kRows, kFirst + step * (static_cast<int>(i) / kRows),
           groups.records[i].groupName);
  if (askYesNo(dev, "Wilt u hieraan nog een groep toevoegen ?", 23, 17, 14) != 'J') return;

  filledBox(s, 87, 180, 1188, 1180, 7);
  s.setColor(14);
  textAt(s, 23, 26, "Druk na de naam op: <enter>");
  std::string name = enterText(dev, 1, "Hoe heet de nieuwe groep?", 12, 12);
  s.setColor(15);
  // The whole line goes, also a name typed up to the face's edge.
  textAt(s, 12, 12, text::spaces(kInnerLastColumn - 12 + 1));
  GroupRecord group = newGroupRecord(std::move(name));
  // The argument types select the data store's addGroup here, not this dialogue again. The record
  // is traced only after the file has accepted it.
  if (const DataStatus status = addGroup(data, group); !status.ok()) {
    showDataFault(dev, "addGroup", "De nieuwe groep is niet opgeslagen.", status);
    return;
  }
  traceGroupAdded(dev, group);
  textAt(s, 12, 22, "De nieuwe groep ");
  s.setColor(11);
  s.printText(storedText(group.groupName, GroupRecord::kNameWidth));
  s.setColor(15);
  textAt(s, 14, 22, "bevat nog geen leerlingen.");
  textAt(s, 16, 22, "Leerlingen in de groep zetten doet U");
  textAt(s, 18, 22, "via: nieuwe leerlingen invoeren.");
  pressAnyKey(dev);
}

// The group number is not set here. The playing time matters beyond the group itself, because
// newPupilRecord copies it into each pupil who is added to the group.
GroupRecord newGroupRecord(std::string typedName) {
  capitaliseWords(typedName);
  GroupRecord group;
  group.groupName = std::move(typedName);
  group.gameMenu = std::string(gameLetters);
  group.nextTurn = kEndMark;
  group.playingTime = 25;
  return group;
}

// Each round rereads the file, so the list shown includes the names changed so far. The index
// moves on after a yes as well as a no, so a group whose new name still matches the search is not
// offered twice.
void renameGroups(device::Device& dev, DataStore& data) {
  auto& s = dev.screen();
  const std::string search = askGroupSearch(dev, 4, 1);
  std::size_t at = 0;
  for (;;) {
    RecordList<GroupRecord> groups = readGroups(data);
    if (!groups.status.ok()) {
      showDataFault(dev, "renameGroups", "De groepen kunnen nu niet worden veranderd.", groups.status);
      return;
    }
    at = nextMatch(groups.records, at, search);
    s.clearScreen();
    if (at >= groups.records.size()) {
      showEndOfList(dev, search, 1, 2);
      restartCompletedTurns(dev, data, "renameGroups");
      return;
    }
    GroupRecord& group = groups.records[at];
    showGroupScreen(dev, data, group);
    const char answer = askYesNo(dev, "Wilt U de naam van deze groep veranderen ?", 23, 17, 14);
    if (answer == 'S') {
      showEndOfList(dev, search, 1, 2);
      return;
    }
    if (answer == 'J') {
      textAt(s, 2, 10, text::spaces(40));
      textAt(s, 23, 17, text::spaces(43));
      s.setColor(14);
      textAt(s, 23, 56, "daarna: <enter>");
      std::string name = enterText(dev, 1, "Typ de nieuwe naam:", 23, 10);
      capitaliseWords(name);
      group.groupName = name;
      // Record numbers count from 1 and the index from 0: the group at index 0 is record 1. A
      // refused write ends the walk, while names changed earlier in it remain.
      if (const DataStatus status = rewriteGroupAt(data, static_cast<RecordNumber>(at) + 1, group); !status.ok()) {
        showDataFault(dev, "renameGroups", "De nieuwe naam is niet opgeslagen.", status);
        return;
      }
      traceGroupRenamed(dev, group);
    }
    ++at;
  }
}

void deleteGroups(device::Device& dev, DataStore& data) {
  auto& s = dev.screen();
  std::error_code ec;
  // The error code form reports a missing file through ec instead of throwing, and the test below
  // treats that like a file without groups.
  const auto length = std::filesystem::file_size(data.where.dir / GroupRecord::kFileName, ec);
  // A group file no longer than its end record has never held a group.
  if (ec || length <= GroupRecord::kLength + 1) {
    drawBackdrop(dev, 2);
    return;
  }
  const std::string search = askGroupSearch(dev, 4, 2);
  std::size_t at = 0;
  for (;;) {
    const RecordList<GroupRecord> groups = readGroups(data);
    if (!groups.status.ok()) {
      showDataFault(dev, "deleteGroups", "Er kan nu geen groep worden verwijderd.", groups.status);
      return;
    }
    at = nextMatch(groups.records, at, search);
    if (at >= groups.records.size()) {
      restartCompletedTurns(dev, data, "deleteGroups");
      drawBackdrop(dev, 2);
      return;
    }
    // Refers into this round's list, which deleteGroupAt does not touch, so the number is still
    // there for the trace after the record has gone.
    const GroupRecord& group = groups.records[at];
    showGroupScreen(dev, data, group);
    s.setColor(12);
    textAt(s, 23, 17, "Denk na voor U op ja drukt !!!");
    // The warning holds its row for two seconds before the question is put in the same place.
    dev.delaySeconds(2);
    const char answer = askYesNo(dev, "Wilt U deze groep verwijderen? ", 23, 17, 14);
    if (answer == 'S') {
      drawBackdrop(dev, 2);
      return;
    }
    // S and N are dealt with before the deletion, which runs for whatever answer is left; an extra
    // answer from askYesNo would need its own branch here.
    if (answer == 'N') {
      ++at;
      continue;
    }
    showPleaseWait(s);
    // Results first, then the pupils, then the group: an interruption never leaves a result
    // without its pupil or a pupil without a group. The next group moves into this place.
    if (const DataStatus status = deleteGroupAt(data, static_cast<RecordNumber>(at) + 1); !status.ok()) {
      showDataFault(dev, "deleteGroups", "Het verwijderen is niet afgemaakt.", status);
      return;
    }
    traceGroupDeleted(dev, group.groupNumber);
  }
}

}  // namespace tov
