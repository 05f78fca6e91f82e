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

// Asks for (the beginning of) a surname and offers every pupil whose surname holds it, with the
// group, until the teacher answers J.
FoundPupil findPupil(device::Device& dev, const DataStore& data);

void addPupils(device::Device& dev, DataStore& data);
// Both return whether the teacher confirmed a change or a deletion.
bool changePupils(device::Device& dev, DataStore& data);
bool deletePupils(device::Device& dev, DataStore& data);

}  // namespace tov
