/*
 * Turns each step of a report into one named trace event with a small JSON body and hands it to
 * the device. The functions keep no state and share only the field type, whose ordered form keeps
 * the keys in the order written here.
 */
#include "reports/events.h"

#include <string>

#include <nlohmann/json.hpp>

namespace tov {

namespace {

using Fields = nlohmann::ordered_json;

}  // namespace

void traceReport(device::Device& dev, std::string_view report, bool printed) {
  dev.trace("report", Fields{{"report", report}, {"print", printed}});
}

void traceNothingFound(device::Device& dev, std::string_view report) {
  dev.trace("reportEmpty", Fields{{"report", report}});
}

void tracePrintFailed(device::Device& dev, std::string_view report) {
  dev.trace("printFailed", Fields{{"report", report}});
}

void traceTurnNote(device::Device& dev, int pupilNumber, int games) {
  dev.trace("turnNote", Fields{{"pupil", pupilNumber}, {"games", games}});
}

void traceReportDataFault(device::Device& dev, std::string_view report, const DataStatus& status) {
  dev.trace("reportDataFault", Fields{{"report", report}, {"file", status.fileName}});
}

}  // namespace tov
