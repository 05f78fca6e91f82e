/*
 * Turns events from the teacher's menus into named trace records: a function builds a small JSON
 * object and hands it, with the event's name, to the device's trace. Menu names, keys, operation
 * names and file names pass through cp437ToUtf8 first, because JSON strings are UTF-8 and
 * nlohmann's library refuses to write out other bytes. Fields is the ordered kind of object, so
 * the fields of a record appear in the order written here. No state is kept between calls.
 */
#include "teacher/trace.h"

#include <string>

#include <nlohmann/json.hpp>

#include "text/text.h"

namespace tov {

namespace {

using Fields = nlohmann::ordered_json;

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// new fault. A value outside the list falls through to "unknown".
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
  // The single key becomes a string of one character, so that the text converter can take it. Byte
  // 130, for example, enters the record as the two UTF-8 bytes of é, and byte 0 as a blank.
  dev.trace("teacherMenu", Fields{{"menu", text::cp437ToUtf8(menu)},
                                  {"key", text::cp437ToUtf8(std::string(1, key))}});
}

void traceNoData(device::Device& dev, bool noScores) {
  dev.trace("noData", Fields{{"missing", noScores ? "scores" : "groupsAndPupils"}});
}

void traceGroupAdded(device::Device& dev, const GroupRecord& group) {
  dev.trace("groupAdded", Fields{{"group", group.groupNumber}});
}

void traceGroupRenamed(device::Device& dev, const GroupRecord& group) {
  dev.trace("groupRenamed", Fields{{"group", group.groupNumber}});
}

void traceGroupDeleted(device::Device& dev, std::int16_t groupNumber) {
  dev.trace("groupDeleted", Fields{{"group", groupNumber}});
}

void tracePupilAdded(device::Device& dev, const PupilRecord& pupil) {
  dev.trace("pupilAdded", Fields{{"pupil", pupil.pupilNumber}, {"group", pupil.groupNumber}});
}

// The record carries one group number, the one it holds when it is passed in. A move therefore
// shows only in movedGroup, and the group left behind is not traced.
void tracePupilChanged(device::Device& dev, const PupilRecord& pupil, bool movedGroup) {
  dev.trace("pupilChanged", Fields{{"pupil", pupil.pupilNumber}, {"group", pupil.groupNumber},
                                   {"moved", movedGroup}});
}

void tracePupilDeleted(device::Device& dev, std::int16_t pupilNumber) {
  dev.trace("pupilDeleted", Fields{{"pupil", pupilNumber}});
}

void traceGroupMenu(device::Device& dev, const GroupRecord& group) {
  dev.trace("groupMenu", Fields{{"group", group.groupNumber},
                                {"menu", storedText(group.gameMenu, GroupRecord::kMenuWidth)},
                                {"minutes", group.playingTime}});
}

void tracePupilMenu(device::Device& dev, const PupilRecord& pupil) {
  dev.trace("pupilMenu", Fields{{"pupil", pupil.pupilNumber},
                                {"menu", storedText(pupil.ownGameMenu, PupilRecord::kMenuWidth)},
                                {"minutes", pupil.playingTime}});
}

void traceTurnRepair(device::Device& dev, TurnRepair mode) {
  // The mode goes out as its number, so changing the values of TurnRepair changes what traces
  // show.
  dev.trace("turnRepair", Fields{{"mode", static_cast<int>(mode)}});
}

void traceDataFault(device::Device& dev, std::string_view what, const DataStatus& status) {
  dev.trace("dataFault", Fields{{"operation", text::cp437ToUtf8(what)},
                                {"fault", faultName(status.fault)},
                                {"file", text::cp437ToUtf8(status.fileName)}});
}

void traceSpeed(device::Device& dev, int value, bool saved) {
  dev.trace("speed", Fields{{"value", value}, {"saved", saved}});
}

void traceDateSet(device::Device& dev, std::string_view date) {
  dev.trace("dateSet", Fields{{"date", date}});
}

}  // namespace tov
