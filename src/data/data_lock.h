// One writer per data directory. The teacher's part and the turn cycles keep counters in memory
// between writes, so a second program working on the same files (the same directory on a school
// file server opened from two computers, or the program started twice) would lose records. Who
// works on the files holds an exclusive fcntl lock on DIR/tovertal.lock; fcntl locks work on NFS
// and SMB mounts, and the system drops them with the process that held them, so a crashed
// program never blocks the next one.
//
// Some shares do not pass fcntl locks on to the server (SMB mounted with nobrl, some sshfs and
// FUSE mounts): there every program gets the lock. So the holder also keeps a record in the
// lock file: its host, process id, boot id, start and a heartbeat it renews every 30 seconds. A
// program that gets the fcntl lock still keeps out while the record names another computer, or
// a live process of this one, whose heartbeat is less than two minutes old; an older record is
// what a crashed or cut-off program left, and is taken over.
//
//   DataLock lock = DataLock::acquire(where, now);   // never waits
//   if (!lock.held()) { show lock.notice(); go back; }
//   ... work on the files, lock.renew(now) every kRenewSeconds; the lock goes when `lock` does ...
//
// Where the platform adds a claim of its own (DataDirectory::claim), the lock is held only with
// it, and the claim goes with the lock.
//
// fcntl locks belong to the process: take one DataLock for the whole stretch of work and keep it,
// rather than a second one inside it (closing that one would release both).
#pragma once

#include <cstdint>
#include <optional>
#include <memory>
#include <string>

#include "data/record_file.h"

namespace tov {

// Who holds a data directory, as its lock file tells it. Times are seconds since 1970 UTC.
struct LockRecord {
  std::string host;
  long long pid = 0;
  std::string bootId;  // empty where the system has none
  std::int64_t start = 0;
  std::int64_t heartbeat = 0;

  // The record as it stands in the file: a line "key: value" for each field.
  std::string text() const;
  static std::optional<LockRecord> parse(const std::string& text);
  // "tovertal on host H, process P (heartbeat YYYY-MM-DD HH:MM:SS UTC)".
  std::string holder() const;
  // This program's own record: host name, process id and boot id of the system.
  static LockRecord ofThisProgram(std::int64_t now);
};

class DataLock {
 public:
  static constexpr const char* kFileName = "tovertal.lock";
  static constexpr double kRenewSeconds = 30;
  // A heartbeat this old (or older) is one a program at work would have renewed.
  static constexpr double kStaleSeconds = 120;

  enum class State {
    none,   // not tried, or released
    held,   // this program may write
    inUse,  // another program holds the lock
    failed  // the lock file cannot be made or locked; status says why
  };

  DataLock() = default;
  ~DataLock() { release(); }
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;
  DataLock(DataLock&& other) noexcept;
  DataLock& operator=(DataLock&& other) noexcept;

  // One try, without waiting; now is the wall clock (seconds since 1970 UTC).
  static DataLock acquire(const DataDirectory& where, double now);

  State state() const { return state_; }
  bool held() const { return state_ == State::held; }
  const DataStatus& status() const { return status_; }
  // The Dutch notice for a lock that was not got: "De gegevens zijn in gebruik op een andere
  // computer." when another program has it, else the file's notice.
  std::string notice() const;
  // In English, why the lock was not got: which program holds it, as its record tells, or what
  // is wrong with the lock file.
  std::string reason() const;
  // The record of the program that holds the directory, when the lock was not got and the file
  // has one.
  const std::optional<LockRecord>& holder() const { return other_; }
  // Held after taking over a record that was left behind: whose it was.
  const std::optional<LockRecord>& takenOver() const { return takenOver_; }
  // "took over the data lock of DIR from ..." for the log.
  std::string takeOverMessage() const;

  // Writes the heartbeat into the record. False, and the record left alone, when it is no longer
  // this program's: another one took it over while this one did not renew it in time. (A record
  // that cannot be written, on a full disk, leaves the fcntl lock alone to guard.)
  bool renew(double now);
  void release();

 private:
  int fd_ = -1;
  std::shared_ptr<void> claim_;
  State state_ = State::none;
  DataStatus status_;
  std::string dir_;
  LockRecord mine_;
  std::optional<LockRecord> other_;
  std::optional<LockRecord> takenOver_;
};

}  // namespace tov
