#include "data/combined_change.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "data/records.h"

namespace tov {

namespace {

bool hookAllows(const DataDirectory& where, const std::string& name) {
  return !where.beforeWrite || where.beforeWrite(name);
}

// Only the record files may be named by a marker: its content is read back from the disk.
bool isRecordFileName(const std::string& name) {
  return name == GroupRecord::kFileName || name == PupilRecord::kFileName || name == ResultRecord::kFileName;
}

std::filesystem::path markerPath(const DataDirectory& where) { return where.dir / CombinedChange::kMarkerName; }

// The marker appears whole or not at all: written under a name of its own and renamed.
DataStatus writeMarker(const DataDirectory& where, const std::vector<std::string>& names) {
  const std::string marker = CombinedChange::kMarkerName;
  if (!hookAllows(where, marker)) return DataStatus::failure(DataFault::cannotWrite, marker, "write stopped");
  std::string content;
  for (const std::string& n : names) content += n + "\n";
  const auto final = markerPath(where);
  const auto temp = ReplacementFile::pathFor(final);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return DataStatus::failure(DataFault::cannotWrite, marker, std::strerror(errno));
  const bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) &&
                       ::fsync(fd) == 0;
  const int err = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temp.c_str(), final.c_str()) != 0) {
    const int why = !written ? err : errno;
    ::unlink(temp.c_str());
    return DataStatus::failure(DataFault::cannotWrite, marker, std::strerror(why));
  }
  syncDirectoryOf(final);
  return {};
}

DataStatus removeMarker(const DataDirectory& where) {
  const std::string marker = CombinedChange::kMarkerName;
  if (!hookAllows(where, marker)) return DataStatus::failure(DataFault::cannotWrite, marker, "write stopped");
  std::error_code ec;
  std::filesystem::remove(markerPath(where), ec);
  if (ec) return DataStatus::failure(DataFault::cannotWrite, marker, ec.message());
  syncDirectoryOf(markerPath(where));
  return {};
}

}  // namespace

DataStatus CombinedChange::add(const RawRecordFile& original, std::span<const std::uint8_t> content) {
  auto part = std::make_unique<ReplacementFile>();
  if (auto s = part->create(original); !s.ok()) return s;
  if (auto s = part->append(content); !s.ok()) return s;
  if (auto s = part->finish(); !s.ok()) return s;
  parts_.push_back(std::move(part));
  names_.push_back(original.fileName());
  return {};
}

DataStatus CombinedChange::commit() {
  if (parts_.empty()) return {};
  // The replacements' names must be on disk before the marker that vouches for them.
  syncDirectoryOf(where_.dir / names_.front());
  if (auto s = writeMarker(where_, names_); !s.ok()) return s;
  // From here on the change is made: what is not put in place now is put in place at the next
  // preparation of the files, so no replacement may be removed.
  for (auto& part : parts_) part->keep();
  for (auto& part : parts_)
    if (auto s = part->putInPlace(); !s.ok()) return s;
  parts_.clear();
  return removeMarker(where_);
}

std::vector<std::string> finishCombinedChange(const DataDirectory& where) {
  std::vector<std::string> finished;
  std::error_code ec;
  const auto marker = markerPath(where);
  // A marker that never got its name vouches for nothing.
  const auto unnamed = ReplacementFile::pathFor(marker);
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(unnamed, ec)))
    std::filesystem::remove(unnamed, ec);
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(marker, ec))) return finished;
  std::ifstream in(marker);
  std::string name;
  while (std::getline(in, name)) {
    if (!isRecordFileName(name)) continue;
    const auto target = where.dir / name;
    const auto replacement = ReplacementFile::pathFor(target);
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(replacement, ec))) continue;
    if (::rename(replacement.c_str(), target.c_str()) == 0) finished.push_back(name);
  }
  in.close();
  syncDirectoryOf(marker);
  std::filesystem::remove(marker, ec);
  syncDirectoryOf(marker);
  return finished;
}

}  // namespace tov
