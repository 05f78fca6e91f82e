/*
 * Reads and writes files of fixed-length records by record number, and replaces whole files
 * through a copy written beside them. RawRecordFile keeps one descriptor, the file length as it
 * knows it and a read-ahead cache; a write drops the cache, so the next read goes back to the
 * file. ReplacementFile gathers bytes in memory, writes them to the ".new" file, syncs that and
 * renames it over the original, in the order create, append, finish, putInPlace. Both ask the
 * directory's beforeWrite hook before they change anything on that path and report failure when
 * afterWrite returns false.
 */
#include "data/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tov {

namespace {

constexpr std::size_t kReadAhead = 64 * 1024;
constexpr std::size_t kReplacementChunk = 1024 * 1024;

std::string systemError(int err) { return std::strerror(err); }

// A negative offset writes at the descriptor's own position, as the replacement file needs;
// otherwise the bytes go to that offset. The loop carries on after short writes: when 60 of 100
// bytes are taken, the next call offers the remaining 40.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size, std::int64_t offset, int& err) {
  while (size > 0) {
    const ssize_t n = offset >= 0 ? ::pwrite(fd, data, size, offset) : ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    // A write that takes nothing is reported as a full disk, since retrying it could loop forever.
    if (n == 0) {
      err = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    if (offset >= 0) offset += n;
  }
  return true;
}

// Returns fewer bytes than asked at the end of the file or on an error; the caller must compare
// the count, as the two cases look alike.
std::size_t readAll(int fd, std::uint8_t* data, std::size_t size, std::int64_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, data + done, size - done, offset + static_cast<std::int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool hookAllows(const DataDirectory& where, const std::string& name) {
  return !where.beforeWrite || where.beforeWrite(name);
}

// Called when the bytes are already in the file: a false result makes the caller report failure
// but undoes nothing.
bool kept(const DataDirectory& where) { return !where.afterWrite || where.afterWrite(); }

}  // namespace

std::string DataStatus::notice() const {
  switch (fault) {
    case DataFault::none:
      return {};
    case DataFault::cannotOpen:
      return "Het bestand " + fileName + " kan niet worden geopend.";
    case DataFault::cannotRead:
      return "Het bestand " + fileName + " kan niet worden gelezen.";
    case DataFault::cannotWrite:
      return "Het bestand " + fileName + " kan niet worden geschreven.";
    case DataFault::numbersUsedUp:
      // Every file other than the groups file gets the wording for pupils.
      return fileName == GroupRecord::kFileName ? "Er kunnen geen groepen meer bij: de nummers zijn op."
                                                : "Er kunnen geen leerlingen meer bij: de nummers zijn op.";
    case DataFault::noSuchRecord:
      return "Het bestand " + fileName + " bevat dat gegeven niet.";
    case DataFault::unusableDirectory:
      return "De map met de gegevens kan niet worden gebruikt.";
  }
  return {};
}

DataStatus DataStatus::failure(DataFault fault, std::string fileName, std::string detail) {
  DataStatus s;
  s.fault = fault;
  s.fileName = std::move(fileName);
  s.detail = std::move(detail);
  return s;
}

// ---- RawRecordFile ----

RawRecordFile::~RawRecordFile() { close(); }

RawRecordFile::RawRecordFile(RawRecordFile&& other) noexcept { *this = std::move(other); }

RawRecordFile& RawRecordFile::operator=(RawRecordFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    writable_ = other.writable_;
    length_ = other.length_;
    recordLength_ = other.recordLength_;
    name_ = std::move(other.name_);
    path_ = std::move(other.path_);
    where_ = std::move(other.where_);
    cache_ = std::move(other.cache_);
    cacheStart_ = other.cacheStart_;
    // Leaves the moved-from object without a descriptor, so that its destructor does not close the
    // one now owned here.
    other.fd_ = -1;
  }
  return *this;
}

