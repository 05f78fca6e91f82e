/*
 * Adds, changes and deletes pupils, each in a loop that handles one pupil and then asks whether to
 * go on. Changing and deleting start with findPupil, which hands back a copy of the record and its
 * place in the pupil file; that place is what the later rewrite or deletion uses, so no pupil may
 * be removed in between. Names pass through typedPupilName when a pupil is added, and are compared
 * in their stored form. Changing and deleting report whether the teacher confirmed anything, which
 * tells the pupil menu to repair the turn pointers afterwards.
 */
#include "teacher/pupils.h"

#include <vector>

#include "teacher/data_notice.h"
#include "teacher/trace.h"
#include "text/text.h"
#include "ui/dialogs.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

// The work area: the inner area below the title rows.
void clearWorkArea(device::Screen& s) { filledBox(s, 87, 285, 1188, 1180, 7); }

std::string groupNameOf(const GroupRecord& g) { return storedText(g.groupName, GroupRecord::kNameWidth); }

// Sets position to the record number, counted from 1: among four groups a match at index 2 gives
// 3, and no match gives 5 with a null pointer. The pointer leads into the caller's vector and
// lasts no longer than that does.
const GroupRecord* groupNumbered(const std::vector<GroupRecord>& groups, std::int16_t number, RecordNumber& position) {
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (groups[i].groupNumber == number) {
      position = static_cast<RecordNumber>(i) + 1;
      return &groups[i];
    }
  position = static_cast<RecordNumber>(groups.size()) + 1;
  return nullptr;
}

// Offers the groups one by one for a new pupil; nothing when the teacher takes none.
std::optional<GroupRecord> chooseGroupForNewPupil(device::Device& dev, const std::vector<GroupRecord>& groups) {
  auto& s = dev.screen();
  // Without this exit the loop below would read groups[0] of an empty list.
  if (groups.empty()) {
    textAt(s, 18, 15, "Deze leerling zit niet in het bestand.");
    pressAnyKey(dev);
    return std::nullopt;
  }
  // The loop has no end condition. Past the last group it asks whether to go on, and unless the
  // answer is N it starts at the first group again in the same pass: with three groups, i = 3
  // brings the question and then group 0.
  for (std::size_t i = 0;; ++i) {
    if (i == groups.size()) {
      i = 0;
      textAt(s, 18, 44, text::spaces(26));
      if (askYesNo(dev, "Doorgaan met groepen te laten zien ?", 18, 15, 14) == 'N') return std::nullopt;
    }
    // The question above is 36 characters long and runs from column 15 to 50, over the place at
    // column 44 where the group name comes, so its tail has to be wiped.
    textAt(s, 18, 44, text::spaces(26));
    s.setColor(15);
    textAt(s, 18, 15, "Moet deze leerling in groep: ");
    if (askYesNo(dev, groupNameOf(groups[i]), 18, 44, 4) == 'J') return groups[i];
  }
}

