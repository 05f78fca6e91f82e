// The device layer the program talks to: the screen, the keyboard queue, the clock and calendar,
// chance, sound, the printer and the trace. Where the program waits (a key poll, a clock read, a
// delay, a pause, a tone) the device hands control to its backend, which shows the page, collects
// keys and keeps time: SDL for people, headless for tests and scripted runs.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "device/printer.h"
#include "device/screen.h"

namespace tov::device {

// Ends the run from deep inside a wait: a closed window, a finished script, a failed check.
struct ExitRequest {
  int status = 0;
};

// Extended key scan codes (the key arrives as character 0 followed by the code).
namespace scan {
inline constexpr std::uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
inline constexpr std::uint8_t kHome = 71, kEnd = 79, kPageUp = 73, kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82, kDelete = 83, kF1 = 59;
}  // namespace scan

inline constexpr char kEnter = 13, kBackspace = 8, kEscape = 27, kCtrlS = 19;

// A key as readKey gives it: empty, one character, or character 0 and a scan code.
using KeyCode = std::string;

class KeyQueue {
 public:
  void pushChar(std::uint8_t ch);
  void pushExtended(std::uint8_t scanCode);
  bool empty() const { return bytes_.empty(); }
  std::size_t size() const { return bytes_.size(); }
  int popByte();  // -1 when empty
  KeyCode popKey();
  void clear();

 private:
  void trim();
  std::deque<std::uint8_t> bytes_;
};

// A civil date and time of the local calendar.
struct DateTime {
  int year = 2000, month = 1, day = 1;
  double secondsOfDay = 0;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
long long daysFromCivil(int year, int month, int day);
void civilFromDays(long long days, int& year, int& month, int& day);
int daysInMonth(int year, int month);

enum class WaitKind { ClockRead, KeyPollEmpty, KeyPollWaiting };

class Device;

class Backend {
 public:
  virtual ~Backend() = default;
  // Local time as seconds since 1970-01-01 00:00 of the local calendar; reading it has no effect.
  virtual double localClock() const = 0;
  // Seconds since 1970-01-01 00:00 UTC, for time stamps other computers read: the system's clock.
  virtual double wallClock() const;
  // The program looked at the clock or the keyboard: collect input, show the page when due.
  virtual void waitPoint(WaitKind kind, Device& device) = 0;
  virtual void sleep(double seconds, Device& device) = 0;
  // Sounds a square-wave tone and returns when it has ended.
  virtual void tone(double hertz, double seconds, Device& device) = 0;
  virtual void setNumLock(bool on) {}
};

class Device {
 public:
  explicit Device(Backend& backend);

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  KeyQueue& keys() { return keys_; }
  Backend& backend() { return backend_; }

  // --- keyboard ---
  KeyCode readKey();
  bool keyWaiting();
  // One character; an extended key gives 0 and leaves its scan code waiting.
  std::uint8_t waitKey();
  // Throws away the keys typed ahead; this is not a wait for a key.
  void discardKeys();
  // Takes every key already waiting, oldest first, without waiting for more.
  std::vector<KeyCode> takeWaitingKeys();
  // An edited line at the cursor: Backspace deletes, Enter ends; at most maxLength characters.
  std::string readLine(int maxLength);
  void setKeyboardLocks(bool numLock);
  bool numLock() const { return numLock_; }

  // --- clock and chance ---
  double secondsSinceMidnight();
  void delaySeconds(double seconds);
  // A pause of real length, for the animation pauses.
  void pause(double seconds);
  double random();
  void seedRandom(std::uint64_t seed);
  std::string systemDate();  // mm-dd-yyyy
  // Sets the date the program uses from now on (the computer's own clock is never changed).
  // Accepts month, day and year joined by hyphens, with or without leading zeros.
  bool setSystemDate(std::string_view mdy);
  std::string timeOfDay();  // hh:mm:ss
  DateTime now() const;

