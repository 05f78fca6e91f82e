#include "reports/csv_export.h"

#include <cstdio>
#include <sstream>
#include <iostream>
#include <unordered_map>
#include <vector>

#include "data/records.h"
#include "device/device.h"
#include "device/private_file.h"
#include "games/catalogue.h"
#include "data/data_files.h"
#include "text/text.h"
#include "ui/textops.h"

namespace tov {

namespace {

template <class R>
DataStatus readExisting(const std::filesystem::path& dataDir, std::vector<R>& out) {
  RecordList<R> list = readExistingRecords<R>(dataDir);
  out = std::move(list.records);
  return list.status;
}

std::string trimmed(std::string text) {
  trimTrailingBlanks(text);
  return text;
}

std::string utf8(const std::string& cp437) { return text::cp437ToUtf8(cp437); }

void cannotRead(std::ostream& messages, const DataStatus& status) {
  messages << "tovertal: cannot read " << status.fileName << ": " << status.detail << "\n";
}

}  // namespace

std::string csvField(std::string_view utf8Text, bool text, char separator) {
  std::string field(utf8Text);
  // A text that a spreadsheet would run as a formula is kept a text.
  if (text && !field.empty() && std::string_view("=+-@\t\r").find(field[0]) != std::string_view::npos)
    field.insert(0, "'");
  if (field.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string isoDate(int code) {
  if (code <= 0) return {};
  const int year = code / 500 + 1990;
  int month = code % 500 / 31, day = code % 500 % 31;
  if (day == 0) {
    day = 31;
    month -= 1;
  }
  if (month < 1 || month > 12 || day > device::daysInMonth(year, month)) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

DataStatus writeResultsCsv(const std::filesystem::path& dataDir, std::ostream& out,
                           std::size_t& rows) {
  rows = 0;
  std::vector<GroupRecord> groups;
  std::vector<PupilRecord> pupils;
  std::vector<ResultRecord> results;
  for (DataStatus s : {readExisting(dataDir, groups), readExisting(dataDir, pupils),
                       readExisting(dataDir, results)})
    if (!s.ok()) return s;
  // The first record of a number counts, as every search from record 1 finds it.
  std::unordered_map<int, const GroupRecord*> groupOf;
  for (const GroupRecord& g : groups) groupOf.emplace(g.groupNumber, &g);
  std::unordered_map<int, const PupilRecord*> pupilOf;
  for (const PupilRecord& p : pupils) pupilOf.emplace(p.pupilNumber, &p);

  out << "groep,leerling,leerlingnummer,spel,spelnaam,datum,score,nivo\r\n";
  for (const ResultRecord& r : results) {
    std::string groupName, fullName;
    if (const auto p = pupilOf.find(r.pupilNumber); p != pupilOf.end()) {
      fullName = composeFullName(p->second->firstName, p->second->surnamePrefix, p->second->surname);
      if (const auto g = groupOf.find(p->second->groupNumber); g != groupOf.end())
        groupName = trimmed(g->second->groupName);
    }
    const std::string_view title = gameTitle(r.gameNumber);
    const std::string letter = isGame(r.gameNumber) ? std::string(1, gameLetter(r.gameNumber)) : "";
    const std::string name = title.size() > 4 ? trimmed(std::string(title.substr(4))) : "";
    out << csvField(utf8(groupName), true) << ',' << csvField(utf8(fullName), true) << ','
        << r.pupilNumber << ',' << letter << ',' << csvField(name, true) << ','
        << isoDate(r.dateCode) << ',' << r.score << ',' << r.level << "\r\n";
    ++rows;
  }
  return {};
}

int exportResultsCsv(const std::filesystem::path& dataDir, const std::string& file,
                     std::ostream& messages) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dataDir, ec)) {
    messages << "tovertal: no data directory " << dataDir.string() << "\n";
    return 1;
  }
  std::size_t rows = 0;
  if (file == "-") {
    const DataStatus status = writeResultsCsv(dataDir, std::cout, rows);
    std::cout.flush();
    if (!status.ok()) {
      cannotRead(messages, status);
      return 1;
    }
    if (std::cout) return 0;
    messages << "tovertal: cannot write the standard output\n";
    return 2;
  }
  // Written out of sight and put in place when whole, so a failed export leaves no half file;
  // only a regular file or a new name is written, never a link, a FIFO or a device.
  device::PrivateFile out;
  std::string error;
  if (!out.open(file, error)) {
    messages << "tovertal: " << error << "\n";
    return 2;
  }
  std::ostringstream rowsText;
  const DataStatus status = writeResultsCsv(dataDir, rowsText, rows);
  if (!status.ok()) {
    cannotRead(messages, status);
    return 1;
  }
  if (!out.write(rowsText.str(), error) || !out.commit(error)) {
    messages << "tovertal: " << error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace tov