// Adds one pupil; false when the files refused it and the operation must end.
bool addOnePupil(device::Device& dev, DataStore& data) {
  // A teacher who declines a double name or takes no group also gets true: nothing is stored, but
  // the operation may go on with the next pupil.
  auto& s = dev.screen();
  clearWorkArea(s);
  s.setColor(14);
  textAt(s, 10, 15, "DE NIEUWE LEERLING");
  textAt(s, 18, 30, "druk als iets goed is op <enter>");
  std::string first = enterText(dev, 1, "De voornaam is:       ", 12, 15);
  std::string prefix = enterText(dev, 2, "tussenvoegsels (v.d.):", 14, 15);
  std::string surname = enterText(dev, 1, "De achternaam is:     ", 16, 15);
  const PupilName typed = typedPupilName(std::move(first), std::move(prefix), std::move(surname));

  const RecordList<PupilRecord> pupils = readPupils(data);
  const RecordList<GroupRecord> groups = readGroups(data);
  // Both lists must be readable before anything is compared or offered; the first one that failed
  // is the one reported.
  for (const DataStatus* st : {&pupils.status, &groups.status})
    if (!st->ok()) {
      showDataFault(dev, "addPupils", "De nieuwe leerling is niet opgeslagen.", *st);
      return false;
    }
  // The comparison uses the field widths of the file, so that a typed name is judged as it would
  // be stored.
  const PupilName stored = storedPupilName(typed);
  for (const PupilRecord& p : pupils.records) {
    if (!samePerson(p, stored)) continue;
    textAt(s, 18, 30, text::spaces(35));
    s.setColor(4);
    // joinFullName gets a copy, so the typed name reaches the new record unaltered whatever
    // happens to these texts.
    PupilName shown = typed;
    textAt(s, 18, 15, joinFullName(s, 0, shown.first, shown.prefix, shown.surname, 0, 0) + " zit al in het bestand.");
    if (askYesNo(dev, "Toch invoeren", 20, 15, 14) != 'J') return true;
    textAt(s, 18, 15, text::spaces(30));
    textAt(s, 20, 15, text::spaces(30));
    // One confirmation is enough, even when several pupils bear this name.
    break;
  }

  const std::optional<GroupRecord> group = chooseGroupForNewPupil(dev, groups.records);
  if (!group) {
    s.setColor(4);
    textAt(s, 18, 15, "Zonder groepsnaam worden deze gegevens niet opgenomen.");
    textAt(s, 20, 15, "Een andere groepsnaam zult U eerst moeten invoeren.");
    pressAnyKey(dev);
    return true;
  }
  // Built from the typed name, not from the stored form, which served the comparison only.
  PupilRecord pupil = newPupilRecord(typed, *group);
  if (const DataStatus status = addPupil(data, pupil); !status.ok()) {
    showDataFault(dev, "addPupils", "De nieuwe leerling is niet opgeslagen.", status);
    return false;
  }
  tracePupilAdded(dev, pupil);
  return true;
}

// The group a changed pupil goes to: the groups in turn, round and round, until one is taken.
GroupRecord chooseNewGroup(device::Device& dev, const std::vector<GroupRecord>& groups) {
  // The list must not be empty: the first pass reads groups[0] and the step divides by the size.
  // There is no way out but J, so three groups come round as 0, 1, 2, 0 until one is taken.
  auto& s = dev.screen();
  for (std::size_t i = 0;; i = (i + 1) % groups.size()) {
    textAt(s, 18, 44, text::spaces(29));
    s.setColor(15);
    textAt(s, 18, 10, "Plaatst U deze leerling in groep: ");
    if (askYesNo(dev, groupNameOf(groups[i]), 18, 44, 4) == 'J') return groups[i];
  }
}

// stop follows a file fault that has already been shown. A pupil not found or a question declined
// gives goOn, so the teacher may try another.
enum class Step { goOn, stop };

