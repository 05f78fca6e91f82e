#include "device/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tov::device {

PrivateFile::~PrivateFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!part_.empty()) ::unlink(part_.c_str());
}

bool PrivateFile::open(const std::filesystem::path& target, std::string& error) {
  target_ = target;
  const auto name = target.filename().string();
  if (name.empty() || name == "." || name == "..") {
    error = target.string() + ": not a file name";
    return false;
  }
  auto part = target.parent_path() / ("." + name + "." + std::to_string(::getpid()) + ".part");
  // O_EXCL|O_NOFOLLOW: nothing that stands at the hidden name beforehand is written through.
  fd_ = ::open(part.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    error = target.string() + ": " + std::strerror(errno);
    return false;
  }
  part_ = std::move(part);
  return true;
}

bool PrivateFile::write(std::string_view bytes, std::string& error) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = target_.string() + ": " + std::strerror(n < 0 ? errno : ENOSPC);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool PrivateFile::commit(std::string& error) {
  if (part_.empty()) {
    error = target_.string() + ": not open";
    return false;
  }
  // A library that wrote by the name left the descriptor's file as it wrote it (it reopens the
  // same name, which keeps the mode); the sync goes through a descriptor of the name itself.
  const int fd = ::open(part_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  const int err = errno;
  if (fd >= 0) ::close(fd);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!synced || ::chmod(part_.c_str(), 0600) != 0 || ::rename(part_.c_str(), target_.c_str()) != 0) {
    error = target_.string() + ": " + std::strerror(synced ? errno : err);
    return false;
  }
  part_.clear();
  const auto dir = target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    (void)::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool writePrivateFile(const std::filesystem::path& target, std::string_view bytes, std::string& error) {
  PrivateFile file;
  return file.open(target, error) && file.write(bytes, error) && file.commit(error);
}

}  // namespace tov::device
