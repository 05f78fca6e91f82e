#include "app/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "device/text_file.h"

namespace tov {

namespace {

constexpr std::size_t kLongestSettingsFile = 64 * 1024;

// Writable by group or others, or owned by someone else than this user or the administrator.
bool othersMayWrite(const struct stat& st) {
  return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 || (st.st_uid != ::geteuid() && st.st_uid != 0);
}

}  // namespace

Settings loadSettings(const std::filesystem::path& dataDir, const char* environmentPassword,
                      std::ostream& warnings) {
  Settings s;
  s.dataDir = dataDir;
  const auto conf = dataDir / "tovertal.conf";
  struct stat st {};
  if (::stat(conf.c_str(), &st) == 0) {
    std::string text, error;
    if (!device::readTextFile(conf, kLongestSettingsFile, device::FileKinds::regularOnly, text, error)) {
      warnings << "tovertal: the settings are not read: " << error << "\n";
    } else {
      if (othersMayWrite(st))
        warnings << "tovertal: " << conf.string()
                 << " can be changed by other users, and it holds the teacher password (chmod 600)\n";
      std::istringstream lines(text);
      std::string line;
      while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("password=", 0) == 0 && line.size() > 9) s.defaultTeacherPassword = line.substr(9);
      }
    }
  }
  if (environmentPassword && *environmentPassword) s.defaultTeacherPassword = environmentPassword;
  return s;
}

}  // namespace tov
