/*
 * Runs the program on a clock that moves only in advance(), reached from clock reads, empty key
 * polls, sleeps and tones. Timed script commands fire inside advance(), whatever the program is
 * waiting for; the others take their turn in runScript() when a poll finds no key. Both paths end
 * a run by throwing ExitRequest: 0 for a finished script, 3 for a failed expect, 4 past the time
 * limit.
 */
#include "device/headless/headless.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

#include "device/snapshot.h"
#include "text/text.h"

namespace tov::device {

HeadlessBackend::HeadlessBackend(double start, std::optional<Script> script,
                                 SnapshotWriter snapshots, std::filesystem::path where,
                                 std::ostream& messages)
    : start_(start),
      script_(std::move(script)),
      snapshots_(std::move(snapshots)),
      snapshotDir_(std::move(where)),
      messages_(messages) {}

// While a timed command acts, the clock stands at its moment: a sleep of 2 s from 10 with a snap
// at 11 sets elapsed_ to 11, snaps, then goes on to 12.
void HeadlessBackend::advance(double seconds, Device& device) {
  const double target = elapsed_ + std::max(seconds, 0.0);
  if (script_) {
    const auto& timed = script_->timed;
    while (nextTimed_ < timed.size() && timed[nextTimed_].at <= target &&
           timed[nextTimed_].at <= kRunLimit) {
      // The index moves on before act(), which may throw, so finish() does not report this command
      // as missed.
      const ScriptCommand& cmd = timed[nextTimed_++];
      elapsed_ = std::max(elapsed_, cmd.at);
      act(cmd, device);
    }
  }
  elapsed_ = target;
  if (elapsed_ > kRunLimit) {
    messages_ << "tovertal: the run passed 48 hours of program time\n";
    throw ExitRequest{4};
  }
}

void HeadlessBackend::waitPoint(WaitKind kind, Device& device) {
  switch (kind) {
    case WaitKind::ClockRead:
      advance(kPollStep, device);
      break;
    case WaitKind::KeyPollEmpty:
      // Time passes first, so a timed command due in this step acts before the script types its
      // next key.
      advance(kPollStep, device);
      if (script_) runScript(device);
      break;
    case WaitKind::KeyPollWaiting:
      break;
  }
}

void HeadlessBackend::snapshot(Device& device, const std::string& name) {
  if (snapshots_ && snapshots_(device.screen(), name)) return;
  messages_ << "tovertal: cannot write snapshot " << (snapshotDir_ / name).string() << "\n";
  snapshotsLost_ = true;
}

void HeadlessBackend::act(const ScriptCommand& cmd, Device& device) {
  if (cmd.kind == ScriptCommand::Kind::Snap) {
    snapshot(device, cmd.name);
    return;
  }
  // The parser keeps row and column on the screen, counted from 1. A text that runs past the end
  // of the row never matches, because substr cuts there.
  const std::string shown = textDumpCp437(device.screen())[cmd.row - 1].substr(
      static_cast<std::size_t>(cmd.column - 1), cmd.text.size());
  if (shown == cmd.text) return;
  messages_ << "expect failed (script line " << cmd.line;
  if (cmd.at >= 0) messages_ << ", at " << cmd.at << " s";
  messages_ << ") at row " << cmd.row << " column " << cmd.column << ": wanted \""
            << text::cp437ToUtf8(cmd.text) << "\", shown \"" << text::cp437ToUtf8(shown) << "\"\n";
  snapshot(device, "failed");
  throw ExitRequest{3};
}

void HeadlessBackend::runScript(Device& device) {
  // Only called while the keyboard is empty: one key at a time, as a person types.
  const auto& commands = script_->commands;
  while (next_ < commands.size()) {
    const ScriptCommand& cmd = commands[next_];
    switch (cmd.kind) {
      case ScriptCommand::Kind::Snap:
      case ScriptCommand::Kind::Expect:
        act(cmd, device);
        ++next_;
        continue;
      case ScriptCommand::Kind::Wait:
        // The first poll that meets the wait fixes its end; later polls return without a key until
        // the clock gets there.
        if (!waiting_) {
          waiting_ = true;
          waitUntil_ = elapsed_ + cmd.seconds;
        }
        if (elapsed_ < waitUntil_) return;
        waiting_ = false;
        ++next_;
        continue;
      case ScriptCommand::Kind::Keys: {
        // The parser refuses a command without keys, so this index is valid. nextKey_ keeps the
        // place between polls: "key a b" takes two.
        const ScriptKey& k = cmd.keys[nextKey_++];
        if (k.extended)
          device.keys().pushExtended(k.code);
        else
          device.keys().pushChar(k.code);
        if (nextKey_ >= cmd.keys.size()) {
          nextKey_ = 0;
          ++next_;
        }
        return;
      }
    }
  }
  // The keys are used up and the program waits for a key: the run is over once the timed
  // commands have had their moment.
  if (nextTimed_ < script_->timed.size()) return;
  finish(device);
  throw ExitRequest{0};
}

int HeadlessBackend::finish(Device& device) {
  // runScript() also calls this, so the flag keeps a second call from writing "end" again.
  if (endWritten_ || !script_) return 0;
  endWritten_ = true;
  snapshot(device, "end");
  int status = 0;
  for (std::size_t i = nextTimed_; i < script_->timed.size(); ++i) {
    const ScriptCommand& cmd = script_->timed[i];
    messages_ << "tovertal: script line " << cmd.line << ": the run ended before " << cmd.at
              << " s\n";
    if (cmd.kind == ScriptCommand::Kind::Expect) status = 3;
  }
  nextTimed_ = script_->timed.size();
  return status;
}

// backend is declared before device because the device keeps a reference to it. The null writer is
// never called, since without a script nothing asks for a snapshot.
QuietDevice::QuietDevice(std::ostream& messages, double start, std::uint64_t seed)
    : backend(start > 0 ? start : *parseStartTime("2025-09-01 09:00:00"), std::nullopt, nullptr,
              ".", messages),
      device(backend) {
  device.seedRandom(seed);
}

std::optional<double> parseStartTime(std::string_view text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  const std::string t(text);
  const int n = std::sscanf(t.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
  // A date alone means midnight, but a time must be complete: "2025-09-01 09:00" gives five fields
  // and is refused.
  if (n != 3 && n != 6) return std::nullopt;
  if (y < 1900 || y > 2200 || mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h < 0 ||
      h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
    return std::nullopt;
  // For 2025-09-01 09:00:00 this is 20332 * 86400 + 32400 = 1756717200.
  return static_cast<double>(daysFromCivil(y, mo, d)) * 86400.0 + h * 3600 + mi * 60 + s;
}

}  // namespace tov::device
