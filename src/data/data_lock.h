// One writer per data directory. The teacher's part and the turn cycles keep counters in memory
// between writes, so a second program working on the same files (the same directory on a school
// file server opened from two computers, or the program started twice) would lose records. Who
// works on the files holds an exclusive fcntl lock on DIR/tovertal.lock; fcntl locks work on NFS
// and SMB mounts, and the system drops them with the process that held them, so a crashed
// program never blocks the next one.
//
//   DataLock lock = DataLock::acquire(where);   // never waits
//   if (!lock.held()) { show lock.notice(); go back; }
//   ... work on the files; the lock goes when `lock` does ...
//
// Where the platform adds a claim of its own (DataDirectory::claim), the lock is held only with
// it, and the claim goes with the lock.
//
// fcntl locks belong to the process: take one DataLock for the whole stretch of work and keep it,
// rather than a second one inside it (closing that one would release both).
#pragma once

#include <memory>
#include <string>

#include "data/record_file.h"

namespace tov {

class DataLock {
 public:
  static constexpr const char* kFileName = "tovertal.lock";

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

  // One try, without waiting.
  static DataLock acquire(const DataDirectory& where);

  State state() const { return state_; }
  bool held() const { return state_ == State::held; }
  const DataStatus& status() const { return status_; }
  // The Dutch notice for a lock that was not got: "De gegevens zijn in gebruik op een andere
  // computer." when another program has it, else the file's notice.
  std::string notice() const;
  void release();

 private:
  int fd_ = -1;
  std::shared_ptr<void> claim_;
  State state_ = State::none;
  DataStatus status_;
};

}  // namespace tov
