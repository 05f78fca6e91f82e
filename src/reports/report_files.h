// The data files as the reports read them: every record before the end record, read once when
// a report starts; and the notice for a file that cannot be read.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "data/data_store.h"
#include "data/record_file.h"
#include "device/device.h"

namespace tov {

// The records of one file from record 1 up to its end record (a file without one ends at its
// last whole record), read in one piece: a results file of a school year is a few hundred
// kilobytes.
template <class R>
DataStatus readRecords(const DataDirectory& where, std::vector<R>& out) {
  out.clear();
  RecordFile<R> file;
  if (DataStatus status = file.open(where); !status.ok()) return status;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.wholeRecords()) * R::kLength);
  if (file.raw().readBytes(0, bytes) != bytes.size())
    return DataStatus::failure(DataFault::cannotRead, R::kFileName);
  out.reserve(static_cast<std::size_t>(file.wholeRecords()));
  for (std::size_t at = 0; at < bytes.size(); at += R::kLength) {
    const std::span<const std::uint8_t, R::kLength> record(bytes.data() + at, R::kLength);
    if (startsWithEndMark(record)) break;
    out.push_back(R::decode(record));
  }
  return {};
}

// The report cannot be made: the file's notice on the teacher's frame; waits for a key.
void showReportDataFault(device::Device& dev, std::string_view report, const DataStatus& status);

// Reads the records, or tells the teacher and gives false.
template <class R>
bool readForReport(device::Device& dev, const DataStore& data, std::string_view report,
                   std::vector<R>& out) {
  const DataStatus status = readRecords(data.where, out);
  if (!status.ok()) showReportDataFault(dev, report, status);
  return status.ok();
}

// Last characters of a text (the whole text when it is shorter).
std::string lastChars(std::string_view text, std::size_t count);

}  // namespace tov
