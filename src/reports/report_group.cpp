/*
 * Lets the teacher pick a group by walking through the group records that match a search text, in
 * file order. The first group answered with J is returned with its number, trimmed name and game
 * menu; a read failure, an empty file or the end of the list gives nothing, and callers then stop.
 */
#include "reports/report_group.h"

#include <vector>

#include "reports/report_files.h"
#include "ui/dialogs.h"
#include "ui/toolkit.h"

namespace tov {

std::optional<ReportGroup> chooseReportGroup(device::Device& dev, const DataStore& data,
                                             GroupReport report) {
  std::vector<GroupRecord> groups;
  if (!readForReport(dev, data, "group", groups)) return std::nullopt;
  // A file without groups (only its end record, or stale copies behind it) offers nothing.
  if (groups.empty()) return std::nullopt;
  auto& s = dev.screen();
  const bool notes = report == GroupReport::turnNotes;
  const std::string search = askGroupSearch(dev, notes ? 3 : 2, 0);
  const char* question = notes ? "Wilt U beurtbriefjes voor "
                         : report == GroupReport::groupScores    ? "Wilt U een overzicht van alle scores"
                         : report == GroupReport::progressCharts ? "Wilt U grafieken van de voortgang van"
                                                                 : "Wilt U een gemiddeldenoverzicht van";
  for (const GroupRecord& g : groups) {
    // Wipes the previous question, so that a shorter group name leaves no remains of a longer one.
    filledBox(s, 87, 285, 1188, 1180, 7);
    if (!groupMatches(search, g.groupName)) continue;
    std::string name = g.groupName;
    trimTrailingBlanks(name);
    s.setColor(15);
    textAt(s, 13, 26, question);
    textAt(s, 15, 26, "de groep: ");
    s.setColor(11);
    s.printText(name);
    // Any answer other than J moves on to the next matching group.
    if (askYesNo(dev, "", 17, 43, 11) == 'J') return ReportGroup{g.groupNumber, name, g.gameMenu};
    filledBox(s, 87, 285, 1188, 1180, 7);
  }
  showEndOfList(dev, search, 1, 1);
  return std::nullopt;
}

}  // namespace tov
