// Progress in pictures: per pupil a page of small charts, one per game played in the period,
// with the highest level of each school week as a line and a dot per week sized by the number
// of games played that week; per group a grid of pupils by games, each cell coloured by the
// highest level reached in the period, with the games the group overview judges too hard or
// too easy marked. The pages are built as pictures (device/picture.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/records.h"
#include "device/picture.h"
#include "games/catalogue.h"
#include "reports/group_averages.h"
#include "reports/report_group.h"

namespace tov {

// One school week of one game: weeks are counted from Monday to Sunday.
struct WeekPoint {
  int week = 0;     // weekNumberOf of the week's days
  int highest = 0;  // the highest level (for l and z: the highest score)
  int count = 0;    // games played that week
};

struct PupilProgress {
  std::string name;  // the full name, code page 437
  std::array<std::vector<WeekPoint>, numberOfGames + 1> weeks;  // by game, in week order
  std::array<int, numberOfGames + 1> highest{};  // the highest level of the period; 0 not played
  std::array<int, numberOfGames + 1> best{};     // the highest score
  std::array<int, numberOfGames + 1> count{};
  bool played() const;
};

struct GroupProgress {
  std::string groupName;  // code page 437
  std::vector<PupilProgress> pupils;  // the members in file order
  GroupTotals totals;                 // as the group overview counts them
  bool found = false;                 // a result of a member lies in the period
};

// The week of a date code (its Monday-to-Sunday week since 1970); a code of no real date counts
// with its nearest one.
int weekOfDateCode(int code);

// The members of the group and their results dated fromCode or later.
GroupProgress groupProgress(const std::vector<PupilRecord>& pupils,
                            const std::vector<ResultRecord>& results, const ReportGroup& group,
                            int fromCode);

// What heads every page: the school (code page 437, may be blank) and the period as the
// printed reports give it, e.g. " begin" and "01-09-25".
struct ChartHeading {
  std::string school;
  std::string fromText;
  std::string today;
};

// "Overzicht van GROUP": A4 turned, one page per 45 pupils.
std::vector<device::PicturePage> groupGridPages(const GroupProgress& group, const ChartHeading& heading);
// "Voortgang van NAME": one upright A4 page per pupil who played in the period.
std::vector<device::PicturePage> progressPages(const GroupProgress& group, const ChartHeading& heading);
// The group's grid followed by its pupils' pages.
device::Picture progressPicture(const GroupProgress& group, const ChartHeading& heading);

// Where a chart stands on a pupil's page: the n-th (from 0) of count charts. The plot's level l
// band runs from levelY(l - 1) down to levelY(l) on the page.
struct ChartFrame {
  double left = 0, top = 0, right = 0, bottom = 0;  // the plot area, in points
  double levelY(double level) const { return bottom - level / 8.0 * (bottom - top); }
};
ChartFrame chartFrame(int index, int count);

// The grey-readable colour scale of the levels 1 to 8, light to dark.
device::Rgb levelColour(int level);

}  // namespace tov
