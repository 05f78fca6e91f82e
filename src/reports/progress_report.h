// The progress in pictures as a report: from the scores menu to the chosen printer, and from the
// command line to a PDF file.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "device/device.h"
#include "reports/reports.h"

namespace tov {

// Key H: the group and the period asked as for the other group reports, then the group's grid
// and its pupils' pages as one print job. A printer of characters only is told it cannot.
void printProgressCharts(const ReportContext& reports);

// --progress-pdf FILE [--group NAME] [--from YYYY-MM-DD].
struct ProgressExport {
  std::filesystem::path dataDir;
  std::string file;
  std::string group;     // UTF-8; empty for every group
  int fromCode = 32;     // the date code of the first day; 32: all results
  std::string fromText = " begin";
  std::string school;    // code page 437
  device::DateTime today;
};
// Every chosen group that has results in the period: its grid, then its pupils' pages. FILE
// appears whole or not at all, for its owner only. Exit status: 0 written (or nothing to show:
// "Geen scores gevonden."), 1 the data files cannot be read, 2 no such group or FILE not
// written.
int exportProgressPdf(const ProgressExport& job, std::ostream& messages);

}  // namespace tov
