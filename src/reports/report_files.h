// The data files as the reports read them: every record before the end record, read once when
// a report starts; and the notice for a file that cannot be read.
#pragma once

#include <string_view>
#include <vector>

#include "data/data_files.h"
#include "data/data_store.h"
#include "data/record_file.h"
#include "device/device.h"

namespace tov {

// The report cannot be made: the file's notice on the teacher's frame; waits for a key.
void showReportDataFault(device::Device& dev, std::string_view report, const DataStatus& status);

// "Geen scores gevonden." on the listing screen. With close, the beep, a key and the teacher's
// frame again: the report ends there.
void showNothingFound(device::Device& dev, std::string_view report, bool close);

// Reads the records, or tells the teacher and gives false.
template <class R>
bool readForReport(device::Device& dev, const DataStore& data, std::string_view report,
                   std::vector<R>& out) {
  RecordList<R> list = readRecords<R>(data.where);
  if (!list.status.ok()) {
    showReportDataFault(dev, report, list.status);
    return false;
  }
  out = std::move(list.records);
  return true;
}

// Last characters of a text (the whole text when it is shorter).
std::string lastChars(std::string_view text, std::size_t count);

}  // namespace tov
