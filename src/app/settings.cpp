#include "app/settings.h"

#include <fstream>

namespace tov {

Settings loadSettings(const std::filesystem::path& dataDir, const char* environmentPassword) {
  Settings s;
  std::ifstream conf(dataDir / "tovertal.conf");
  std::string line;
  while (conf && std::getline(conf, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("password=", 0) == 0 && line.size() > 9) s.defaultTeacherPassword = line.substr(9);
  }
  if (environmentPassword && *environmentPassword) s.defaultTeacherPassword = environmentPassword;
  return s;
}

}  // namespace tov
