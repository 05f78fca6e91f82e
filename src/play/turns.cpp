/*
 * Takes a group from its selection by name through a cycle of turns. runGroupTurns puts completed
 * turn pointers back, walks the matching groups and gets a queue of pupil numbers from
 * chooseStartPupil. Cycle then calls the pupils in queue order and rewrites the group record as it
 * goes, so the file tells where to resume. The start levels and best scores that the games use are
 * worked out from the stored results and placed in the shared GameState. A failed read or write
 * travels back in GroupTurns for the caller to show.
 */
#include "play/turns.h"

#include <algorithm>
#include <bitset>
#include <optional>
#include <vector>

#include "games/catalogue.h"
#include "play/choice_menu.h"
#include "play/events.h"
#include "play/member_list.h"
#include "text/text.h"
#include "ui/dialogs.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

constexpr int kTopLevel = 8;

std::string fullNameOf(const PupilRecord& p) { return composeFullName(p.firstName, p.surnamePrefix, p.surname); }

// "ROEP": the child is called by name and asked to come.
void showCall(device::Screen& s, const std::string& name) {
  textAt(s, 23, 30, text::spaces(30));  // "even geduld"
  s.setColor(8);
  // A long name gives way to the words after it.
  constexpr std::string_view kTurn = " is nu aan de beurt";
  // The room is the columns from 20 up to and including kInnerLastColumn, less the 19 characters
  // of kTurn, so the cut falls in the name and not in the sentence.
  constexpr std::size_t kRoom = kInnerLastColumn - 20 + 1 - kTurn.size();
  textAt(s, 12, 20, name.substr(0, std::min(name.size(), kRoom)) + std::string(kTurn));
  textAt(s, 16, 20, text::repeatChar(45, '-'));
  textAt(s, 14, 20, "ROEP  ");
  s.setColor(11);
  printToEdge(s, name);
  s.setColor(14);
  textAt(s, 18, 30, "BEN JE DAAR  ");
  s.setColor(11);
  printToEdge(s, name);
  s.setColor(14);
  textAt(s, 22, 30, "Druk op ");
  s.setColor(11);
  s.printText("J(a)");
  s.setColor(14);
  s.printText(" of ");
  s.setColor(11);
  s.printText("N(ee)");
  s.setColor(15);
}

void showHello(device::Screen& s, const std::string& name) {
  filledBox(s, 87, 185, 1188, 1050, 7);
  textAt(s, 14, 30, "HALLO  ");
  s.setColor(11);
  printToEdge(s, name);
  s.setColor(15);
  textAt(s, 17, 30, "Wil je spelen ?");
}

void showTurnOver(device::Device& dev, const std::string& name) {
  auto& s = dev.screen();
  clearInnerArea(s);
  s.setColor(8);
  textAt(s, 8, 20, "Je beurt is voorbij ");
  s.setColor(4);
  printToEdge(s, name);
  s.setColor(15);
  dev.playMusic(">D4D2<B4>D4C4<B8G2");
}

void showEverybodyHadATurn(device::Device& dev) {
  auto& s = dev.screen();
  clearInnerArea(s);
  s.setColor(15);
  textAt(s, 15, 25, "Iedereen heeft een beurt gehad.");
  textAt(s, 17, 25, "Roep de leerkracht.");
  pressAnyKey(dev);
}

// What a pupil plays in a turn: the own menu, else the group's. A group menu the teacher left
// without any game stands for every game, played for the pupil's own time (an empty menu would
// make the choice menu free play: six hours, no name, no records).
std::string turnMenu(const PupilRecord& pupil, const GroupRecord& group) {
  // Trimmed before the test, so that a menu field of nothing but blanks counts as empty and falls
  // through to the group's menu.
  std::string menu = pupil.ownGameMenu;
  trimTrailingBlanks(menu);
  if (menu.empty()) {
    menu = group.gameMenu;
    trimTrailingBlanks(menu);
  }
  return menu.empty() ? std::string(gameLetters) : menu;
}

