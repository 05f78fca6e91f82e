#include "teacher/trace.h"

#include <string>

namespace tov {

namespace {

std::string number(std::string_view key, int value) {
  return "\"" + std::string(key) + "\":" + std::to_string(value);
}

std::string faultName(DataFault f) {
  switch (f) {
    case DataFault::none: return "none";
    case DataFault::cannotOpen: return "cannotOpen";
    case DataFault::cannotRead: return "cannotRead";
    case DataFault::cannotWrite: return "cannotWrite";
    case DataFault::numbersUsedUp: return "numbersUsedUp";
    case DataFault::noSuchRecord: return "noSuchRecord";
    case DataFault::unusableDirectory: return "unusableDirectory";
  }
  return "unknown";
}

}  // namespace

void traceTeacherChoice(device::Device& dev, std::string_view menu, char key) {
  dev.trace("teacherMenu", "\"menu\":" + device::jsonString(menu) +
                               ",\"key\":" + device::jsonString(std::string(1, key)));
}

void traceNoData(device::Device& dev, bool noScores) {
  dev.trace("noData", std::string("\"missing\":") + (noScores ? "\"scores\"" : "\"groupsAndPupils\""));
}

void traceGroupAdded(device::Device& dev, const GroupRecord& group) {
  dev.trace("groupAdded", number("group", group.groupNumber));
}

void traceGroupRenamed(device::Device& dev, const GroupRecord& group) {
  dev.trace("groupRenamed", number("group", group.groupNumber));
}

void traceGroupDeleted(device::Device& dev, std::int16_t groupNumber) {
  dev.trace("groupDeleted", number("group", groupNumber));
}

void tracePupilAdded(device::Device& dev, const PupilRecord& pupil) {
  dev.trace("pupilAdded", number("pupil", pupil.pupilNumber) + "," + number("group", pupil.groupNumber));
}

void tracePupilChanged(device::Device& dev, const PupilRecord& pupil, bool movedGroup) {
  dev.trace("pupilChanged", number("pupil", pupil.pupilNumber) + "," + number("group", pupil.groupNumber) +
                                ",\"moved\":" + (movedGroup ? "true" : "false"));
}

void tracePupilDeleted(device::Device& dev, std::int16_t pupilNumber) {
  dev.trace("pupilDeleted", number("pupil", pupilNumber));
}

void traceGroupMenu(device::Device& dev, const GroupRecord& group) {
  dev.trace("groupMenu", number("group", group.groupNumber) + ",\"menu\":" +
                             device::jsonString(storedText(group.gameMenu, GroupRecord::kMenuWidth)) + "," +
                             number("minutes", group.playingTime));
}

void tracePupilMenu(device::Device& dev, const PupilRecord& pupil) {
  dev.trace("pupilMenu", number("pupil", pupil.pupilNumber) + ",\"menu\":" +
                             device::jsonString(storedText(pupil.ownGameMenu, PupilRecord::kMenuWidth)) + "," +
                             number("minutes", pupil.playingTime));
}

void traceTurnRepair(device::Device& dev, TurnRepair mode) {
  dev.trace("turnRepair", number("mode", static_cast<int>(mode)));
}

void traceDataFault(device::Device& dev, std::string_view what, const DataStatus& status) {
  dev.trace("dataFault", "\"operation\":" + device::jsonString(what) + ",\"fault\":\"" +
                             faultName(status.fault) + "\",\"file\":" + device::jsonString(status.fileName));
}

}  // namespace tov