DataStatus RawRecordFile::open(const DataDirectory& where, std::string fileName, std::size_t recordLength) {
  close();
  where_ = where;
  name_ = std::move(fileName);
  path_ = where.dir / name_;
  recordLength_ = recordLength;
  // O_NONBLOCK: a FIFO or device in the place of a data file must not stall the open.
  // O_NOFOLLOW: a data file that is a link to a file elsewhere is refused, never followed (not
  // even to create a missing file at its end). A change of many records replaces the file, which
  // would turn the link into a file of its own and leave the one elsewhere behind; and the lock
  // on the data folder would not guard a file in another folder.
  constexpr int kFlags = O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
  // Settled by the first attempt alone: a file that opens only through the read-only fallback
  // below can be read, while write() and ReplacementFile::create() refuse it.
  writable_ = fd >= 0;
  int err = fd < 0 ? errno : 0;
  if (fd < 0 && (err == EACCES || err == EROFS || err == EPERM)) {
    fd = ::open(path_.c_str(), O_RDONLY | kFlags);
    if (fd < 0) err = errno;
  }
  if (fd < 0 && err == ELOOP)
    return DataStatus::failure(DataFault::cannotOpen, name_,
                               "a symbolic link; the data files must stand in the data folder itself (a "
                               "folder elsewhere is named with --data)");
  if (fd < 0) return DataStatus::failure(DataFault::cannotOpen, name_, systemError(err));
  struct stat st {};
  // Checks the descriptor rather than the path, so the answer is about the very file that was
  // opened.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return DataStatus::failure(DataFault::cannotOpen, name_, "not a regular file");
  }
  fd_ = fd;
  // Measured once here; afterwards only write() adjusts it, so growth caused by another descriptor
  // is not noticed until the next open.
  length_ = st.st_size;
  cache_.clear();
  return {};
}

void RawRecordFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  cache_.clear();
}

RecordNumber RawRecordFile::wholeRecords() const {
  // Integer division leaves out a partial record at the end: 105 bytes with records of 20 give 5,
  // and the last 5 bytes are not counted.
  return recordLength_ == 0 ? 0 : length_ / static_cast<std::int64_t>(recordLength_);
}

bool RawRecordFile::read(RecordNumber n, std::span<std::uint8_t> out) {
  if (fd_ < 0 || out.size() != recordLength_ || n < 1 || n > wholeRecords()) return false;
  const std::int64_t offset = (n - 1) * static_cast<std::int64_t>(recordLength_);
  const auto len = static_cast<std::int64_t>(recordLength_);
  // An empty cache always fails this test, because a record has at least one byte; clearing the
  // cache is therefore enough to force a fresh read.
  if (offset < cacheStart_ || offset + len > cacheStart_ + static_cast<std::int64_t>(cache_.size())) {
    // Never past the known end of the file, and at least one whole record even if a record is
    // longer than kReadAhead.
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::int64_t>(length_ - offset, static_cast<std::int64_t>(std::max(kReadAhead, recordLength_))));
    cache_.resize(want);
    cache_.resize(readAll(fd_, cache_.data(), want, offset));
    cacheStart_ = offset;
    // The file turned out shorter than length_ says, or reading failed; the fragment is dropped so
    // that no later read is served from it.
    if (static_cast<std::int64_t>(cache_.size()) < len) {
      cache_.clear();
      return false;
    }
  }
  std::copy_n(cache_.begin() + (offset - cacheStart_), recordLength_, out.begin());
  return true;
}

// Bypasses the cache and may stop in the middle of a record; the count returned is what was really
// read.
std::size_t RawRecordFile::readBytes(std::int64_t from, std::span<std::uint8_t> out) {
  if (fd_ < 0 || from < 0 || from >= length_) return 0;
  const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(length_ - from, out.size()));
  return readAll(fd_, out.data(), want, from);
}

DataStatus RawRecordFile::write(RecordNumber n, std::span<const std::uint8_t> bytes, std::size_t offset) {
  if (fd_ < 0) return DataStatus::failure(DataFault::cannotWrite, name_, "file not open");
  if (!writable_) return DataStatus::failure(DataFault::cannotWrite, name_, "no permission to write");
  // One place past the last whole record is allowed, which is how a file grows. With 105 bytes and
  // records of 20, record 6 starts at byte 100 and overwrites the partial tail. The second limit
  // keeps a write from spilling into the next record.
  if (n < 1 || n > wholeRecords() + 1 || offset + bytes.size() > recordLength_)
    return DataStatus::failure(DataFault::noSuchRecord, name_, "record " + std::to_string(n));
  if (!hookAllows(where_, name_)) return DataStatus::failure(DataFault::cannotWrite, name_, "write stopped");
  const std::int64_t at = (n - 1) * static_cast<std::int64_t>(recordLength_) + static_cast<std::int64_t>(offset);
  // Dropped before writing, because even a failed write may have changed some bytes.
  cache_.clear();
  int err = 0;
  if (!writeAll(fd_, bytes.data(), bytes.size(), at, err)) {
    // A write that was to lengthen the file may have added part of a record: take it off again,
    // so that a full disk leaves the file as it was.
    if (at + static_cast<std::int64_t>(bytes.size()) > length_) (void)!::ftruncate(fd_, length_);
    struct stat st {};
    // Measured again, since the truncation may not have succeeded.
    if (::fstat(fd_, &st) == 0) length_ = st.st_size;
    return DataStatus::failure(DataFault::cannotWrite, name_, systemError(err));
  }
  length_ = std::max<std::int64_t>(length_, at + static_cast<std::int64_t>(bytes.size()));
  if (!kept(where_)) return DataStatus::failure(DataFault::cannotWrite, name_, "not stored");
  return {};
}

