#include "reports/events.h"

#include <string>

namespace tov {

namespace {

std::string reportField(std::string_view report) {
  return "\"report\":" + device::jsonString(report);
}

}  // namespace

void traceReport(device::Device& dev, std::string_view report, bool printed) {
  dev.trace("report", reportField(report) + ",\"print\":" + (printed ? "true" : "false"));
}

void traceNothingFound(device::Device& dev, std::string_view report) {
  dev.trace("reportEmpty", reportField(report));
}

void tracePrintFailed(device::Device& dev, std::string_view report) {
  dev.trace("printFailed", reportField(report));
}

void traceTurnNote(device::Device& dev, int pupilNumber, int games) {
  dev.trace("turnNote",
            "\"pupil\":" + std::to_string(pupilNumber) + ",\"games\":" + std::to_string(games));
}

void traceReportDataFault(device::Device& dev, std::string_view report, const DataStatus& status) {
  dev.trace("reportDataFault",
            reportField(report) + ",\"file\":" + device::jsonString(status.fileName));
}

}  // namespace tov