// One run through the queue for one group. It works on its own copy of the group record, whose
// nextTurn it changes and writes back whole at position_, a record number counted from 1. Faults
// go into the caller's GroupTurns, which must outlive the Cycle.
class Cycle {
 public:
  Cycle(GameContext& ctx, DataStore& data, GroupRecord group, RecordNumber position, GroupTurns& out)
      : ctx_(ctx), dev_(ctx.dev), data_(data), group_(std::move(group)), position_(position), out_(out) {}

  void run(const std::vector<std::int16_t>& queue, const std::vector<std::int16_t>& members);

 private:
  // done covers a turn played, a turn declined and an absent child alike: the pointer moves on.
  // stopped and fault leave it at this child. pupilMissing ends the cycle as if it were completed.
  enum class Call { done, stopped, pupilMissing, fault };
  Call callPupil(std::int16_t p);
  void storeNextTurn(std::int16_t next, const char* when);
  // The first failure is kept and later ones are dropped, so the notice names where the trouble
  // began.
  void keepFault(const DataStatus& status, std::string_view whatFailed) {
    if (status.ok() || !out_.status.ok()) return;
    out_.status = status;
    out_.operation = "runGroupTurns";
    out_.whatFailed = std::string(whatFailed);
  }

  GameContext& ctx_;
  device::Device& dev_;
  DataStore& data_;
  GroupRecord group_;
  RecordNumber position_;
  GroupTurns& out_;
};

// The copy takes the new pointer even when the write fails. The cycle goes on, and the next write
// carries the then current pointer.
void Cycle::storeNextTurn(std::int16_t next, const char* when) {
  group_.nextTurn = next;
  const DataStatus status = rewriteGroupAt(data_, position_, group_);
  traceNextTurn(dev_, group_.groupNumber, next, when, status.ok());
  keepFault(status, "De beurtvolgorde van de groep is niet opgeslagen.");
}

void Cycle::run(const std::vector<std::int16_t>& queue, const std::vector<std::int16_t>& members) {
  auto& s = ctx_.screen();
  GameState& gs = ctx_.game;
  drawBackdrop(dev_, 1);
  showPleaseWait(s);
  // Loaded once for the whole cycle; a failure is noted but does not keep the children from
  // playing.
  keepFault(loadFastRecords(data_, members, gs.fastRecords), "De records van de groep zijn niet gelezen.");
  // The chosen first child is written at once, so that a cycle cut short by a power failure
  // resumes where the teacher wanted it to start.
  if (!queue.empty() && queue.front() != group_.nextTurn) storeNextTurn(queue.front(), "start");
  for (std::size_t i = 0; i < queue.size() && queue[i] != kEndMark; ++i) {
    const Call call = callPupil(queue[i]);
    if (call == Call::stopped || call == Call::fault) {
      // The child being called is the first of the next cycle.
      storeNextTurn(queue[i], "brokenOff");
      return;
    }
    // A queued number without a pupil record ends the calling, and the rest of the queue is not
    // called. The closing steps below then set the end mark.
    if (call == Call::pupilMissing) break;
    // Written after the turn and not before it, so an interruption during play leaves the pointer
    // at this child. With queue 12, 15, 18 the pointer becomes 15 after pupil 12 and the end mark
    // after pupil 18.
    storeNextTurn(i + 1 < queue.size() ? queue[i + 1] : kEndMark, "afterTurn");
  }
  showEverybodyHadATurn(dev_);
  // After a full queue the pointer already holds the end mark. This write is what sets it when the
  // loop broke off at a missing pupil or the queue was empty, and it puts the cycleEnd event in
  // the trace.
  storeNextTurn(kEndMark, "cycleEnd");
}

