/*
 * Sends a key of the scores menu to its report, asking for the group first where the listing
 * itself does not.
 */
#include "reports/reports.h"

#include "reports/group_averages.h"
#include "reports/progress_report.h"
#include "reports/report_group.h"
#include "reports/score_listings.h"
#include "reports/turn_notes.h"

namespace tov {

void runScoreReport(const ReportContext& reports, char key) {
  // Read only by the keys that come in pairs: D and E run the same listing, and E passes true to
  // print it as well. A and H do not use it.
  const bool printed = key == 'A' || key == 'C' || key == 'E' || key == 'G';
  switch (key) {
    case 'A':
      printTurnNotes(reports);
      break;
    case 'B':
    case 'C':
      listPupilScores(reports, printed);
      break;
    case 'D':
    case 'E':
    case 'F':
    case 'G': {
      const bool scores = key == 'D' || key == 'E';
      const auto group = chooseReportGroup(
          reports.dev, reports.data, scores ? GroupReport::groupScores : GroupReport::groupAverages);
      if (!group) break;
      if (scores)
        listGroupScores(reports, *group, printed);
      else
        listGroupAverages(reports, *group, printed);
      break;
    }
    case 'H':
      printProgressCharts(reports);
      break;
    default:
      break;
  }
}

}  // namespace tov
