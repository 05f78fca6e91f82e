// The data files as the reports read them: every record before the end record, read once when
// a report starts; and the notice for a file that cannot be read.
#pragma once

#include <string_view>
#include <vector>

#include "data/data_store.h"
#include "data/record_file.h"
#include "device/device.h"

namespace tov {

// The records of one file from record 1 up to its end record.
template <class R>
DataStatus readRecords(const DataDirectory& where, std::vector<R>& out) {
  out.clear();
  RecordFile<R> file;
  if (DataStatus status = file.open(where); !status.ok()) return status;
  const RecordEnd end = scanRecords(file, [&](RecordNumber, const R& r) { out.push_back(r); });
  if (end.readFailed) return DataStatus::failure(DataFault::cannotRead, R::kFileName);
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
