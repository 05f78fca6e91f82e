// The pupil sub-menu's operations: add pupils, change a pupil's name and group, delete a pupil
// with all his or her scores; and the search by (the beginning of) the surname that the
// changing, the game menus and the score listings start with.
#pragma once

#include <optional>
#include <string>

#include "data/data_store.h"
#include "device/device.h"

namespace tov {

struct FoundPupil {
  bool found = false;
  // Record numbers in the pupil and group files. The group's is the group file's end record
  // when the pupil's group is missing.
  RecordNumber pupilRecordNumber = 1;
  RecordNumber groupRecordNumber = 1;
  PupilRecord pupil;
  std::optional<GroupRecord> group;
  // The pupil's and the group's playingTime as number texts, e.g. " 25".
  std::string pupilTimeText, groupTimeText;
  // Not ok when the files could not be read; the notice has been shown.
  DataStatus status;
};

// A pupil's name in its three parts.
struct PupilName {
  std::string first, prefix, surname;
};
// A name as the teacher typed it, made ready to store: first name and surname capitalised,
// trailing blanks off every part.
PupilName typedPupilName(std::string first, std::string prefix, std::string surname);
// The three parts as the pupil record holds them: cut to the field widths.
PupilName storedPupilName(const PupilName& typed);
// The duplicate check of a new pupil: the same three stored parts.
bool samePerson(const PupilRecord& p, const PupilName& stored);
// A new pupil of the group, with the group's playing time and no own game menu.
PupilRecord newPupilRecord(const PupilName& typed, const GroupRecord& group);

// Asks for (the beginning of) a surname and offers every pupil whose surname holds it, with the
// group, until the teacher answers J.
FoundPupil findPupil(device::Device& dev, const DataStore& data);

void addPupils(device::Device& dev, DataStore& data);
// Both return whether the teacher confirmed a change or a deletion.
bool changePupils(device::Device& dev, DataStore& data);
bool deletePupils(device::Device& dev, DataStore& data);

}  // namespace tov
