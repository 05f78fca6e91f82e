/*
 * Picks the data directory from two environment values and creates it with its missing parents. A
 * failure leaves the reason in error, which success does not touch.
 */
#include "app/user_data.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace tov {

std::optional<std::filesystem::path> userDataDirectory(const char* xdgDataHome, const char* home,
                                                       std::string& error) {
  // A relative XDG_DATA_HOME is invalid and is ignored.
  if (xdgDataHome && xdgDataHome[0] == '/') return std::filesystem::path(xdgDataHome) / "tovertal";
  if (home && home[0] == '/')
    return std::filesystem::path(home) / ".local" / "share" / "tovertal";
  error = "cannot find the user's data directory: neither XDG_DATA_HOME nor HOME is an absolute "
          "path (use --data DIR)";
  return std::nullopt;
}

bool createPrivateDirectory(const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  const auto parent = dir.parent_path();
  // Parents are made from the top down. The comparison with dir ends the recursion at the root,
  // whose parent_path is itself.
  if (!parent.empty() && parent != dir && !createPrivateDirectory(parent, error)) return false;
  // EEXIST may mean that another process made the directory meanwhile or that a file has the name;
  // the test below tells them apart.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "cannot create the data directory " + dir.string() + ": " + std::strerror(errno);
    return false;
  }
  if (!std::filesystem::is_directory(dir, ec)) {
    error = dir.string() + " is not a directory";
    return false;
  }
  return true;
}

}  // namespace tov