// Handles one child from the call to the end of the turn. The pupil file is read anew for each
// call, and pupil refers into that list, so the list has to live until the return.
Cycle::Call Cycle::callPupil(std::int16_t p) {
  auto& s = ctx_.screen();
  GameState& gs = ctx_.game;
  // Cleared before the first possible return, so that the previous child's levels do not linger
  // when the pupil cannot be read.
  gs.startLevels.fill(0);
  const RecordList<PupilRecord> pupils = readPupils(data_);
  if (!pupils.status.ok()) {
    keepFault(pupils.status, "De beurten zijn afgebroken.");
    return Call::fault;
  }
  const auto found = std::find_if(pupils.records.begin(), pupils.records.end(),
                                  [p](const PupilRecord& r) { return r.pupilNumber == p; });
  if (found == pupils.records.end()) return Call::pupilMissing;
  const PupilRecord& pupil = *found;
  const std::string menu = turnMenu(pupil, group_);
  const std::string minutes = text::numberText(pupil.playingTime);
  gs.pupilName = pupil.firstName;
  trimTrailingBlanks(gs.pupilName);
  const std::string name = fullNameOf(pupil);
  // Has to come before the choice menu, since the games take their starting level from
  // startLevels. A read failure is noted and the child is still called.
  keepFault(loadStartLevels(data_, p, gs.startLevels), "De niveaus van de spelletjes zijn niet gelezen.");

  showCall(s, name);
  const char present = keyFromSet(dev_, std::string{'J', 'N', device::kCtrlS});
  if (present == device::kCtrlS) {
    traceCall(dev_, p, false, false, true);
    return Call::stopped;
  }
  if (present == 'N') {
    traceCall(dev_, p, false, false, false);
    clearInnerArea(s);
    return Call::done;
  }
  showHello(s, name);
  // Ctrl-S is not among the keys here: the cycle can be broken off at the call by name, not at
  // this question.
  const bool plays = keyFromSet(dev_, "JN") == 'J';
  traceCall(dev_, p, true, plays, false);
  if (!plays) {
    clearInnerArea(s);
    return Call::done;
  }
  gameChoiceMenu(ctx_, data_, menu, minutes, p);
  showTurnOver(dev_, name);
  return Call::done;
}

void showGroupName(device::Screen& s, const GroupRecord& g) {
  drawListScreen(s, 150);
  s.setColor(14);
  textAt(s, 2, 5, "Naam van de groep is: ");
  s.setColor(11);
  s.printText(storedText(g.groupName, GroupRecord::kNameWidth));
  s.setColor(15);
}

// For a failure before a cycle has begun: cycleRan keeps its false.
GroupTurns refused(const DataStatus& status, std::string_view whatFailed) {
  GroupTurns out;
  out.status = status;
  out.operation = "runGroupTurns";
  out.whatFailed = std::string(whatFailed);
  return out;
}

}  // namespace

// Works in two passes over levels: first the highest level reached in a game is gathered, then it
// is turned into a starting level. The second pass runs even after a failed read, so the entries
// from 1 to numberOfGames come out at 1 or higher.
DataStatus loadStartLevels(const DataStore& data, std::int16_t pupilNumber, std::array<std::int16_t, 26>& levels) {
  levels.fill(0);
  const RecordList<ResultRecord> results = readRecords<ResultRecord>(data.where);
  for (const ResultRecord& r : results.records) {
    // A damaged result (no such game, no such level) counts for nothing.
    if (r.pupilNumber != pupilNumber || r.gameNumber < 1 || r.gameNumber > numberOfGames || r.level < 1 ||
        r.level > kTopLevel)
      continue;
    levels[r.gameNumber] = std::max(levels[r.gameNumber], r.level);
  }
  // A highest level of 8 gives 6 and 4 gives 2. Levels 1 to 3, and the 0 of a game without
  // results, give 1.
  for (int g = 1; g <= numberOfGames; ++g)
    levels[g] = static_cast<std::int16_t>(levels[g] < 4 ? 1 : levels[g] - 2);
  return results.status;
}

