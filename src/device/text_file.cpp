#include "device/text_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string.h>

namespace tov::device {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

std::string notRegularReason(unsigned mode) {
  if (S_ISLNK(mode)) return "a symbolic link, not a regular file";
  if (S_ISFIFO(mode)) return "a FIFO, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
  if (S_ISDIR(mode)) return "a folder, not a regular file";
  if (S_ISSOCK(mode)) return "a socket, not a regular file";
  return "not a regular file";
}

bool readTextFile(const std::filesystem::path& file, std::size_t maxBytes, FileKinds kinds, std::string& text,
                  std::string& error) {
  text.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return false;
  }
  const bool pipe = S_ISFIFO(st.st_mode) && kinds == FileKinds::regularOrPipe;
  if (!S_ISREG(st.st_mode) && !pipe) {
    ::close(fd);
    error = notRegularReason(st.st_mode);
    return false;
  }
  // The whole text is reserved at once where its size is known, so that no copy of it (a
  // settings file holds the password) stays behind in memory given up on the way.
  if (S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= maxBytes)
    text.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[kChunk];
  struct Wiped {
    char* bytes;
    ~Wiped() { ::explicit_bzero(bytes, kChunk); }
  } wiped{buffer};
  for (bool first = true;; first = false) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (pipe && first && (n > 0 || (n < 0 && errno == EAGAIN))) {
      // A program writes to the pipe: what it writes is read to its end, waiting for it.
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      if (n < 0) continue;
    }
    if (n < 0) {
      error = std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0 && pipe && first) {
      // Empty, and no program holds it open for writing: nothing would ever come.
      ::close(fd);
      error = "a pipe that no program writes to";
      return false;
    }
    if (n == 0) break;
    if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
      error = "longer than " + std::to_string(maxBytes) + " bytes";
      ::close(fd);
      text.clear();
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace tov::device
