/*
 * Plays reward scenes on a headless device and turns what they show into contact sheets, text
 * files and one JSON line per scene. writeSceneSheets calls recordScene for each scene number;
 * that runs RewardScene on a backend of its own, whose wait, sleep and tone calls copy the page
 * whenever a frame time has been reached. The finished recording then goes to writeSheet, which
 * lays the frames out as thumbnails on an RGB canvas and saves it as a PNG. Catching has to be
 * started just before the scene and stopped after it, so that setting up the device leaves no
 * frames.
 */
#include "rewards/scene_review.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <system_error>

#include "device/headless/headless.h"
#include "device/private_file.h"
#include "device/snapshot.h"
#include "rewards/reward_scene.h"
#include "rewards/scenes/scenes.h"
#include "text/text.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

using device::kScreenHeight;
using device::kScreenWidth;

// A headless backend that catches the page whenever program time passes the next frame time:
// the page shown while the clock moves is the page as it stands.
class FrameCatcher : public device::HeadlessBackend {
 public:
  FrameCatcher(double start, double every, std::ostream& messages)
      : HeadlessBackend(start, std::nullopt, ".", messages), every_(every) {}

  // Frame times count from here, not from the start of the backend, so frame 0 is due at once and
  // is taken at the first call that reaches catchUp.
  void begin() {
    origin_ = elapsed();
    next_ = 0;
    catching_ = true;
  }
  void stop() { catching_ = false; }
  std::vector<SceneFrame> frames;

  void waitPoint(device::WaitKind kind, device::Device& d) override {
    HeadlessBackend::waitPoint(kind, d);
    catchUp(d);
  }
  // The first catchUp takes a frame already due before the clock moves, the second those passed
  // during the sleep. The scene draws nothing while it sleeps, so the page is still right for each
  // of them.
  void sleep(double seconds, device::Device& d) override {
    catchUp(d);
    HeadlessBackend::sleep(seconds, d);
    catchUp(d);
  }
  void tone(double hertz, double seconds, device::Device& d) override {
    catchUp(d);
    HeadlessBackend::tone(hertz, seconds, d);
    catchUp(d);
  }

 private:
  // One long pause can pass several frame times, hence the loop: with every_ at 1.5, a sleep from
  // 1.0 to 4.6 stores the same page for 1.5, 3.0 and 4.5. Times are multiplied out rather than
  // summed, so rounding does not build up, and the 1e-9 accepts a clock that lands a hair short.
  // every_ must be above 0, or the loop would not end.
  void catchUp(device::Device& d) {
    // A frame is due once its time has been reached; a frame at the very moment the clock
    // stands still (time 0 before the first pause) is the page as drawn up to then.
    while (catching_ && elapsed() - origin_ >= next_ * every_ - 1e-9) {
      const device::Screen& s = d.screen();
      SceneFrame f;
      f.at = next_ * every_;
      f.pixels.assign(s.pixels(), s.pixels() + kScreenWidth * kScreenHeight);
      f.palette = s.palette();
      f.text = device::textDump(s);
      frames.push_back(std::move(f));
      ++next_;
    }
  }

  double every_;
  double origin_ = 0;
  int next_ = 0;
  bool catching_ = false;
};

// ------------------------------------------------------------------ the review sheet

constexpr int kThumbW = kScreenWidth / 2, kThumbH = kScreenHeight / 2;
constexpr int kColumns = 4, kGap = 6, kCaption = 16, kHeader = 24;
constexpr std::uint32_t kSheetGround = 0x202020, kLabel = 0xFFFFFF, kTime = 0xFFFF55;

struct Sheet {
  int width, height;
  std::vector<std::uint32_t> rgb;
  Sheet(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * h, kSheetGround) {}

  // Draws only the set bits of each glyph, so the ground shows through. Text running past the
  // right edge is cut off by set.
  void text(int x, int y, const std::string& utf8, std::uint32_t colour) {
    for (unsigned char ch : text::utf8ToCp437(utf8)) {
      for (int r = 0; r < device::kCellHeight; ++r)
        for (int b = 0; b < device::kCellWidth; ++b)
          if (device::kFont8x14[ch][r] & (0x80 >> b)) set(x + b, y + r, colour);
      x += device::kCellWidth;
    }
  }
  void set(int x, int y, std::uint32_t c) {
    if (x >= 0 && y >= 0 && x < width && y < height)
      rgb[static_cast<std::size_t>(y) * width + x] = c;
  }
  // The frame at half size, each thumbnail pixel the mean of four page pixels.
  void thumbnail(int x0, int y0, const SceneFrame& f) {
    for (int y = 0; y < kThumbH; ++y)
      for (int x = 0; x < kThumbW; ++x) {
        std::uint32_t r = 0, g = 0, b = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) {
            // The pixel is an attribute, so it goes through the frame's own palette before
            // averaging; a mean of attribute numbers would give an unrelated colour. Two white and
            // two black pixels give 510 / 4 = 127 per channel.
            const int a = f.pixels[(2 * y + dy) * kScreenWidth + 2 * x + dx];
            const std::uint32_t c = device::egaColourRgb(f.palette[a]);
            r += c >> 16 & 0xFF;
            g += c >> 8 & 0xFF;
            b += c & 0xFF;
          }
        set(x0 + x, y0 + y, (r / 4) << 16 | (g / 4) << 8 | b / 4);
      }
  }
};

