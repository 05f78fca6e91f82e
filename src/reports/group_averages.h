// The group overview: per game how often the group's pupils played it (F), their mean level
// (G), the highest level (N) and the highest score (S); on paper, games whose mean level is
// very low or very high are marked as too hard or too easy.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "data/records.h"
#include "games/catalogue.h"
#include "reports/report_group.h"
#include "reports/reports.h"

namespace tov {

// One game's figures over the results of a group in a period.
struct GameTotals {
  int count = 0;     // F
  float mean = 0;    // G, a running mean in single precision
  int highest = 0;   // N: the highest level
  int best = 0;      // S: the highest score
  // G as shown: the mean rounded to the nearest level, a half to the even one.
  int meanLevel() const;
};
using GroupTotals = std::array<GameTotals, numberOfGames + 1>;

// The games l and z count points only: they have no level.
bool gameHasLevels(int game);

// The totals of the results of the members (by pupil number, 65,536 entries) dated fromCode or
// later; found tells whether any result counted.
GroupTotals groupTotals(const std::vector<bool>& member, const std::vector<ResultRecord>& results,
                        int fromCode, bool& found);

// The judgement of a game for the group: "te moeilijk" when its mean level rounds to 1 or 2,
// "te makkelijk" when it rounds to 7 or 8, else (and for a game without levels) empty.
std::string_view levelJudgement(int game, const GameTotals& totals);

// Keys F and G, for the chosen group and period.
void listGroupAverages(const ReportContext& reports, const ReportGroup& group, bool printed);

}  // namespace tov
