/*
 * Writes regular files with owner-only permissions, in two ways. PrivateFile gathers the bytes in
 * a file without a name or with a hidden one, in the target's folder; open() makes it, write()
 * fills it, and commit() or commitNew() gives it its name once the data is on disk, while
 * discard() drops it. dirFd_ holds the folder through all of this, and an empty tempName_ means
 * there is no hidden name to rename or remove. PrivateStream writes directly to the path, which
 * may also be a pipe or a character device, and sends its gathered bytes at each flush.
 */
#include "device/private_file.h"

#include "device/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace tov::device {

namespace {

constexpr std::string_view kHiddenPrefix = ".tovertal-";
constexpr std::string_view kHiddenSuffix = ".part";
// Small enough that a full disk shows while a print job is still being made, not only at its end.
constexpr std::size_t kBufferSize = 4096;
constexpr std::size_t kLongestNamePart = 100;  // a hidden name stays within the 255 bytes a name may have

// Empty when the name is free or holds a regular file. Links are not followed, so a symbolic link
// counts as unfit instead of being replaced.
std::string unfitAt(int dirFd, const std::string& name) {
  struct stat st {};
  if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISREG(st.st_mode)) return {};
  return notRegularReason(st.st_mode);
}

// The owner's read and write, less what the file that stands at the name already denies.
mode_t privateMode(int dirFd, const std::string& name) {
  // An old file of mode 0644 gives 0600, and one of 0444 gives 0400.
  struct stat st {};
  if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
    return st.st_mode & 0600;
  return 0600;
}

// At its longest a hidden name is 10 + 100 + 1 + 6 + 5 = 122 bytes.
std::string hiddenStem(const std::string& name) {
  return std::string(kHiddenPrefix) + name.substr(0, kLongestNamePart) + "-";
}

// Has the same shape as the names mkostemps() makes in open(), so isLeftover() knows both.
std::string randomHiddenName(const std::string& name) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::string hidden = hiddenStem(name);
  for (int i = 0; i < 6; ++i) hidden += kLetters[random() % (sizeof kLetters - 1)];
  return hidden + std::string(kHiddenSuffix);
}

bool writeAll(int fd, std::string_view bytes, int& err) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n == 0 ? ENOSPC : errno;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

// ---- PrivateFile ----

std::string PrivateFile::failed(const std::filesystem::path& at, int err) const {
  lastError_ = err;
  return "cannot write " + at.string() + ": " + std::strerror(err);
}

bool PrivateFile::open(const std::filesystem::path& target, std::string& error) {
  discard();
  target_ = target;
  const std::string name = target.filename().string();
  if (name.empty() || name == "." || name == "..") {
    error = "cannot write " + target.string() + ": " + notRegularReason(S_IFDIR);
    return false;
  }
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
  // Later links, renames and removals go through this descriptor, so they stay in this folder even
  // if its path changes meanwhile.
  dirFd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd_ < 0) {
    error = failed(target, errno);
    return false;
  }
#ifdef O_TMPFILE
  // Unnamed until complete, so that nothing is left when the program is cut off; it gets its
  // name through /proc.
  if (::access("/proc/self/fd", X_OK) == 0)
    fd_ = ::openat(dirFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#endif
  // Reached when unnamed files are not to be had: no O_TMPFILE, no /proc, or a file system that
  // refuses them.
  if (fd_ < 0) {
    std::string hidden = (dir / (hiddenStem(name) + "XXXXXX" + std::string(kHiddenSuffix))).string();
    fd_ = ::mkostemps(hidden.data(), static_cast<int>(kHiddenSuffix.size()), O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) {
      error = failed(target, errno);
      discard();
      return false;
    }
    tempName_ = std::filesystem::path(hidden).filename().string();
  }
  (void)::fchmod(fd_, 0600);
  return true;
}

bool PrivateFile::flush(std::string& error) {
  if (fd_ < 0) {
    error = failed(target_, EBADF);
    return false;
  }
  int err = 0;
  const bool written = writeAll(fd_, buffer_, err);
  buffer_.clear();
  if (!written) error = failed(target_, err);
  return written;
}

bool PrivateFile::write(std::string_view bytes, std::string& error) {
  buffer_.append(bytes);
  // True may only mean that the bytes are gathered; a full disk can show at a later write or at
  // the commit.
  return buffer_.size() < kBufferSize || flush(error);
}

bool PrivateFile::prepareCommit(const std::filesystem::path& at, std::string& error) {
  if (!flush(error)) return false;
  // The data must be on disk before the name, or a power cut could leave the name on an incomplete
  // file.
  if (::fsync(fd_) != 0) {
    error = failed(at, errno);
    return false;
  }
  (void)::fchmod(fd_, privateMode(dirFd_, at.filename().string()));
  return true;
}

