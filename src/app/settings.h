// Installation settings: the default teacher password comes from the environment variable
// TOVERTAL_PASSWORD or from a "password=" line in tovertal.conf in the data directory.
#pragma once

#include <filesystem>
#include <string>

namespace tov {

struct Settings {
  std::string defaultTeacherPassword = "4385QM";
};

Settings loadSettings(const std::filesystem::path& dataDir, const char* environmentPassword);

}  // namespace tov
