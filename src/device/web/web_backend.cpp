#include "device/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "device/screen.h"
#include "device/web/web_keys.h"

// The page's side, in web_library.js.
extern "C" {
double tovertal_web_now();
double tovertal_web_local_clock();
int tovertal_web_next_key(char* buffer, int capacity);
void tovertal_web_canvas_size(int* width, int* height);
void tovertal_web_show(const void* pixels, int width, int height, int firstRow, int rows,
                       int firstColumn, int columns);
void tovertal_web_tone(double hertz, double seconds);
void tovertal_web_toggle_full_screen();
void tovertal_web_key_poll();
}

namespace tov::device {

WebBackend::WebBackend() { lastChange_ = lastYield_ = tovertal_web_now(); }

double WebBackend::localClock() const { return tovertal_web_local_clock(); }

// ---------------------------------------------------------------- waiting

void WebBackend::rest(double seconds) {
  lastYield_ = tovertal_web_now();
  emscripten_sleep(static_cast<unsigned>(std::max(0.0, std::round(seconds * 1000))));
}

void WebBackend::waitPoint(WaitKind kind, Device& device) {
  const double now = tovertal_web_now();
  if (kind == WaitKind::ClockRead) {
    // A loop that only reads the clock (the calibration, a timed notice) still lets the browser
    // show the page and deliver keys now and then.
    if (now - lastYield_ < kClockReadYield) return;
    takeKeys(device);
    presentIfDue(device.screen(), now);
    rest(0);
    return;
  }
  takeKeys(device);
  presentIfDue(device.screen(), now);
  if (kind == WaitKind::KeyPollEmpty && device.keys().empty()) {
    // The page counts the looks at an empty keyboard: whoever types on it (a test) knows the
    // program has taken the keys before and is ready for the next one.
    tovertal_web_key_poll();
    rest(now - lastChange_ >= kStillAfter ? kStillPoll : kIdlePoll);
  }
}

void WebBackend::sleepUntil(double deadline, Device& device) {
  for (;;) {
    const double now = tovertal_web_now();
    takeKeys(device);
    presentIfDue(device.screen(), now);
    if (now >= deadline) return;
    rest(std::min(deadline - now, kSleepSlice));
  }
}

void WebBackend::sleep(double seconds, Device& device) {
  if (!(seconds > 0)) seconds = 0;
  sleepUntil(tovertal_web_now() + seconds, device);
}

void WebBackend::tone(double hertz, double seconds, Device& device) {
  if (!(seconds > 0)) seconds = 0;
  const double deadline = tovertal_web_now() + seconds;
  // The page queues the tone after the one still sounding; rests keep their places too. The
  // tone has ended when its time has passed, so sound and the program's clock stay together.
  if (seconds > 0) tovertal_web_tone(hertz, seconds);
  sleepUntil(deadline, device);
}

// ---------------------------------------------------------------- keys

void WebBackend::takeKeys(Device& device) {
  char buffer[256];
  for (;;) {
    const int length = tovertal_web_next_key(buffer, sizeof buffer);
    if (length <= 0) return;
    // "code\nkey\nFLAGS", FLAGS one digit each for Ctrl, Alt, the system key and AltGr.
    const std::string_view event(buffer, static_cast<std::size_t>(length));
    const auto first = event.find('\n');
    const auto second = event.rfind('\n');
    if (first == std::string_view::npos || second == first || event.size() - second != 5)
      continue;
    const std::string_view flags = event.substr(second + 1);
    WebKeyEvent e{event.substr(0, first), event.substr(first + 1, second - first - 1), {}};
    e.mods.ctrl = flags[0] == '1';
    e.mods.alt = flags[1] == '1';
    e.mods.gui = flags[2] == '1';
    e.mods.altGr = flags[3] == '1';
    const WebKey key = translateWebKey(e, numLock_);
    switch (key.action.kind) {
      case KeyAction::Kind::Char:
        device.keys().pushChar(key.action.code);
        break;
      case KeyAction::Kind::Extended:
        device.keys().pushExtended(key.action.code);
        break;
      case KeyAction::Kind::ToggleFullScreen:
        tovertal_web_toggle_full_screen();
        break;
      case KeyAction::Kind::None:
        for (const char ch : key.text) device.keys().pushChar(static_cast<std::uint8_t>(ch));
        break;
    }
  }
}

// ---------------------------------------------------------------- presenting

void WebBackend::presentIfDue(const Screen& screen, double now) {
  int width = 0, height = 0;
  tovertal_web_canvas_size(&width, &height);
  if (width <= 0 || height <= 0) return;  // not shown (a hidden page)
  const bool resized = width != scaler_.width() || height != scaler_.height();
  const std::uint64_t changes = screen.changeCount();
  if (changes == shownChanges_ && !resized) return;
  if (changes != shownChanges_) lastChange_ = now;
  if (!resized && lastPresent_ >= 0 && now - lastPresent_ < kFrameInterval) return;
  if (resized) {
    scaler_.configure(width, height);
    out_.assign(static_cast<std::size_t>(width) * height, 0);
    shownValid_ = false;
  }
  draw(screen, !shownValid_);
  shownChanges_ = changes;
  lastPresent_ = now;
}

void WebBackend::draw(const Screen& screen, bool everything) {
  // Only the rows that changed since the canvas was last drawn are made and sent again.
  const std::uint8_t* pixels = screen.pixels();
  constexpr auto kPage = static_cast<std::size_t>(kScreenWidth * kScreenHeight);
  if (shownPixels_.size() != kPage) shownPixels_.assign(kPage, 0);
  int first = 0, last = kScreenHeight - 1;
  if (!everything && screen.palette() == shownPalette_) {
    auto rowDiffers = [&](int y) {
      return std::memcmp(pixels + y * kScreenWidth, shownPixels_.data() + y * kScreenWidth,
                         kScreenWidth) != 0;
    };
    while (first < kScreenHeight && !rowDiffers(first)) ++first;
    while (last > first && !rowDiffers(last)) --last;
  }
  if (first > last) return;
  // And of those rows only the columns that changed go to the canvas: a figure moving on a
  // still page costs its own width.
  int left = 0, right = kScreenWidth - 1;
  if (!everything && screen.palette() == shownPalette_) {
    left = kScreenWidth;
    right = -1;
    for (int y = first; y <= last; ++y) {
      const std::uint8_t* now = pixels + y * kScreenWidth;
      const std::uint8_t* shown = shownPixels_.data() + y * kScreenWidth;
      int l = 0, r = kScreenWidth - 1;
      while (l <= r && now[l] == shown[l]) ++l;
      if (l > r) continue;
      while (now[r] == shown[r]) --r;
      left = std::min(left, l);
      right = std::max(right, r);
    }
  }
  std::memcpy(shownPixels_.data() + first * kScreenWidth, pixels + first * kScreenWidth,
              static_cast<std::size_t>(last - first + 1) * kScreenWidth);
  shownPalette_ = screen.palette();
  shownValid_ = true;
  // The canvas takes red, green, blue and alpha bytes in that order.
  std::array<std::uint32_t, 16> colours;
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t rgb = egaColourRgb(shownPalette_[i]);
    colours[i] = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  }
  const auto [o0, o1] = scaler_.outputRows(first, last);
  if (o0 > o1) return;
  const int width = scaler_.width();
  auto* rows = reinterpret_cast<std::uint8_t*>(out_.data() + static_cast<std::size_t>(o0) * width);
  scaler_.scaleRows(pixels, colours, o0, o1, rows, width * 4);
  // The output columns of those page columns, with the neighbours a blend reaches.
  const int x0 = std::max(0, left * width / kScreenWidth - 2);
  const int x1 = std::min(width - 1, (right + 1) * width / kScreenWidth + 2);
  tovertal_web_show(rows, width, scaler_.height(), o0, o1 - o0 + 1, x0, x1 - x0 + 1);
}

}  // namespace tov::device
