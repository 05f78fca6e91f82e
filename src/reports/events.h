// The trace events of the reports, one function a kind. Pupils appear by number only: names of
// children stay out of the trace.
#pragma once

#include <string_view>

#include "data/record_file.h"
#include "device/device.h"

namespace tov {

// A report was started from the scores menu; printed tells whether it also goes to the printer.
void traceReport(device::Device& dev, std::string_view report, bool printed);
// The report found nothing to show in the chosen period (or today, for the turn notes).
void traceNothingFound(device::Device& dev, std::string_view report);
// The printer message was shown; the rest of that print is dropped.
void tracePrintFailed(device::Device& dev, std::string_view report);
// A turn note went to the printer, with its number of game lines.
void traceTurnNote(device::Device& dev, int pupilNumber, int games);
// A data file could not be read for the report.
void traceReportDataFault(device::Device& dev, std::string_view report, const DataStatus& status);

}  // namespace tov