// ---- ReplacementFile ----

std::filesystem::path ReplacementFile::pathFor(const std::filesystem::path& original) {
  auto p = original;
  p += ".new";
  return p;
}

ReplacementFile::~ReplacementFile() { discard(); }

void ReplacementFile::discard() {
  // A closed descriptor means finish() got as far as closing the file. Only then does kept_ spare
  // it; a half-written replacement is removed regardless.
  const bool finished = fd_ < 0;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty() && !(kept_ && finished)) ::unlink(temp_.c_str());
  kept_ = false;
  temp_.clear();
  buffer_.clear();
}

DataStatus ReplacementFile::create(const RawRecordFile& original) {
  discard();
  name_ = original.fileName();
  where_ = original.where();
  target_ = original.path();
  if (!original.isOpen() || !original.writable())
    return DataStatus::failure(DataFault::cannotWrite, name_, "no permission to write");
  struct stat st {};
  mode_t mode = 0600;
  if (::stat(target_.c_str(), &st) == 0) mode = st.st_mode & 07777;
  const auto temp = pathFor(target_);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return DataStatus::failure(DataFault::cannotWrite, name_, systemError(errno));
  fd_ = fd;
  // Set only once the open has succeeded, so that discard() never unlinks a file this object did
  // not open.
  temp_ = temp;
  // The replacement takes the place of the original: same permissions, same owner where allowed.
  (void)::fchmod(fd_, mode);
  if (st.st_uid != ::geteuid()) (void)!::fchown(fd_, st.st_uid, st.st_gid);
  return {};
}

DataStatus ReplacementFile::append(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) return DataStatus::failure(DataFault::cannotWrite, name_, "replacement not open");
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  // Disk errors can thus surface at a later append, or only in finish().
  if (buffer_.size() >= kReplacementChunk) return flush();
  return {};
}

DataStatus ReplacementFile::flush() {
  if (buffer_.empty()) return {};
  if (!hookAllows(where_, name_)) return DataStatus::failure(DataFault::cannotWrite, name_, "write stopped");
  int err = 0;
  if (!writeAll(fd_, buffer_.data(), buffer_.size(), -1, err))
    return DataStatus::failure(DataFault::cannotWrite, name_, systemError(err));
  buffer_.clear();
  return {};
}

DataStatus ReplacementFile::commit() {
  if (auto s = finish(); !s.ok()) return s;
  return putInPlace();
}

DataStatus ReplacementFile::finish() {
  if (fd_ < 0) return DataStatus::failure(DataFault::cannotWrite, name_, "replacement not open");
  if (auto s = flush(); !s.ok()) return s;
  // The content must be on disk before the rename, or a power cut could leave the original's name
  // on an incomplete file.
  if (::fsync(fd_) != 0) return DataStatus::failure(DataFault::cannotWrite, name_, systemError(errno));
  const int fd = fd_;
  // Cleared before closing, so that discard() cannot close the same number twice, even when
  // close() reports an error.
  fd_ = -1;
  if (::close(fd) != 0) return DataStatus::failure(DataFault::cannotWrite, name_, systemError(errno));
  return {};
}

DataStatus ReplacementFile::putInPlace() {
  if (temp_.empty() || fd_ >= 0) return DataStatus::failure(DataFault::cannotWrite, name_, "replacement not finished");
  if (!hookAllows(where_, name_)) return DataStatus::failure(DataFault::cannotWrite, name_, "write stopped");
  // Both names are in the same directory, so the rename swaps the files in one step: a reader
  // opening the name gets the old content or the new. A descriptor opened earlier still refers to
  // the old file and must be reopened.
  if (::rename(temp_.c_str(), target_.c_str()) != 0)
    return DataStatus::failure(DataFault::cannotWrite, name_, systemError(errno));
  // The temporary name is gone; forgetting it keeps discard() from unlinking a later file of that
  // name.
  temp_.clear();
  // The rename itself must reach the disk before the change counts as done.
  syncDirectoryOf(target_);
  if (!kept(where_)) return DataStatus::failure(DataFault::cannotWrite, name_, "not stored");
  return {};
}

// Done as far as the system allows: a directory that cannot be opened or synced is passed over
// without an error. A bare file name stands for the current directory.
void syncDirectoryOf(const std::filesystem::path& file) {
  const auto dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    (void)::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace tov