// One pupil found and perhaps changed; sets changed when the teacher confirmed a change.
Step changeOnePupil(device::Device& dev, DataStore& data, bool& changed) {
  auto& s = dev.screen();
  clearWorkArea(s);
  const FoundPupil found = findPupil(dev, data);
  // findPupil has shown the fault itself; a second notice here would repeat it.
  if (!found.status.ok()) return Step::stop;
  if (!found.found) {
    clearWorkArea(s);
    s.setColor(15);
    textAt(s, 17, 25, "Niet bestaande leerlingen");
    textAt(s, 19, 25, "kunnen niet gewijzigd worden.");
    pressAnyKey(dev);
    return Step::goOn;
  }
  // Read again because findPupil returns just the pupil's own group, and a move needs them all.
  const RecordList<GroupRecord> groups = readGroups(data);
  if (!groups.status.ok()) {
    showDataFault(dev, "changePupils", "De leerling kan nu niet worden veranderd.", groups.status);
    return Step::stop;
  }
  // Edits go into this copy; found.pupil keeps the old group number, by which a move is recognised
  // further on.
  PupilRecord pupil = found.pupil;
  const std::string groupName = found.group ? groupNameOf(*found.group) : std::string();
  clearWorkArea(s);
  joinFullName(s, 1, pupil.firstName, pupil.surnamePrefix, pupil.surname, 14, 15);
  s.setColor(11);
  textAt(s, 16, 15, "uit groep: " + groupName);
  if (askYesNo(dev, "Wilt U deze gegevens veranderen ?", 18, 15, 14) != 'J') return Step::goOn;

  // Set at the confirmation, before any write, so it is also true when the rewrite fails or
  // nothing turns out different.
  changed = true;
  clearWorkArea(s);
  s.setColor(14);
  textAt(s, 10, 10, "TE CORRIGEREN LEERLINGGEGEVENS");
  textAt(s, 23, 27, "druk na invoer op <enter>");
  s.setColor(11);
  textAt(s, 12, 10, "De  voornaam  is:    " + pupil.firstName);
  textAt(s, 14, 10, "tussenvoegsel is:    " + pupil.surnamePrefix);
  textAt(s, 16, 10, "De achternaam is:    " + pupil.surname);
  textAt(s, 18, 10, "De groepsnaam is:    " + groupName);
  struct Part {
    int row;
    int mode;
    std::string* text;
  };
  // Each part points into the working copy, so an entry replaces that field at once and a refusal
  // leaves it as it was. The prefix uses mode 2, as it does for a new pupil.
  for (const Part& part : {Part{12, 1, &pupil.firstName}, Part{14, 2, &pupil.surnamePrefix}, Part{16, 1, &pupil.surname}}) {
    const char answer = askYesNo(dev, "veranderen?", part.row, 57, 14);
    textAt(s, part.row, 57, text::spaces(16));
    if (answer == 'J') *part.text = enterText(dev, part.mode, "wordt: ", part.row, 24);
  }
  const char moveAnswer = askYesNo(dev, "veranderen?", 18, 57, 14);
  textAt(s, 18, 57, text::spaces(16));
  // Without any group there is nowhere to go: the pupil stays where he or she is.
  if (moveAnswer == 'J' && !groups.records.empty()) {
    textAt(s, 23, 27, text::spaces(26));
    textAt(s, 18, 10, text::spaces(59));
    // Only the number is taken over from the chosen group; the pupil's playing time stays as it
    // was.
    pupil.groupNumber = chooseNewGroup(dev, groups.records).groupNumber;
  }
  // Applied to untouched names too. The prefix is merely trimmed and keeps its case, as in
  // typedPupilName.
  capitaliseWords(pupil.firstName);
  capitaliseWords(pupil.surname);
  trimTrailingBlanks(pupil.surnamePrefix);
  // A pupil who moves follows the new group's game menu; a mended name keeps the own menu.
  const bool moved = pupil.groupNumber != found.pupil.groupNumber;
  // Choosing the old group again is not a move, so the own menu survives it. Blanks over the full
  // width mean that the group's menu applies.
  if (moved) pupil.ownGameMenu = text::spaces(static_cast<int>(PupilRecord::kMenuWidth));
  if (const DataStatus status = rewritePupilAt(data, found.pupilRecordNumber, pupil); !status.ok()) {
    showDataFault(dev, "changePupils", "De veranderingen zijn niet opgeslagen.", status);
    return Step::stop;
  }
  tracePupilChanged(dev, pupil, moved);
  return Step::goOn;
}

