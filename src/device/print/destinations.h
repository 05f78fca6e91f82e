// The destinations behind makePrintDestination, each in a file of its own so that cairo and
// libcups stay where they are used.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "device/printer.h"

namespace tov::device {

std::unique_ptr<PrintDestination> makePdfFolderDestination(std::filesystem::path folder);
// queue: empty for the CUPS default destination.
std::unique_ptr<PrintDestination> makeCupsDestination(std::string queue);

// The file name of a job's PDF without ".pdf": date, time and report, e.g.
// "2026-12-22_1530_beurtbriefjes".
std::string printJobStem(const PrintJobInfo& job);

}  // namespace tov::device
