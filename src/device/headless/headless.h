// The headless backend: no window and no sound, a virtual clock that moves only when the program
// waits, and an optional script that types keys one at a time and checks or snaps the screen.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "device/device.h"
#include "device/headless/script.h"
#include "device/snapshot.h"

namespace tov::device {

class HeadlessBackend : public Backend {
 public:
  // Every clock read and every poll of an empty keyboard costs this much virtual time, so
  // every polling loop ends.
  static constexpr double kPollStep = 0.001;
  static constexpr double kRunLimit = 48 * 3600.0;

  // Keeps the page of a snap under its name; false when that failed.
  using SnapshotWriter = std::function<bool(const Screen& screen, const std::string& name)>;

  // start: local seconds since 1970 (see Backend::localClock). where names the place of the
  // snapshots in messages.
  HeadlessBackend(double start, std::optional<Script> script, SnapshotWriter snapshots,
                  std::filesystem::path where, std::ostream& messages);
  // Snapshots as NAME.png and NAME.txt in snapshotDir.
  HeadlessBackend(double start, std::optional<Script> script, std::filesystem::path snapshotDir,
                  std::ostream& messages)
      : HeadlessBackend(
            start, std::move(script),
            [snapshotDir](const Screen& screen, const std::string& name) {
              return writeSnapshot(screen, snapshotDir, name);
            },
            snapshotDir, messages) {}

  double localClock() const override { return start_ + elapsed_; }
  void waitPoint(WaitKind kind, Device& device) override;
  void sleep(double seconds, Device& device) override { advance(seconds, device); }
  void tone(double hertz, double seconds, Device& device) override { advance(seconds, device); }

  double elapsed() const { return elapsed_; }
  // The program ended by itself: the last screen becomes the snapshot "end" as well. Gives the
  // exit status: 3 when a timed expect never came to its moment, else 0.
  int finish(Device& device);
  bool scriptDone() const {
    return !script_ || (next_ >= script_->commands.size() && nextTimed_ >= script_->timed.size());
  }
  // A snapshot could not be written (each one is named in the messages when it fails).
  bool snapshotsLost() const { return snapshotsLost_; }

 private:
  // Moves the clock on; timed commands act at their moment within the step.
  void advance(double seconds, Device& device);
  void runScript(Device& device);
  // A snap or an expect on the page as it stands.
  void act(const ScriptCommand& cmd, Device& device);
  // Keeps the page as the snapshot NAME; a failure is told and remembered.
  void snapshot(Device& device, const std::string& name);

  double start_;
  double elapsed_ = 0;
  std::optional<Script> script_;
  SnapshotWriter snapshots_;
  std::filesystem::path snapshotDir_;
  std::ostream& messages_;
  std::size_t next_ = 0;     // command
  std::size_t nextKey_ = 0;  // key within a keys command
  std::size_t nextTimed_ = 0;
  bool waiting_ = false;
  bool endWritten_ = false;
  bool snapshotsLost_ = false;
  double waitUntil_ = 0;
};

// A device of its own for work without a person: review sheets and listings. The clock starts
// at a fixed moment and the random numbers at a fixed seed, so every run draws the same.
struct QuietDevice {
  explicit QuietDevice(std::ostream& messages, double start = 0, std::uint64_t seed = 1);
  HeadlessBackend backend;
  Device device;
};

// Parses "YYYY-MM-DD HH:MM:SS" (or only the date) into local seconds since 1970.
std::optional<double> parseStartTime(std::string_view text);

}  // namespace tov::device
