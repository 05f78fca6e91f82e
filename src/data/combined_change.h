// New contents for several record files that take effect together or not at all, also when the
// power fails half-way. Each replacement is written and synced beside its file; then a marker
// file names them, which is the moment the change counts as made; then they are renamed over
// their files in the order they were added, and the marker goes last. prepareDataFiles finishes
// the renames of a change whose marker it finds, and removes replacements without a marker.
//
// The order of the files is the caller's: every state between two renames must be one the
// program accepts (groups before the pupils that belong to them).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/record_file.h"

namespace tov {

class CombinedChange {
 public:
  static constexpr const char* kMarkerName = "tovertal.commit";

  explicit CombinedChange(DataDirectory where) : where_(std::move(where)) {}

  // The new content of `original` (open and writable), written beside it at once.
  DataStatus add(const RawRecordFile& original, std::span<const std::uint8_t> content);
  // Marks the change made and puts every replacement in place. A failure before the marker
  // leaves every file as it was; one after it leaves the rest to prepareDataFiles.
  DataStatus commit();

 private:
  DataDirectory where_;
  std::vector<std::unique_ptr<ReplacementFile>> parts_;
  std::vector<std::string> names_;
};

// Puts in place the replacements of a change whose marker is there, and removes the marker. The
// names of the files that were replaced now.
std::vector<std::string> finishCombinedChange(const DataDirectory& where);

}  // namespace tov