std::string decimalComma(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  std::string s = buf;
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

bool writeSheet(const SceneRecording& rec, const std::filesystem::path& file, std::string& error) {
  const int count = static_cast<int>(rec.frames.size());
  // Rounds up to whole rows: 9 frames give (9 + 3) / 4 = 3. A recording without frames still gets
  // one empty row.
  const int rows = std::max(1, (count + kColumns - 1) / kColumns);
  Sheet sheet(kColumns * (kThumbW + kGap) + kGap,
              kHeader + rows * (kThumbH + kCaption + kGap) + kGap);
  const scenes::Scene* scene = scenes::findScene(rec.scene);
  std::string header = "Scène " + std::to_string(rec.scene);
  if (scene) header += ": " + std::string(scene->story);
  header += "  -  " + decimalComma(rec.seconds) + " s";
  if (scene)
    header += scene->repeating() ? "  (herhaalt tot " + decimalComma(scene->limit) + " s)"
                                 : "  (vaste volgorde)";
  sheet.text(kGap, 5, header, kLabel);
  for (int i = 0; i < count; ++i) {
    const int x = kGap + (i % kColumns) * (kThumbW + kGap);
    const int y = kHeader + (i / kColumns) * (kThumbH + kCaption + kGap);
    sheet.thumbnail(x, y, rec.frames[i]);
    sheet.text(x, y + kThumbH + 1, decimalComma(rec.frames[i].at) + " s", kTime);
  }
  std::vector<std::uint8_t> rgba;
  rgba.reserve(sheet.rgb.size() * 4);
  for (std::uint32_t c : sheet.rgb)
    rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                             static_cast<std::uint8_t>(c), 255});
  return device::writeRgbaPng(file, sheet.width, sheet.height, rgba, &error);
}

std::string twoDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

}  // namespace

SceneRecording recordScene(int scene, const ReviewSettings& settings) {
  std::ostringstream messages;
  // The backend keeps a reference to messages, and the device to the backend, so they are declared
  // in this order and destroyed in reverse.
  FrameCatcher backend(*device::parseStartTime("2025-09-01 09:00:00"), settings.every, messages);
  device::Device dev(backend);
  std::ostringstream trace;
  dev.setTrace(&trace);
  dev.seedRandom(settings.seed);
  Stage stage(dev);
  stage.pace = settings.pace;
  stage.eraseColour = settings.eraseColour;
  stage.screen().setGraphicsMode();
  setStandardWindow(stage.screen());
  SceneRecording rec;
  rec.scene = scene;
  backend.begin();
  const double before = backend.elapsed();
  int number = scene;
  RewardScene(stage, number);
  rec.seconds = backend.elapsed() - before;
  backend.stop();
  // RewardScene replaces a number outside 1 to 77 by its own random choice, so the number actually
  // played is stored.
  rec.scene = number;
  rec.frames = std::move(backend.frames);
  rec.trace = trace.str();
  return rec;
}

// A folder that cannot be made ends the run at once. A file that cannot be written only sets the
// status to 1, and the remaining files and scenes still follow.
int writeSceneSheets(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    err << "cannot create " << dir.string() << ": " << (ec ? ec.message() : "not a folder") << "\n";
    return 1;
  }
  int status = 0;
  for (int scene = 1; scene <= kSceneCount; ++scene) {
    const SceneRecording rec = recordScene(scene);
    const std::string name = "scene" + twoDigits(scene);
    std::string error;
    if (!writeSheet(rec, dir / (name + ".png"), error)) {
      err << error << "\n";
      status = 1;
    }
    for (const SceneFrame& f : rec.frames) {
      char at[16];
      // Pads to four characters, point included, so 1.5 becomes "01.5" and the files of a scene
      // sort by time below 100 seconds.
      std::snprintf(at, sizeof at, "%04.1f", f.at);
      std::string text;
      for (const std::string& line : f.text) text += line + '\n';
      if (!device::writePrivateFile(dir / (name + "-" + at + ".txt"), text, error)) {
        err << error << "\n";
        status = 1;
      }
    }
    char line[64];
    std::snprintf(line, sizeof line, "{\"scene\": %d, \"seconds\": %.1f}", scene, rec.seconds);
    out << line << "\n";
  }
  return status;
}

}  // namespace tov
