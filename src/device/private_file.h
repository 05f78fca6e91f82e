// Files the program writes for the user that may hold pupils' names: the exports, snapshots,
// print jobs and the trace. They are the owner's alone (0600, or the stricter mode of the file
// they replace). A file written whole never goes through what stands at its name: a link, a
// FIFO, a device or a folder there is refused and left as it is. The trace, written as it goes,
// may also go to a pipe or a terminal.
#pragma once

#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace tov::device {

// A new file for target, written out of sight and put in place whole: unnamed until it is
// complete where the file system allows (O_TMPFILE), else under a hidden name of its own beside
// target. Dropping it before commit leaves nothing behind.
class PrivateFile {
 public:
  PrivateFile() = default;
  ~PrivateFile() { discard(); }
  PrivateFile(const PrivateFile&) = delete;
  PrivateFile& operator=(const PrivateFile&) = delete;

  // False with "cannot write TARGET: reason". What stands at target is looked at when the file
  // is put in place.
  bool open(const std::filesystem::path& target, std::string& error);
  // Buffered; a failure shows here or at commit.
  bool write(std::string_view bytes, std::string& error);
  // On disk and at target, in the place of a regular file there.
  bool commit(std::string& error);
  // On disk and at name (in target's folder), only where nothing stands yet: false with taken
  // set when something does, so that the caller can try another name.
  bool commitNew(const std::filesystem::path& name, bool& taken, std::string& error);
  void discard();

  // The error number of the last call that returned false.
  int lastError() const { return lastError_; }

  // The hidden names a cut-off write may leave where unnamed files are not possible.
  static bool isLeftover(std::string_view fileName);

 private:
  bool flush(std::string& error);
  bool prepareCommit(const std::filesystem::path& at, std::string& error);
  bool linkAt(const std::string& name, int& err);
  void finishCommit();
  std::string failed(const std::filesystem::path& at, int err) const;

  int fd_ = -1;
  int dirFd_ = -1;
  mutable int lastError_ = 0;
  std::filesystem::path target_;
  std::string tempName_;  // empty while the file has no name
  std::string buffer_;
};

// The whole of bytes as a new private file at target.
bool writePrivateFile(const std::filesystem::path& target, std::string_view bytes, std::string& error);

// A file written line by line as a run goes on (the trace): a regular file is made, or emptied,
// for its owner only; a pipe or a character device (a FIFO, /dev/stderr) takes the lines as
// they come; anything else is refused.
class PrivateStream : public std::ostream {
 public:
  PrivateStream();
  ~PrivateStream() override;
  bool open(const std::filesystem::path& file, std::string& error);
  bool close();  // false when something could not be written
  bool isOpen() const { return buffer_.fd >= 0; }
  // The system's reason for the first write that failed; empty while none did.
  std::string failure() const;

 private:
  struct FdBuffer : std::streambuf {
    int fd = -1;
    int error = 0;
    std::string pending;
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;
  };
  FdBuffer buffer_;
};

}  // namespace tov::device