// Slot 0 is for game l and slot 1 for game z. Both are reset first, so after a failed read of the
// results they are empty and do not hold another group's records.
DataStatus loadFastRecords(const DataStore& data, std::span<const std::int16_t> memberList,
                           RecordEntry (&records)[2]) {
  for (RecordEntry& r : records) r = RecordEntry{};
  // Membership number by number: pupil 512 of another group is not members 1 and 2.
  std::bitset<kEndMark + 1> isMember;
  // Zero and negative numbers are skipped because they cannot index the bit set; its size leaves
  // room for the end mark as the highest index.
  for (std::int16_t m : memberList)
    if (m > 0) isMember.set(static_cast<std::size_t>(m));
  std::optional<std::int16_t> holder[2];
  const RecordList<ResultRecord> results = readRecords<ResultRecord>(data.where);
  if (!results.status.ok()) return results.status;
  for (const ResultRecord& r : results.records) {
    if (r.pupilNumber <= 0 || !isMember.test(static_cast<std::size_t>(r.pupilNumber))) continue;
    const int slot = r.gameNumber == games::l ? 0 : r.gameNumber == games::z ? 1 : -1;
    // An equal score is passed over too, which leaves the record with the earlier result in the
    // file.
    if (slot < 0 || r.score <= records[slot].bestScore) continue;
    records[slot].bestScore = r.score;
    holder[slot] = r.pupilNumber;
  }
  // The names are looked up after the scan, so without a record in either game the pupil file is
  // not read.
  if (!holder[0] && !holder[1]) return {};

  const RecordList<PupilRecord> pupils = readPupils(data);
  for (int slot = 0; slot < 2; ++slot) {
    if (!holder[slot]) continue;
    const auto p = std::find_if(pupils.records.begin(), pupils.records.end(),
                                [&](const PupilRecord& r) { return r.pupilNumber == *holder[slot]; });
    // A holder who is no longer in the pupil file leaves the score standing without a name filled
    // in.
    if (p != pupils.records.end()) records[slot].holderName = fullNameOf(*p);
  }
  return pupils.status;
}

// The pointers are repaired before the groups are read, so that the records in memory, which Cycle
// later writes back whole, already hold the repaired pointers.
GroupTurns runGroupTurns(GameContext& ctx, DataStore& data) {
  device::Device& dev = ctx.dev;
  auto& s = ctx.screen();
  // Groups whose turns were all taken start again with their first member.
  if (DataStatus st = repairTurnPointers(data, TurnRepair::restartCompleted); !st.ok())
    return refused(st, "De beurten kunnen nu niet beginnen.");
  RecordList<GroupRecord> groups = readGroups(data);
  if (!groups.status.ok()) return refused(groups.status, "De beurten kunnen nu niet beginnen.");

  const std::string search = askGroupSearch(dev, 1, 3);
  // r is kept between rounds: the inner loop moves it to the next match, and the step of the outer
  // loop goes past a group that was shown but not chosen.
  for (std::size_t r = 0;; ++r) {
    while (r < groups.records.size() && !groupMatches(search, groups.records[r].groupName)) ++r;
    if (r >= groups.records.size()) {
      showEndOfList(dev, search, 1, 2);
      return {};
    }
    const GroupRecord& group = groups.records[r];
    showGroupName(s, group);
    const RecordList<PupilRecord> pupils = readPupils(data);
    if (!pupils.status.ok()) return refused(pupils.status, "De beurten kunnen nu niet beginnen.");
    const bool hasMembers = std::any_of(pupils.records.begin(), pupils.records.end(),
                                        [&](const PupilRecord& p) { return p.groupNumber == group.groupNumber; });
    // An end mark that is still there after the repair is treated like a group without members: a
    // message, then on to the next match.
    if (group.nextTurn == kEndMark || !hasMembers) {
      textAt(s, 16, 10, "Er zitten geen leerlingen in groep ");
      s.setColor(11);
      s.printText(storedText(group.groupName, GroupRecord::kNameWidth));
      s.setColor(15);
      pressAnyKey(dev);
      continue;
    }
    std::vector<std::int16_t> queue, members;
    // The answer -1 leaves without a cycle and 1 starts one; any other answer goes on to the next
    // matching group. The two lists are made inside the loop, so numbers of a group passed over do
    // not get into the next queue.
    const int answer = chooseStartPupil(dev, data, 4, 5, group.groupNumber, group.nextTurn, queue, members, 1);
    if (answer == -1) {
      drawBackdrop(dev, 2);
      return {};
    }
    if (answer == 1) {
      GroupTurns out;
      // r counts from 0 and record positions from 1, hence the 1 added. This holds as long as
      // groups.records keeps the order of the file without gaps.
      Cycle(ctx, data, group, static_cast<RecordNumber>(r) + 1, out).run(queue, members);
      out.cycleRan = true;
      // The last child's levels and the group's records stay with the group: free play
      // afterwards starts every game at level 1, as after start-up.
      ctx.game.startLevels.fill(0);
      ctx.game.pupilName.clear();
      return out;
    }
  }
}

}  // namespace tov
