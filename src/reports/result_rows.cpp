/*
 * Joins the result records with their pupils, groups and games into rows that carry readable
 * names, and decodes the packed dates. Groups and pupils are first indexed by number, so each
 * result needs only a lookup, and the rows keep the order of the results. Names are converted to
 * UTF-8 on the way.
 */
#include "reports/result_rows.h"

#include <unordered_map>

#include "data/data_files.h"
#include "device/device.h"
#include "games/catalogue.h"
#include "text/text.h"
#include "ui/textops.h"

namespace tov {

// A code is (year - 1990) * 500 + month * 31 + day. 17780 gives 35, so 2025, with 280 left: month
// 9, day 1.
std::optional<CalendarDate> dateOfCode(int code) {
  if (code <= 0) return std::nullopt;
  const int year = code / 500 + 1990;
  int month = code % 500 / 31, day = code % 500 % 31;
  // Day 31 spills into the next month: 31 January leaves 62, which divides to month 2, day 0, and
  // is set back here.
  if (day == 0) {
    day = 31;
    month -= 1;
  }
  if (month < 1 || month > 12 || day > device::daysInMonth(year, month)) return std::nullopt;
  return CalendarDate{year, month, day};
}

DataStatus gatherResultRows(const std::filesystem::path& dataDir, ResultRows& out) {
  out = {};
  RecordList<GroupRecord> groups = readExistingRecords<GroupRecord>(dataDir);
  RecordList<PupilRecord> pupils = readExistingRecords<PupilRecord>(dataDir);
  RecordList<ResultRecord> results = readExistingRecords<ResultRecord>(dataDir);
  // The first failing file's status is returned while out is still empty.
  for (const DataStatus* s : {&groups.status, &pupils.status, &results.status})
    if (!s->ok()) return *s;
  out.groups = std::move(groups.records);

  // The first record of a number counts, as every search from record 1 finds it.
  std::unordered_map<int, int> groupOf;
  std::vector<std::string> groupNames;
  for (std::size_t i = 0; i < out.groups.size(); ++i) {
    // emplace keeps an existing entry, so a later record with the same number changes nothing. The
    // index serves both out.groups and groupNames.
    groupOf.emplace(out.groups[i].groupNumber, static_cast<int>(i));
    std::string name = out.groups[i].groupName;
    trimTrailingBlanks(name);
    groupNames.push_back(text::cp437ToUtf8(name));
  }
  struct Pupil {
    int group;
    std::string name;
  };
  std::unordered_map<int, Pupil> pupilOf;
  for (const PupilRecord& p : pupils.records) {
    if (pupilOf.count(p.pupilNumber)) continue;
    const auto g = groupOf.find(p.groupNumber);
    // -1 marks a pupil whose group number has no record; the row then keeps its default groupName.
    pupilOf.emplace(p.pupilNumber, Pupil{g == groupOf.end() ? -1 : g->second,
                                         text::cp437ToUtf8(composeFullName(p.firstName, p.surnamePrefix, p.surname))});
  }
  // Game letters and names once, not once a row.
  std::array<std::string, 26> letters, names;
  for (int game = 1; game <= numberOfGames; ++game) {
    letters[game] = std::string(1, gameLetter(game));
    const std::string_view title = gameTitle(game);
    std::string name = title.size() > 4 ? std::string(title.substr(4)) : "";
    trimTrailingBlanks(name);
    names[game] = std::move(name);
  }

  out.rows.reserve(results.records.size());
  for (const ResultRecord& r : results.records) {
    ResultRow row;
    // A result whose pupil is not found still gets a row, with its number but no name.
    if (const auto p = pupilOf.find(r.pupilNumber); p != pupilOf.end()) {
      row.pupilName = p->second.name;
      row.group = p->second.group;
      if (row.group >= 0) row.groupName = groupNames[static_cast<std::size_t>(row.group)];
    }
    row.pupilNumber = r.pupilNumber;
    // Guards the array lookups against a game number outside the catalogue.
    if (isGame(r.gameNumber)) {
      row.gameLetter = letters[static_cast<std::size_t>(r.gameNumber)];
      row.gameName = names[static_cast<std::size_t>(r.gameNumber)];
    }
    row.dateCode = r.dateCode;
    row.date = dateOfCode(r.dateCode);
    row.score = r.score;
    row.level = r.level;
    out.rows.push_back(std::move(row));
  }
  return {};
}

}  // namespace tov
