#include "data/data_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace tov {

namespace {

constexpr const char* kFirstLine = "tovertal data lock";
constexpr std::size_t kLongestRecord = 4096;

std::string utcText(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (!gmtime_r(&t, &tm)) return "?";
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return buf;
}

std::optional<std::int64_t> parseUtc(const std::string& text) {
  std::tm tm{};
  char zone[4] = {};
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d %3s", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                  &tm.tm_hour, &tm.tm_min, &tm.tm_sec, zone) != 7 ||
      std::strcmp(zone, "UTC") != 0)
    return std::nullopt;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  return static_cast<std::int64_t>(timegm(&tm));
}

// A host name or boot id on one line of the record, whatever the system gave.
std::string oneLine(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return text;
}

std::string bootIdOfThisSystem() {
  std::ifstream in("/proc/sys/kernel/random/boot_id");
  std::string id;
  std::getline(in, id);
  return oneLine(id);
}

bool sameSystem(const LockRecord& a, const LockRecord& b) {
  return a.host == b.host && a.bootId == b.bootId;
}

bool sameProgram(const LockRecord& a, const LockRecord& b) {
  return sameSystem(a, b) && a.pid == b.pid && a.start == b.start;
}

bool processLives(long long pid) {
  if (pid <= 0 || pid != static_cast<pid_t>(pid)) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Whether the program of a record is still at work: on another computer (or this one before it
// was restarted) when its heartbeat is fresh, on this one when its process lives as well. A
// heartbeat ahead of this clock counts as fresh: the two clocks disagree, and waiting is safe.
bool stillAtWork(const LockRecord& record, const LockRecord& me, double now) {
  const bool fresh = now - static_cast<double>(record.heartbeat) < DataLock::kStaleSeconds;
  if (!fresh) return false;
  if (!sameSystem(record, me)) return true;
  // This process's own number: a program that had it before, or an earlier lock of this one,
  // which the fcntl lock would not keep out either.
  return record.pid != me.pid && processLives(record.pid);
}

// The record in the file: nothing when it is empty, an empty host when it cannot be read.
std::optional<LockRecord> readRecord(int fd, bool& empty) {
  std::string text(kLongestRecord, '\0');
  const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
  empty = n <= 0;
  if (n <= 0) return std::nullopt;
  text.resize(static_cast<std::size_t>(n));
  return LockRecord::parse(text);
}

bool writeRecord(int fd, const LockRecord& record) {
  // The same length every time for one program: a reader on another computer sees the old
  // heartbeat or the new one, never a mix of two lengths.
  const std::string text = record.text();
  if (::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) &&
      ::ftruncate(fd, static_cast<off_t>(text.size())) == 0)
    return true;
  (void)!::ftruncate(fd, 0);  // no half a record
  return false;
}

}  // namespace

std::string LockRecord::text() const {
  std::ostringstream out;
  out << kFirstLine << "\nhost: " << oneLine(host) << "\npid: " << pid << "\nboot: " << oneLine(bootId)
      << "\nstart: " << utcText(start) << "\nheartbeat: " << utcText(heartbeat) << "\n";
  return out.str();
}

std::optional<LockRecord> LockRecord::parse(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kFirstLine) return std::nullopt;
  LockRecord r;
  bool host = false, pid = false, heartbeat = false;
  while (std::getline(in, line)) {
    const auto colon = line.find(": ");
    if (colon == std::string::npos) continue;
    const std::string key = line.substr(0, colon), value = line.substr(colon + 2);
    if (key == "host") {
      r.host = value;
      host = true;
    } else if (key == "pid") {
      char* end = nullptr;
      r.pid = std::strtoll(value.c_str(), &end, 10);
      pid = end != value.c_str() && *end == '\0' && r.pid > 0;
    } else if (key == "boot") {
      r.bootId = value;
    } else if (key == "start") {
      r.start = parseUtc(value).value_or(0);
    } else if (key == "heartbeat") {
      const auto t = parseUtc(value);
      heartbeat = t.has_value();
      r.heartbeat = t.value_or(0);
    }
  }
  if (!host || !pid || !heartbeat) return std::nullopt;
  return r;
}

std::string LockRecord::holder() const {
  return "tovertal on host " + host + ", process " + std::to_string(pid) + " (heartbeat " +
         utcText(heartbeat) + ")";
}

LockRecord LockRecord::ofThisProgram(std::int64_t now) {
  LockRecord r;
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  r.host = oneLine(host);
  r.pid = ::getpid();
  r.bootId = bootIdOfThisSystem();
  r.start = r.heartbeat = now;
  return r;
}

DataLock::DataLock(DataLock&& other) noexcept { *this = std::move(other); }