// Shows the pupil found, asks for confirmation and removes the record together with the results.
// As in changeOnePupil, stop is for file faults alone.
Step deleteOnePupil(device::Device& dev, DataStore& data, bool& deleted) {
  auto& s = dev.screen();
  clearWorkArea(s);
  const FoundPupil found = findPupil(dev, data);
  if (!found.status.ok()) return Step::stop;
  if (!found.found) {
    clearWorkArea(s);
    s.setColor(15);
    textAt(s, 17, 23, "Zo'n naam zit niet in het bestand");
    textAt(s, 19, 23, "en kan dus ook niet verwijderd worden.");
    pressAnyKey(dev);
    return Step::goOn;
  }
  // A changeable copy for joinFullName, since found is const; it also supplies the number for the
  // trace once the record is gone.
  PupilRecord pupil = found.pupil;
  clearWorkArea(s);
  s.setColor(14);
  textAt(s, 8, 15, "Verwijderen van leerling en al zijn/haar scores");
  s.setColor(15);
  textAt(s, 12, 25, "Wilt u leerling: ");
  joinFullName(s, 1, pupil.firstName, pupil.surnamePrefix, pupil.surname, 14, 25);
  s.drawLine(100, 650, 1170, 730, 12, device::LineStyle::Box);
  s.setColor(15);
  textAt(s, 16, 25, "verwijderen ?");
  if (askYesNo(dev, "verwijderen?", 23, 32, 14) != 'J') return Step::goOn;
  // Set before the deletion starts, so that a deletion broken off halfway still leads to the
  // repair of the turn pointers.
  deleted = true;
  showPleaseWait(s);
  // The results go first, then the pupil: an interruption never leaves results without a pupil.
  if (const DataStatus status = deletePupilAt(data, found.pupilRecordNumber); !status.ok()) {
    showDataFault(dev, "deletePupils", "Het verwijderen is niet afgemaakt.", status);
    return Step::stop;
  }
  tracePupilDeleted(dev, pupil.pupilNumber);
  return Step::goOn;
}

}  // namespace

// The prefix is trimmed but not capitalised: "v.d. " becomes "v.d." and keeps its small letters.
PupilName typedPupilName(std::string first, std::string prefix, std::string surname) {
  capitaliseWords(first);
  capitaliseWords(surname);
  trimTrailingBlanks(first);
  trimTrailingBlanks(prefix);
  trimTrailingBlanks(surname);
  return {std::move(first), std::move(prefix), std::move(surname)};
}

// Gives the form that samePerson expects as its second argument; each part gets the width of its
// own field.
PupilName storedPupilName(const PupilName& n) {
  return {storedText(n.first, PupilRecord::kFirstNameWidth), storedText(n.prefix, PupilRecord::kPrefixWidth),
          storedText(n.surname, PupilRecord::kSurnameWidth)};
}

// Only the record's side is converted here, so stored must come from storedPupilName. The group
// plays no part: namesakes in different groups count as the same person.
bool samePerson(const PupilRecord& p, const PupilName& stored) {
  return storedText(p.firstName, PupilRecord::kFirstNameWidth) == stored.first &&
         storedText(p.surnamePrefix, PupilRecord::kPrefixWidth) == stored.prefix &&
         storedText(p.surname, PupilRecord::kSurnameWidth) == stored.surname;
}

// The pupil number is not set here. The playing time is a copy of the group's, held in the pupil's
// own record from then on.
PupilRecord newPupilRecord(const PupilName& typed, const GroupRecord& group) {
  PupilRecord pupil;
  pupil.groupNumber = group.groupNumber;
  pupil.firstName = typed.first;
  pupil.surnamePrefix = typed.prefix;
  pupil.surname = typed.surname;
  pupil.ownGameMenu = text::spaces(static_cast<int>(PupilRecord::kMenuWidth));
  pupil.playingTime = group.playingTime;
  return pupil;
}

