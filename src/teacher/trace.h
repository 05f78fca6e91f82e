// The trace events of the teacher's part, one function a kind. Pupils and groups appear by
// number only: names of children stay out of the trace.
#pragma once

#include <string_view>

#include "data/data_store.h"
#include "device/device.h"

namespace tov {

// A key chosen in one of the teacher's menus ("main", "scores", "settings", "pupils", "groups").
void traceTeacherChoice(device::Device& dev, std::string_view menu, char key);
// An option refused because the data files hold no groups and pupils, or no scores.
void traceNoData(device::Device& dev, bool noScores);
void traceGroupAdded(device::Device& dev, const GroupRecord& group);
void traceGroupRenamed(device::Device& dev, const GroupRecord& group);
void traceGroupDeleted(device::Device& dev, std::int16_t groupNumber);
void tracePupilAdded(device::Device& dev, const PupilRecord& pupil);
void tracePupilChanged(device::Device& dev, const PupilRecord& pupil, bool movedGroup);
void tracePupilDeleted(device::Device& dev, std::int16_t pupilNumber);
// A game menu and playing time stored for a group or a pupil (blank menu: the group's applies).
void traceGroupMenu(device::Device& dev, const GroupRecord& group);
void tracePupilMenu(device::Device& dev, const PupilRecord& pupil);
void traceTurnRepair(device::Device& dev, TurnRepair mode);
// A data operation the files refused; what names the operation ("addGroup", ...).
void traceDataFault(device::Device& dev, std::string_view what, const DataStatus& status);
// The speed menu left with a: the speed, and whether the speed file took it.
void traceSpeed(device::Device& dev, int value, bool saved);
// date: mm-dd-yyyy, as the program's date reads after the change.
void traceDateSet(device::Device& dev, std::string_view date);

}  // namespace tov
