// A file the program writes for the teacher (an export) that appears whole under its name or
// not at all, and is readable by its owner only (0600) like the data files: it is written under
// a hidden name beside the target and renamed when complete and on disk.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tov::device {

class PrivateFile {
 public:
  PrivateFile() = default;
  ~PrivateFile();  // an uncommitted file is removed
  PrivateFile(const PrivateFile&) = delete;
  PrivateFile& operator=(const PrivateFile&) = delete;

  // Creates the hidden file beside target; false with a one-line reason.
  bool open(const std::filesystem::path& target, std::string& error);
  // Where the content goes, for a library that writes a file by its name.
  const std::filesystem::path& partPath() const { return part_; }
  bool write(std::string_view bytes, std::string& error);
  // Syncs the content and renames it over the target.
  bool commit(std::string& error);

 private:
  int fd_ = -1;
  std::filesystem::path target_, part_;
};

// The whole content at once.
bool writePrivateFile(const std::filesystem::path& target, std::string_view bytes, std::string& error);

}  // namespace tov::device