// Callers look at status first and then at found: a fault and a search without result both leave
// found unset, but only the fault has a bad status.
FoundPupil findPupil(device::Device& dev, const DataStore& data) {
  auto& s = dev.screen();
  FoundPupil result;
  s.setColor(14);
  textAt(s, 23, 27, "druk na de naam op <enter>");
  std::string search = enterText(dev, 1, "Geef (het begin van) de achternaam: ", 14, 10);
  clearWorkArea(s);
  showPleaseWait(s);
  s.setColor(15);
  // The search below distinguishes capitals, and surnames are capitalised when they are entered,
  // so the search text must be treated alike.
  capitaliseWords(search);

  const RecordList<PupilRecord> pupils = readPupils(data);
  const RecordList<GroupRecord> groups = readGroups(data);
  for (const DataStatus* st : {&pupils.status, &groups.status})
    if (!st->ok()) {
      result.status = *st;
      showDataFault(dev, "findPupil", "De leerlingen kunnen nu niet worden gezocht.", *st);
      return result;
    }
  for (std::size_t i = 0; i < pupils.records.size(); ++i) {
    const PupilRecord& p = pupils.records[i];
    // Matches anywhere in the surname, not just at its beginning: "Jong" also finds "De Jong". An
    // empty search text fits every surname.
    if (p.surname.find(search) == std::string::npos) continue;
    RecordNumber groupPosition = 1;
    // A pupil whose group number is not in the group file is still offered, with an empty group
    // name; the position is then one past the last group.
    const GroupRecord* group = groupNumbered(groups.records, p.groupNumber, groupPosition);
    clearWorkArea(s);
    s.setColor(15);
    textAt(s, 13, 20, "Bent U op zoek naar:");
    PupilRecord shown = p;
    joinFullName(s, 1, shown.firstName, shown.surnamePrefix, shown.surname, 15, 20);
    s.setColor(15);
    textAt(s, 17, 20, "uit groep:");
    if (askYesNo(dev, group ? groupNameOf(*group) : std::string(), 17, 31, 11) == 'J') {
      result.found = true;
      // The place in the file, counted from 1: the pupil at index 0 is record 1. It holds for as
      // long as the pupil file keeps its order.
      result.pupilRecordNumber = static_cast<RecordNumber>(i) + 1;
      result.groupRecordNumber = groupPosition;
      result.pupil = p;
      if (group) result.group = *group;
      result.pupilTimeText = text::numberText(p.playingTime);
      result.groupTimeText = group ? text::numberText(group->playingTime) : std::string();
      return result;
    }
    clearWorkArea(s);
    showPleaseWait(s);
  }
  // Reached when no surname matched or each one offered was declined. The result then goes back
  // with found unset, and the caller adds its own notice.
  showEndOfList(dev, search, 3, 1);
  return result;
}

// Returns nothing, unlike the other two operations: the pupil menu repairs no turn pointers after
// an addition.
void addPupils(device::Device& dev, DataStore& data) {
  auto& s = dev.screen();
  filledBox(s, 87, 180, 1188, 1180, 7);
  s.setColor(14);
  textAt(s, 5, 25, "    Leerlingen toevoegen");
  do {
    // A file fault ends the operation at once, without the question about more pupils.
    if (!addOnePupil(dev, data)) return;
    clearWorkArea(s);
  } while (askYesNo(dev, "Nog meer leerlingen toevoegen ?", 23, 22, 14) != 'N');
}

bool changePupils(device::Device& dev, DataStore& data) {
  auto& s = dev.screen();
  filledBox(s, 87, 180, 1188, 1180, 7);
  s.setColor(14);
  textAt(s, 5, 25, "leerling-gegevens veranderen");
  bool changed = false;
  do {
    // Even after a fault the flag goes back as it stands, because pupils changed earlier in the
    // loop may still need the turn pointers repaired.
    if (changeOnePupil(dev, data, changed) == Step::stop) return changed;
    clearWorkArea(s);
  } while (askYesNo(dev, "Nog meer leerlingen veranderen ?", 23, 22, 14) != 'N');
  return changed;
}

// Works like changePupils: deleted stays true once a deletion has been confirmed, whatever happens
// to later pupils, and is returned on both ways out.
bool deletePupils(device::Device& dev, DataStore& data) {
  auto& s = dev.screen();
  filledBox(s, 87, 180, 1188, 1180, 7);
  s.setColor(14);
  textAt(s, 5, 25, "leerling-gegevens verwijderen.");
  bool deleted = false;
  do {
    if (deleteOnePupil(dev, data, deleted) == Step::stop) return deleted;
    clearWorkArea(s);
  } while (askYesNo(dev, "Doorgaan met verwijderen van leerlinggegevens", 23, 15, 14) != 'N');
  return deleted;
}

}  // namespace tov
