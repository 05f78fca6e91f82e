// The score listings: every result of one pupil game by game, with a summary of frequencies,
// best scores and average levels per game; and every result of the pupils of a group.
#pragma once

#include <string>

#include "data/records.h"
#include "reports/report_group.h"
#include "reports/reports.h"

namespace tov {

// What a result earns beside it, in the listings and on the turn notes: "Goed" above level 6
// whatever the score, else "Veel" for a score above 25.
enum class ResultMark { none, good, many };
ResultMark resultMark(int level, int score);

// One result as both listings show it.
struct ResultLine {
  std::string text;       // "    dd-mm-yy title22 - score NN", from column 7
  std::string levelText;  // "  nivo  N" or 9 blanks, then "  Goed" or "  Veel"; from column 57
  // The line on paper: text and levelText, with " gedaan" after Goed and " goed" after Veel.
  // Paper shows the whole score, which the screen cuts to its last two digits, and the mark goes
  // by the whole score there.
  std::string printed;
  int scoreValue = 0;     // the score as shown: its last two digits
};
ResultLine resultLine(const ResultRecord& result);

// Keys B and C: the pupil the teacher finds, in the chosen period.
void listPupilScores(const ReportContext& reports, bool printed);
// Keys D and E: the pupils of the group in file order, each with his or her results.
void listGroupScores(const ReportContext& reports, const ReportGroup& group, bool printed);

}  // namespace tov
