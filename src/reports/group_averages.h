// The group overview: per game how often the group's pupils played it (F), their mean level
// (G), the highest level (N) and the highest score (S); on paper, games whose mean level is
// very low or very high are marked as too hard or too easy.
#pragma once

#include "reports/report_group.h"
#include "reports/reports.h"

namespace tov {

// Keys F and G, for the chosen group and period.
void listGroupAverages(const ReportContext& reports, const ReportGroup& group, bool printed);

}  // namespace tov
