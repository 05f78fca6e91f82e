// The turn notes: for every child of a group who played today, one printed page with a
// greeting, a line per game played today with its level and score, and the mascot's goodbye.
#pragma once

#include "reports/reports.h"

namespace tov {

// Key A. The notes come out in the order of each child's first game today.
void printTurnNotes(const ReportContext& reports);

}  // namespace tov
