#include "device/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string.h>

namespace tov::device {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

bool readTextFile(const std::filesystem::path& file, std::size_t maxBytes, FileKinds kinds, std::string& text,
                  std::string& error) {
  text.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = file.string() + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  const bool pipe = known && S_ISFIFO(st.st_mode) && kinds == FileKinds::regularOrPipe;
  if (!known || (!S_ISREG(st.st_mode) && !pipe)) {
    ::close(fd);
    error = file.string() + (known && S_ISDIR(st.st_mode) ? " is a folder" : " is not a regular file");
    return false;
  }
  // A pipe is read as a person expects: waiting for its writer.
  if (pipe) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The whole text is reserved at once where its size is known, so that no copy of it (a
  // settings file holds the password) stays behind in memory given up on the way.
  if (S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= maxBytes)
    text.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[kChunk];
  struct Wiped {
    char* bytes;
    ~Wiped() { ::explicit_bzero(bytes, kChunk); }
  } wiped{buffer};
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = file.string() + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
      error = file.string() + " is longer than " + std::to_string(maxBytes) + " bytes";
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
