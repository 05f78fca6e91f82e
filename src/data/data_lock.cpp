#include "data/data_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tov {

DataLock::DataLock(DataLock&& other) noexcept { *this = std::move(other); }

DataLock& DataLock::operator=(DataLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    claim_ = std::move(other.claim_);
    state_ = other.state_;
    status_ = std::move(other.status_);
    other.fd_ = -1;
    other.state_ = State::none;
  }
  return *this;
}

DataLock DataLock::acquire(const DataDirectory& where) {
  DataLock lock;
  auto fail = [&](const std::string& detail) {
    lock.state_ = State::failed;
    lock.status_ = DataStatus::failure(DataFault::cannotOpen, kFileName, detail);
    return std::move(lock);
  };
  const auto path = where.dir / kFileName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("not a regular file");
  }
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;
  if (::fcntl(fd, F_SETLK, &whole) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EACCES || err == EAGAIN) {
      lock.state_ = State::inUse;
      lock.status_ = DataStatus::failure(DataFault::cannotOpen, kFileName, "locked by another program");
      return lock;
    }
    return fail(std::strerror(err));
  }
  if (where.claim && !(lock.claim_ = where.claim())) {
    ::close(fd);
    lock.state_ = State::inUse;
    lock.status_ = DataStatus::failure(DataFault::cannotOpen, kFileName, "claimed by another program");
    return lock;
  }
  lock.fd_ = fd;
  lock.state_ = State::held;
  // Who holds it, for whoever looks at the file; the lock itself does not depend on it.
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  const std::string holder = std::string(host) + " " + std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, holder.data(), holder.size(), 0);
  return lock;
}

std::string DataLock::notice() const {
  switch (state_) {
    case State::inUse:
      return "De gegevens zijn in gebruik op een andere computer.";
    case State::failed:
      return status_.notice();
    case State::none:
    case State::held:
      return {};
  }
  return {};
}

void DataLock::release() {
  // Closing the descriptor drops the lock; the file stays for the next program.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  claim_.reset();
  state_ = State::none;
}

}  // namespace tov
