// The stored results as the spreadsheet exports show them: one row a result in file order, with
// the pupil's group and full name, the game's letter and name, the date, the score and the level.
// The CSV and the workbook are made from the same rows.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/record_file.h"
#include "data/records.h"

namespace tov {

struct CalendarDate {
  int year = 0, month = 0, day = 0;
};
// The date of a date code; nothing for a code that is no date.
std::optional<CalendarDate> dateOfCode(int dateCode);

struct ResultRow {
  // Index into ResultRows::groups of the pupil's group; -1 when the pupil or group is missing.
  int group = -1;
  std::string groupName, pupilName;  // UTF-8, trailing blanks off; empty when missing
  int pupilNumber = 0;
  std::string gameLetter, gameName;  // empty for a number that is no game
  int dateCode = 0;
  std::optional<CalendarDate> date;
  int score = 0, level = 0;
};

struct ResultRows {
  std::vector<GroupRecord> groups;  // the group file's groups, in file order
  std::vector<ResultRow> rows;
};

inline constexpr std::array<std::string_view, 8> kResultColumns = {
    "groep", "leerling", "leerlingnummer", "spel", "spelnaam", "datum", "score", "nivo"};

// Missing files count as empty; nothing in the directory is created or changed.
DataStatus gatherResultRows(const std::filesystem::path& dataDir, ResultRows& out);

}  // namespace tov