DataLock& DataLock::operator=(DataLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    claim_ = std::move(other.claim_);
    state_ = other.state_;
    status_ = std::move(other.status_);
    dir_ = std::move(other.dir_);
    mine_ = std::move(other.mine_);
    other_ = std::move(other.other_);
    takenOver_ = std::move(other.takenOver_);
    other.fd_ = -1;
    other.state_ = State::none;
  }
  return *this;
}

DataLock DataLock::acquire(const DataDirectory& where, double now) {
  DataLock lock;
  lock.dir_ = where.dir.string();
  auto fail = [&](const std::string& detail) {
    lock.state_ = State::failed;
    lock.status_ = DataStatus::failure(DataFault::cannotOpen, kFileName, detail);
    return std::move(lock);
  };
  auto inUse = [&](int fd, std::optional<LockRecord> record) {
    ::close(fd);
    lock.claim_.reset();
    lock.state_ = State::inUse;
    lock.other_ = std::move(record);
    lock.status_ = DataStatus::failure(DataFault::cannotOpen, kFileName, lock.reason());
    return std::move(lock);
  };
  const auto path = where.dir / kFileName;
  // Never truncated on opening: what stands in it is the record of whoever holds the directory.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("not a regular file");
  }
  // A second name for the file would have the record written into some other file as well.
  if (st.st_nlink != 1) {
    ::close(fd);
    return fail("a regular file with one name is needed, this one has " + std::to_string(st.st_nlink) +
                " (hard links)");
  }
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;
  bool empty = true;
  if (::fcntl(fd, F_SETLK, &whole) != 0) {
    const int err = errno;
    if (err == EACCES || err == EAGAIN) return inUse(fd, readRecord(fd, empty));
    ::close(fd);
    return fail(std::strerror(err));
  }
  if (where.claim && !(lock.claim_ = where.claim())) {
    ::close(fd);
    lock.state_ = State::inUse;
    lock.status_ = DataStatus::failure(DataFault::cannotOpen, kFileName, "claimed by another program");
    return std::move(lock);
  }
  const auto seconds = static_cast<std::int64_t>(std::floor(now));
  lock.mine_ = LockRecord::ofThisProgram(seconds);
  const std::optional<LockRecord> found = readRecord(fd, empty);
  if (found && !sameProgram(*found, lock.mine_)) {
    if (stillAtWork(*found, lock.mine_, now)) return inUse(fd, found);
    lock.takenOver_ = found;
  } else if (!found && !empty) {
    lock.takenOver_ = LockRecord{};  // a record that cannot be read: no one to wait for
  }
  // A record that cannot be written (a full disk, a file-size limit) leaves the fcntl lock to
  // guard the directory; the data files will tell the teacher what is wrong.
  if (writeRecord(fd, lock.mine_)) {
    // Two programs that came at the same moment: the one whose record stands goes on.
    const std::optional<LockRecord> standing = readRecord(fd, empty);
    if (!standing || !sameProgram(*standing, lock.mine_)) return inUse(fd, standing);
  }
  lock.fd_ = fd;
  lock.state_ = State::held;
  return lock;
}

bool DataLock::renew(double now) {
  if (fd_ < 0) return false;
  bool empty = true;
  const std::optional<LockRecord> standing = readRecord(fd_, empty);
  if (standing ? !sameProgram(*standing, mine_) : !empty) return false;
  mine_.heartbeat = static_cast<std::int64_t>(std::floor(now));
  (void)writeRecord(fd_, mine_);  // as in acquire: the fcntl lock guards without it
  return true;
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

std::string DataLock::reason() const {
  switch (state_) {
    case State::inUse:
      if (other_) return "in use by " + other_->holder();
      return std::string("locked by another program (") + kFileName + " names none)";
    case State::failed:
      return std::string(kFileName) + ": " + status_.detail;
    case State::none:
    case State::held:
      return {};
  }
  return {};
}

std::string DataLock::takeOverMessage() const {
  if (!takenOver_) return {};
  const std::string from = takenOver_->host.empty() ? std::string("an unreadable record")
                                                    : takenOver_->holder();
  return "took over the data lock of " + dir_ + " from " + from;
}

void DataLock::release() {
  if (fd_ >= 0) {
    // The record goes while the lock is still held; the file stays for the next program.
    bool empty = true;
    const std::optional<LockRecord> standing = readRecord(fd_, empty);
    if (standing && sameProgram(*standing, mine_)) (void)!::ftruncate(fd_, 0);
    ::close(fd_);
  }
  fd_ = -1;
  claim_.reset();
  state_ = State::none;
}

}  // namespace tov