// Names the open file through its /proc link, which AT_SYMLINK_FOLLOW resolves. A link never
// replaces: an existing name gives EEXIST.
bool PrivateFile::linkAt(const std::string& name, int& err) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  if (::linkat(AT_FDCWD, self.c_str(), dirFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  err = errno;
  return false;
}

void PrivateFile::finishCommit() {
  (void)::fsync(dirFd_);  // the new name must reach the disk too
  ::close(fd_);
  // Keeps discard() from closing the file twice; tempName_ is empty by now, so it removes nothing.
  fd_ = -1;
  discard();
}

bool PrivateFile::commit(std::string& error) {
  if (!prepareCommit(target_, error)) return false;
  const std::string name = target_.filename().string();
  // A rename would silently replace a link or a pipe at that name.
  if (const std::string why = unfitAt(dirFd_, name); !why.empty()) {
    error = "cannot write " + target_.string() + ": " + why;
    return false;
  }
  int err = 0;
  if (tempName_.empty()) {
    // A new name takes the file at once; an old file is replaced through a hidden name.
    if (linkAt(name, err)) {
      finishCommit();
      return true;
    }
    for (int tries = 0; err == EEXIST && tempName_.empty() && tries < 100; ++tries) {
      const std::string hidden = randomHiddenName(name);
      if (linkAt(hidden, err)) tempName_ = hidden;
    }
    if (tempName_.empty()) {
      error = failed(target_, err);
      return false;
    }
  }
  // The rename swaps old for new in one step, so a reader finds one whole file or the other.
  if (::renameat(dirFd_, tempName_.c_str(), dirFd_, name.c_str()) != 0) {
    error = failed(target_, errno);
    return false;
  }
  tempName_.clear();
  finishCommit();
  return true;
}

// Like commit(), but for a name that must be free. When taken comes back true the written file is
// still open, so the caller can call again with another name. Of name only the last part counts;
// the folder is the target's.
bool PrivateFile::commitNew(const std::filesystem::path& name, bool& taken, std::string& error) {
  taken = false;
  const std::filesystem::path at = target_.parent_path() / name.filename();
  if (!prepareCommit(at, error)) return false;
  const std::string file = name.filename().string();
  int err = 0;
  bool placed = false;
  if (tempName_.empty()) {
    placed = linkAt(file, err);
  } else {
#ifdef RENAME_NOREPLACE
    placed = ::renameat2(dirFd_, tempName_.c_str(), dirFd_, file.c_str(), RENAME_NOREPLACE) == 0;
    err = placed ? 0 : errno;
#else
    err = EINVAL;
#endif
    if (!placed && (err == EINVAL || err == ENOSYS)) {
      // A file system that cannot refuse an existing name in the rename itself (NFS).
      struct stat st {};
      if (::fstatat(dirFd_, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        err = EEXIST;
      else if (!(placed = ::renameat(dirFd_, tempName_.c_str(), dirFd_, file.c_str()) == 0))
        err = errno;
    }
    if (placed) tempName_.clear();
  }
  if (placed) {
    finishCommit();
    return true;
  }
  taken = err == EEXIST;
  error = failed(at, err);
  return false;
}

// Works from whatever state open() or a commit left. The folder is closed last, because removing
// the hidden name needs it.
void PrivateFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tempName_.empty() && dirFd_ >= 0) ::unlinkat(dirFd_, tempName_.c_str(), 0);
  tempName_.clear();
  if (dirFd_ >= 0) ::close(dirFd_);
  dirFd_ = -1;
  buffer_.clear();
}

bool PrivateFile::isLeftover(std::string_view name) {
  return name.size() > kHiddenPrefix.size() + kHiddenSuffix.size() && name.starts_with(kHiddenPrefix) &&
         name.ends_with(kHiddenSuffix);
}

bool writePrivateFile(const std::filesystem::path& target, std::string_view bytes, std::string& error) {
  PrivateFile file;
  return file.open(target, error) && file.write(bytes, error) && file.commit(error);
}

// ---- PrivateStream ----

PrivateStream::PrivateStream() : std::ostream(&buffer_) {}

PrivateStream::~PrivateStream() { close(); }

bool PrivateStream::open(const std::filesystem::path& file, std::string& error) {
  close();
  clear();
  buffer_.error = 0;
  auto refuse = [&](const std::string& why) {
    error = "cannot write " + file.string() + ": " + why;
    setstate(std::ios::failbit);
    return false;
  };
  auto streamable = [](const struct stat& st) {
    return S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode);
  };
  // Refused before it is opened: opening a folder or a disk to write in it is no trace.
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0 && !streamable(st)) return refuse(notRegularReason(st.st_mode));
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return refuse(std::strerror(errno));
  // Looked at again through the descriptor, as something else may stand at the path by now.
  if (::fstat(fd, &st) != 0 || !streamable(st)) {
    ::close(fd);
    return refuse(notRegularReason(st.st_mode));
  }
  if (S_ISREG(st.st_mode)) {
    (void)::fchmod(fd, st.st_mode & 0600);
    // Emptied here and not by O_TRUNC in the open call, so that the type is known before anything
    // is cut.
    if (::ftruncate(fd, 0) != 0) {
      const int err = errno;
      ::close(fd);
      return refuse(std::strerror(err));
    }
  }
  buffer_.fd = fd;
  return true;
}

bool PrivateStream::close() {
  if (buffer_.fd < 0) return !fail();
  flush();
  const bool closed = ::close(buffer_.fd) == 0;
  if (!closed && buffer_.error == 0) buffer_.error = errno;
  buffer_.fd = -1;
  if (!closed) setstate(std::ios::badbit);
  return !fail();
}

// Characters only gather in pending here; a failed write shows at sync().
PrivateStream::FdBuffer::int_type PrivateStream::FdBuffer::overflow(int_type c) {
  if (c != traits_type::eof()) pending += traits_type::to_char_type(c);
  return traits_type::not_eof(c);
}

std::streamsize PrivateStream::FdBuffer::xsputn(const char* s, std::streamsize n) {
  pending.append(s, static_cast<std::size_t>(n));
  return n;
}

// pending is dropped even after a failed write, and error keeps the first errno for failure(). The
// -1 makes flush() set badbit.
int PrivateStream::FdBuffer::sync() {
  int err = EBADF;
  const bool written = fd >= 0 && writeAll(fd, pending, err);
  pending.clear();
  if (!written && error == 0) error = err;
  return written ? 0 : -1;
}

std::string PrivateStream::failure() const { return buffer_.error ? std::strerror(buffer_.error) : ""; }

}  // namespace tov::device
