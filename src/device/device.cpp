/*
 * Turns a backend's waits, clocks and tones into key input, dates, music, printing and trace
 * events. Reading keys, delays, tones and the time of day go through a backend call followed by
 * waited(); keys are then taken from the queue, not from the backend. Dates come from the
 * backend's local clock plus a whole-day offset, which setSystemDate changes and trace lines leave
 * out. Music is broken down into tones and delays, and a print job that ends or is aborted leaves
 * a trace event.
 */
#include "device/device.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "text/text.h"

namespace tov::device {

// ---------------------------------------------------------------- key queue

void KeyQueue::pushChar(std::uint8_t ch) {
  bytes_.push_back(ch);
  trim();
}

// An extended key is two bytes, 0 and then its scan code. Both go in before trimming, so the pair
// is never split.
void KeyQueue::pushExtended(std::uint8_t scanCode) {
  bytes_.push_back(0);
  bytes_.push_back(scanCode);
  trim();
}

void KeyQueue::trim() {
  // A flood of keys keeps the newest ones; an extended key goes as a whole.
  constexpr std::size_t kMax = 512;
  while (bytes_.size() > kMax) {
    // A 0 in front starts a pair: at 513 bytes both of its bytes go and 511 stay, since a scan
    // code left alone would read as a plain character.
    const bool extended = bytes_.front() == 0 && bytes_.size() > 1;
    popByte();
    if (extended) popByte();
  }
}

// Gives -1 for an empty queue, because 0 is a real byte: the start of an extended key.
int KeyQueue::popByte() {
  if (bytes_.empty()) return -1;
  const int b = bytes_.front();
  // A key taken leaves nothing in the queue's memory: the teacher password is typed through it.
  bytes_.front() = 0;
  bytes_.pop_front();
  return b;
}

void KeyQueue::clear() {
  while (!bytes_.empty()) popByte();
}

// Gives an empty code when nothing waits, one byte for a plain key and two for an extended one.
KeyCode KeyQueue::popKey() {
  KeyCode key;
  const int b = popByte();
  if (b < 0) return key;
  key += static_cast<char>(b);
  if (b == 0 && !bytes_.empty()) key += static_cast<char>(popByte());
  return key;
}

// ---------------------------------------------------------------- calendar

long long daysFromCivil(int y, int m, int d) {
  // Years are counted from March, so that the leap day falls at the end and month lengths need no
  // leap-year case. January 1970 thus counts as month 10 of 1969.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years or 146097 days; the constant makes 1 January 1970 day 0. For that date era
  // is 4, yoe 369, doy 306 and doe 135080, and 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of daysFromCivil, through the same March-based years. Day 0 gives doe 135080, yoe
// 369, doy 306 and mp 10, hence day 1, month 1, and the year 1969 raised to 1970 because January
// belongs to the next civil year.
void civilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int daysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month out of range gives 31 instead of reading outside the table.
  if (month < 1 || month > 12) return 31;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// ---------------------------------------------------------------- device

double Backend::wallClock() const {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The fixed seed makes random() repeat the same sequence in each run until seedRandom is called.
Device::Device(Backend& backend) : backend_(backend), rng_(12345u) {}

void Device::setHeartbeat(double periodSeconds, std::function<void(double)> beat) {
  beat_ = std::move(beat);
  beatPeriod_ = periodSeconds;
  nextBeat_ = backend_.wallClock() + periodSeconds;
}

void Device::beatNow(double now) {
  // Counted from now: after a suspended computer wakes up it beats once, not once for every
  // period it missed.
  nextBeat_ = now + beatPeriod_;
  beat_(now);
}

// Does not insist on a key: if the queue is still empty after the wait point, the code returned is
// empty.
KeyCode Device::readKey() {
  backend_.waitPoint(keys_.empty() ? WaitKind::KeyPollEmpty : WaitKind::KeyPollWaiting, *this);
  waited();
  return keys_.popKey();
}

bool Device::keyWaiting() {
  backend_.waitPoint(keys_.empty() ? WaitKind::KeyPollEmpty : WaitKind::KeyPollWaiting, *this);
  waited();
  return !keys_.empty();
}

// Takes a single byte. A 0 means that the scan code of an extended key is still queued, and the
// caller must take it too.
std::uint8_t Device::waitKey() {
  while (keys_.empty()) {
    backend_.waitPoint(WaitKind::KeyPollEmpty, *this);
    waited();
  }
  return static_cast<std::uint8_t>(keys_.popByte());
}

void Device::discardKeys() {
  // The backend first hands over what was typed, so that nothing typed ahead survives.
  backend_.waitPoint(WaitKind::KeyPollWaiting, *this);
  waited();
  keys_.clear();
}

// Passes one wait point only and then empties the queue, so the keys come out in the order they
// were typed.
std::vector<KeyCode> Device::takeWaitingKeys() {
  backend_.waitPoint(WaitKind::KeyPollWaiting, *this);
  waited();
  std::vector<KeyCode> keys;
  while (!keys_.empty()) keys.push_back(keys_.popKey());
  return keys;
}

std::string Device::readLine(int maxLength) {
  Screen& s = screen_;
  const int row = s.cursorRow(), column = s.cursorColumn();
  // The text stops one column short of the edge, which keeps a cell for the cursor behind a full
  // line. Zero or a negative maxLength asks for all the room there is.
  if (maxLength <= 0 || maxLength > kTextColumns - column) maxLength = kTextColumns - column;
  if (maxLength < 0) maxLength = 0;
  std::string text;
  const int colour = s.foreground();
  auto showCursor = [&](bool on) {
    const int c = column + static_cast<int>(text.size());
    if (c <= kTextColumns) s.drawGlyph(row, c, on ? '_' : ' ', colour);
  };
  for (;;) {
    showCursor(true);
    const std::uint8_t ch = waitKey();
    if (ch == 0) {
      readKey();  // the scan code of an extended key: no editing keys beyond Backspace
      continue;
    }
    if (ch == kEnter) break;
    if (ch == kBackspace) {
      if (!text.empty()) {
        // The cursor must be wiped before the text shrinks, as its column follows from the text's
        // length. The next round draws it over the removed character.
        showCursor(false);
        text.pop_back();
      }
      continue;
    }
    if (ch < 32 || static_cast<int>(text.size()) >= maxLength) continue;
    s.drawGlyph(row, column + static_cast<int>(text.size()), ch, colour);
    text += static_cast<char>(ch);
  }
  showCursor(false);
  s.moveCursor(row, column + static_cast<int>(text.size()));
  return text;
}

void Device::setKeyboardLocks(bool numLock) {
  numLock_ = numLock;
  backend_.setNumLock(numLock);
}

DateTime Device::now() const {
  const double t = backend_.localClock() + static_cast<double>(dayOffset_) * 86400.0;
  // floor, not truncation, keeps secondsOfDay from 0 up to 86400 even for a clock before day 0.
  const double days = std::floor(t / 86400.0);
  DateTime dt;
  civilFromDays(static_cast<long long>(days), dt.year, dt.month, dt.day);
  dt.secondsOfDay = t - days * 86400.0;
  return dt;
}

double Device::secondsSinceMidnight() {
  backend_.waitPoint(WaitKind::ClockRead, *this);
  waited();
  // The time of day alone, without the calendar: polling loops read it hundreds of thousands of
  // times in a scripted game.
  const double t = backend_.localClock() + static_cast<double>(dayOffset_) * 86400.0;
  // floor of the day number without the library call.
  const double q = t / 86400.0;
  // The cast truncates towards zero, so a negative time needs the correction below: t = -21600
  // gives q = -0.25 and days 0, then -1, and the result is 64800.
  double days = static_cast<double>(static_cast<long long>(q));
  if (days > q) days -= 1;
  return t - days * 86400.0;
}

void Device::delaySeconds(double seconds) {
  if (seconds > 0) backend_.sleep(seconds, *this);
  waited();
}

void Device::pause(double seconds) {
  if (seconds > 0) backend_.sleep(seconds, *this);
  waited();
}

double Device::random() {
  // Keeps 27 and 26 bits, joined below as a * 2^26 + b over 2^53: a fraction from 0 up to but not
  // including 1, with the full precision of a double.
  const std::uint32_t a = rng_() >> 5, b = rng_() >> 6;
  return (a * 67108864.0 + b) / 9007199254740992.0;
}

void Device::seedRandom(std::uint64_t seed) {
  std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
  rng_.seed(seq);
}

std::string Device::systemDate() {
  const DateTime dt = now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", dt.month, dt.day, dt.year);
  return buf;
}

// Moves only the program's date; the clock of the system is not touched. Refused text leaves the
// date as it was.
bool Device::setSystemDate(std::string_view mdy) {
  int m = 0, d = 0, y = 0;
  const std::string text(mdy);
  if (std::sscanf(text.c_str(), "%d-%d-%d", &m, &d, &y) != 3) return false;
  if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1980 || y > 2099) return false;
  // A day past the month's end becomes its last day: 02-31-2023 is taken as 28 February.
  d = std::min(d, daysInMonth(y, m));
  const double real = backend_.localClock();
  const long long realDays = static_cast<long long>(std::floor(real / 86400.0));
  // Measured against the real clock, not against now(), so an earlier offset is replaced and does
  // not add up.
  dayOffset_ = daysFromCivil(y, m, d) - realDays;
  return true;
}

std::string Device::timeOfDay() {
  const double s = secondsSinceMidnight();
  const int whole = static_cast<int>(s);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", whole / 3600, whole / 60 % 60, whole % 60);
  return buf;
}

// ---------------------------------------------------------------- sound

void Device::playTone(double hertz, double ticks) {
  // A second has 18.2 ticks, so the 4.55 ticks of beep() last a quarter of a second.
  const double seconds = ticks / 18.2;
  // The length as six significant digits show it; whole numbers stay whole.
  char shown[32];
  std::snprintf(shown, sizeof shown, "%g", ticks);
  const double t = std::strtod(shown, nullptr);
  nlohmann::ordered_json fields{{"hz", static_cast<long long>(std::nearbyint(hertz))}};
  // The bound keeps the cast to an integer within range.
  if (std::fabs(t) < 1e15 && t == std::floor(t))
    fields["ticks"] = static_cast<long long>(t);
  else
    fields["ticks"] = t;
  trace("tone", fields);
  if (seconds > 0) backend_.tone(hertz, seconds, *this);
  waited();
}

void Device::playMusic(std::string_view music) {
  int octave = 4, length = 4;
  double tempo = 120;
  double style = 7.0 / 8.0;
  static const int kNoteOffset[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  std::size_t i = 0;
  // Reads the digits at i and moves past them; without digits the fallback stands and i stays.
  auto number = [&](int fallback) {
    int v = 0;
    bool any = false;
    while (i < music.size() && std::isdigit(static_cast<unsigned char>(music[i]))) {
      v = v * 10 + (music[i++] - '0');
      any = true;
    }
    return any ? v : fallback;
  };
  while (i < music.size()) {
    // Letters count in either case, and a character that no branch knows, such as a blank, is
    // skipped.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(music[i++])));
    if (c >= 'A' && c <= 'G') {
      int note = kNoteOffset[c - 'A'];
      if (i < music.size() && (music[i] == '#' || music[i] == '+')) ++note, ++i;
      else if (i < music.size() && music[i] == '-') --note, ++i;
      int len = number(length);
      // A length of 0 falls back to the current one, which also avoids dividing by zero.
      if (len <= 0) len = length;
      double seconds = (60.0 / tempo) * (4.0 / len);
      while (i < music.size() && music[i] == '.') seconds *= 1.5, ++i;
      // Semitones are counted from the A of octave 4: 12 * 4 + 9 - 57 = 0 gives 440 Hz.
      const double hz = 440.0 * std::pow(2.0, (12.0 * octave + note - 57.0) / 12.0);
      // The style is the sounding part of the note, and the delay after the tone fills the rest.
      // At tempo 120 a quarter note lasts 0.5 s: 0.4375 s of tone and 0.0625 s of silence at 7/8.
      const double ticks = seconds * style * 18.2;
      playTone(hz, ticks);
      delaySeconds(seconds * (1 - style));
    } else if (c == '>') {
      octave = std::min(octave + 1, 6);
    } else if (c == '<') {
      octave = std::max(octave - 1, 0);
    } else if (c == 'O') {
      octave = std::clamp(number(octave), 0, 6);
    } else if (c == 'L') {
      length = std::clamp(number(length), 1, 64);
    } else if (c == 'T') {
      // The lower limit also keeps the divisor in the note length above zero.
      tempo = std::clamp(number(static_cast<int>(tempo)), 32, 255);
    } else if (c == 'P') {
      const int len = std::max(1, number(length));
      delaySeconds((60.0 / tempo) * (4.0 / len));
    } else if (c == 'M' && i < music.size()) {
      const char m = static_cast<char>(std::toupper(static_cast<unsigned char>(music[i++])));
      if (m == 'N') style = 7.0 / 8.0;
      if (m == 'L') style = 1.0;
      if (m == 'S') style = 3.0 / 4.0;
    }
  }
}

void Device::beep() { playTone(800, 18.2 / 4); }

// ---------------------------------------------------------------- printer

void Device::setPrintDestination(std::unique_ptr<PrintDestination> destination) {
  // An open job is ended first, so it still goes to the destination it was begun for.
  if (printer_.inJob()) endPrintJob();
  printer_.setDestination(std::move(destination));
}

void Device::beginPrintJob(std::string_view report, bool slips) {
  if (printer_.inJob()) endPrintJob();
  printer_.beginJob(report, now(), slips);
}

namespace {

// The "print" event: where a job went, what it held and whether it got there. A job thrown away
// tells no pages or characters.
void tracePrint(Device& dev, const PrintOutcome& job, bool counted) {
  nlohmann::ordered_json fields{{"destination", job.destination}, {"report", job.report}};
  if (counted) {
    fields["pages"] = job.pages;
    fields["bytes"] = job.bytes;
  }
  fields["ok"] = job.ok();
  if (!job.file.empty()) fields["file"] = job.file.string();
  if (!job.ok()) fields["error"] = job.error;
  dev.trace("print", fields);
}

}  // namespace

PrintOutcome Device::endPrintJob() {
  PrintOutcome outcome = printer_.endJob();
  tracePrint(*this, outcome, true);
  return outcome;
}

void Device::abortPrintJob() {
  if (!printer_.inJob()) return;
  printer_.abortJob();
  PrintOutcome thrownAway;
  thrownAway.status = PrintStatus::Failed;
  thrownAway.destination = printer_.destinationName();
  thrownAway.report = printer_.report();
  thrownAway.error = "thrown away";
  tracePrint(*this, thrownAway, false);
}

PrintJob::~PrintJob() {
  if (ended_) return;
  // More exceptions in flight than the stored count means that this object is being destroyed by
  // one: the unfinished job is then thrown away, not printed.
  if (std::uncaught_exceptions() > exceptions_)
    device_.abortPrintJob();
  else
    device_.endPrintJob();
}

// Ends the job once; a later call returns the same outcome, and the destructor then does nothing.
PrintOutcome PrintJob::end() {
  if (!ended_) outcome_ = device_.endPrintJob();
  ended_ = true;
  return outcome_;
}

// ---------------------------------------------------------------- trace

void Device::trace(std::string_view event, const nlohmann::ordered_json& fields) {
  if (!trace_) return;
  // Read straight from the backend, without a wait point, so tracing does not itself cause a wait.
  const double clock = backend_.localClock();
  const double ofDay = clock - std::floor(clock / 86400.0) * 86400.0;
  nlohmann::ordered_json line{{"event", event}, {"t", std::nearbyint(ofDay * 1000) / 1000}};
  // Fields that are no object add nothing. Text that is not valid UTF-8 gets replacement
  // characters, where dump would otherwise throw.
  if (fields.is_object())
    for (const auto& [name, value] : fields.items()) line[name] = value;
  *trace_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  trace_->flush();
  // Stays set once a write has failed.
  if (!*trace_) traceLost_ = true;
}

}  // namespace tov::device
