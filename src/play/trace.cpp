/*
 * Builds the body of a trace event as JSON key and value pairs joined by commas, without enclosing
 * braces, and hands it with the event's name to Device::trace.
 */
#include "play/trace.h"

#include <string>

#include "data/records.h"

namespace tov {

namespace {

// Nothing is escaped here or in flag, so a key must be free of quotes and backslashes.
std::string number(std::string_view key, int value) {
  return "\"" + std::string(key) + "\":" + std::to_string(value);
}

std::string flag(std::string_view key, bool value) {
  return "\"" + std::string(key) + "\":" + (value ? "true" : "false");
}

}  // namespace

void traceCall(device::Device& dev, int pupilNumber, bool present, bool plays, bool stopped) {
  dev.trace("call", number("pupil", pupilNumber) + "," + flag("present", present) + "," + flag("plays", plays) +
                        "," + flag("stopped", stopped));
}

void traceResult(device::Device& dev, int pupilNumber, int gameNumber, int dateCode, int score, int level,
                 bool written) {
  dev.trace("result", number("pupil", pupilNumber) + "," + number("game", gameNumber) + "," +
                          number("date", dateCode) + "," + number("score", score) + "," + number("level", level) +
                          "," + flag("written", written));
}

void traceNextTurn(device::Device& dev, int groupNumber, std::int16_t nextTurn, std::string_view when, bool written) {
  // The end mark goes out as a bare null, a pupil number without quotes: group 3 with pupil 12
  // next starts "group":3,"next":12.
  const std::string next = nextTurn == kEndMark ? "null" : std::to_string(nextTurn);
  dev.trace("nextTurn", number("group", groupNumber) + ",\"next\":" + next + ",\"when\":\"" + std::string(when) +
                            "\"," + flag("written", written));
}

}  // namespace tov
