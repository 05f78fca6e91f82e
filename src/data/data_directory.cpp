/*
 * Tests whether a directory takes new files by creating a probe file and removing it at once;
 * where the name is already in use, it asks for the access rights instead.
 */
#include "data/data_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tov {

namespace {

DataStatus unusable(const std::filesystem::path& dir, const std::string& why) {
  return DataStatus::failure(DataFault::unusableDirectory, dir.string(), why);
}

}  // namespace

DataStatus testDataDirectory(const std::filesystem::path& dir) {
  const auto probe = dir / kWriteTestName;
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd >= 0) {
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
  }
  // Kept at once, since faccessat below sets errno anew: the EEXIST message gives the reason of
  // that call, the default message that of open.
  const int err = errno;
  switch (err) {
    case ENOSPC:
    case EDQUOT:
      return {};
    case EEXIST:
      // Something of the user's (or a link) has the name: leave it, and ask the system instead.
      if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return {};
      return unusable(dir, "cannot write in the data directory " + dir.string() + ": " + std::strerror(errno));
    default:
      return unusable(dir, "cannot write in the data directory " + dir.string() + ": " + std::strerror(err));
  }
}

}  // namespace tov