  // Seconds since 1970 UTC (see Backend::wallClock); the date set for the program leaves it alone.
  double wallClock() const { return backend_.wallClock(); }

  // --- sound ---
  void playTone(double hertz, double ticks);
  void playMusic(std::string_view music);
  void beep();

  // --- printer: one job per report run; see device/printer.h ---
  Printer& printer() { return printer_; }
  void setPrintDestination(std::unique_ptr<PrintDestination> destination);
  // report names the job and its PDF: "beurtbriefjes", "scores", "groepsoverzicht", ...
  // slips: a job of slips, which may share a sheet (see Printer::beginJob).
  void beginPrintJob(std::string_view report, bool slips = false);
  PrintStatus printerText(std::string_view cp437) { return printer_.text(cp437); }
  PrintStatus printerNumber(double value) { return printer_.number(value); }
  PrintStatus printerTab(int column) { return printer_.tab(column); }
  PrintStatus printerNewLine() { return printer_.newLine(); }
  PrintStatus printerFormFeed() { return printer_.formFeed(); }
  PrintStatus printerPicture(const Picture& picture) { return printer_.picture(picture); }
  // Ends the job and traces it ("print").
  PrintOutcome endPrintJob();
  // Throws the job away (traced as not ok).
  void abortPrintJob();

  // --- trace: one JSON object a line, {"event":NAME,"t":SECONDS,FIELDS...} ---
  void setTrace(std::ostream* out) { trace_ = out; }
  // Writes one event, stamped with the clock as it stands (seconds since midnight, to the
  // millisecond). fields is an object; its members follow "t" in their order. Texts in the
  // fields are UTF-8. Callers trace an event once its picture or text is on the page, before
  // the program waits.
  void trace(std::string_view event, const nlohmann::ordered_json& fields);
  // A trace line could not be written (a full disk): the trace is incomplete.
  bool traceLost() const { return traceLost_; }

  // --- a chore done while the program waits (see Heartbeat) ---
  void setHeartbeat(double periodSeconds, std::function<void(double wallClock)> beat);

 private:
  // After every wait the backend had: the heartbeat when its period has passed, or at once when
  // the clock was set back.
  void waited() {
    if (!beat_) return;
    const double now = backend_.wallClock();
    if (now >= nextBeat_ || now < nextBeat_ - beatPeriod_) beatNow(now);
  }
  void beatNow(double now);
  Backend& backend_;
  Screen screen_;
  KeyQueue keys_;
  std::mt19937 rng_;
  long long dayOffset_ = 0;
  bool numLock_ = true;
  std::ostream* trace_ = nullptr;
  bool traceLost_ = false;
  Printer printer_;
  std::function<void(double)> beat_;
  double beatPeriod_ = 0;
  double nextBeat_ = 0;
};

// Has beat called at the program's waits (key polls, clock reads, delays, tones) once every
// period seconds of the wall clock while it lives, without a thread: the program waits often,
// and on the headless backend the virtual clock drives it. One at a time on a device.
class Heartbeat {
 public:
  Heartbeat(Device& device, double periodSeconds, std::function<void(double wallClock)> beat)
      : device_(device) {
    device_.setHeartbeat(periodSeconds, std::move(beat));
  }
  ~Heartbeat() { device_.setHeartbeat(0, {}); }
  Heartbeat(const Heartbeat&) = delete;
  Heartbeat& operator=(const Heartbeat&) = delete;

 private:
  Device& device_;
};

// A report's print job: begun when made, ended when the report returns however it returns.
// end() gives the outcome to tell the teacher; a job left by an exception is thrown away.
class PrintJob {
 public:
  PrintJob(Device& device, std::string_view report, bool slips = false) : device_(device) {
    device_.beginPrintJob(report, slips);
  }
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;
  PrintOutcome end();

 private:
  Device& device_;
  bool ended_ = false;
  int exceptions_ = std::uncaught_exceptions();
  PrintOutcome outcome_;
};

}  // namespace tov::device
