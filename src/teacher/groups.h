// The group sub-menu's operations: add a group, rename groups and delete a group with its
// pupils and all their scores. Renaming and deleting walk through the groups that match a
// search and show each with its members.
#pragma once

#include <string>

#include "data/data_store.h"
#include "device/device.h"

namespace tov {

// A new group as the teacher's part makes one: the name capitalised, every game on its menu,
// 25 minutes, no turn pending.
GroupRecord newGroupRecord(std::string typedName);

// Lists the groups there are and adds at most one.
void addGroup(device::Device& dev, DataStore& data);
void renameGroups(device::Device& dev, DataStore& data);
void deleteGroups(device::Device& dev, DataStore& data);

// The end of a walk through the groups: groups whose turns were all taken start again.
// operation names the walk in a notice when the group file refuses.
void restartCompletedTurns(device::Device& dev, DataStore& data, const char* operation);

}  // namespace tov
