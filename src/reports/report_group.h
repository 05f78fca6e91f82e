// The choice of the group a group report or the turn notes are for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "reports/reports.h"

namespace tov {

// Which report the group is asked for: it sets the search question and the question per group.
enum class GroupReport { turnNotes, groupScores, groupAverages, progressCharts };

struct ReportGroup {
  std::int16_t groupNumber = 0;
  std::string groupName;  // without trailing blanks
  std::string gameMenu;
};

// Asks for (part of) a group's name and offers each matching group in file order until the
// teacher answers J; nothing when no group was chosen (or the files hold none).
std::optional<ReportGroup> chooseReportGroup(device::Device& dev, const DataStore& data,
                                             GroupReport report);

}  // namespace tov
