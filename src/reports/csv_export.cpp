#include "reports/csv_export.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <vector>

#include "device/private_file.h"
#include "reports/result_rows.h"

namespace tov {

namespace {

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
  const std::optional<CalendarDate> date = dateOfCode(code);
  if (!date) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date->year, date->month, date->day);
  return text;
}

DataStatus writeResultsCsv(const std::filesystem::path& dataDir, std::ostream& out,
                           std::size_t& rows) {
  rows = 0;
  ResultRows results;
  if (DataStatus s = gatherResultRows(dataDir, results); !s.ok()) return s;
  // The byte order mark tells a spreadsheet program opening the file by a double click that it
  // is UTF-8; without it the accents of the names come out as two odd characters each.
  out << "\xEF\xBB\xBF";
  for (std::size_t i = 0; i < kResultColumns.size(); ++i) out << (i ? "," : "") << kResultColumns[i];
  out << "\r\n";
  for (const ResultRow& r : results.rows) {
    out << csvField(r.groupName, true) << ',' << csvField(r.pupilName, true) << ',' << r.pupilNumber << ','
        << r.gameLetter << ',' << csvField(r.gameName, true) << ',' << isoDate(r.dateCode) << ',' << r.score
        << ',' << r.level << "\r\n";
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
