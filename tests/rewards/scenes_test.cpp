// The 77 reward scenes: each plays headless within its time and leaves the standard screen; the
// choice is uniform; the texts stand at their places; no two scenes look alike; a slow
// animation speed slows the figures but not the end of the repeating scenes.
#include "rewards/scenes/scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "device/headless/headless.h"
#include "device/snapshot.h"
#include "rewards/reward_scene.h"
#include "rewards/scene_review.h"
#include "support/harness.h"
#include "ui/toolkit.h"

namespace tov {
namespace {

constexpr double kClosingPause = 2.0;

// The longest a scene may take, closing pause included: a repeating scene may finish the cycle
// in which its limit passes, a fixed sequence never runs past its end.
double longest(int number) { return scenes::findScene(number)->end() + kClosingPause + 0.01; }

struct Played {
  double seconds = 0;
  std::string trace;
};

// One scene on a quiet device of its own, with a key typed before it and eraseColour set by the
// caller.
class SceneRun {
 public:
  explicit SceneRun(Pace pace = {600, 1000}, std::uint64_t seed = 1)
      : quiet(messages), stage(quiet.device) {
    quiet.device.seedRandom(seed);
    quiet.device.setTrace(&trace);
    stage.pace = pace;
    stage.eraseColour = 9;
    screen().setGraphicsMode();
    setStandardWindow(screen());
  }
  device::Screen& screen() { return quiet.device.screen(); }
  Played play(int& number) {
    const double before = quiet.backend.elapsed();
    RewardScene(stage, number);
    return {quiet.backend.elapsed() - before, trace.str()};
  }

  std::ostringstream messages, trace;
  device::QuietDevice quiet;
  Stage stage;
};

std::size_t frameHash(const SceneFrame& f) {
  std::string bytes(f.pixels.begin(), f.pixels.end());
  bytes.append(f.palette.begin(), f.palette.end());
  return std::hash<std::string>{}(bytes);
}

TEST(RewardScenes, EveryNumberHasOneSceneWithALimitOfTwelveToFourteen) {
  const auto table = scenes::sceneTable();
  ASSERT_EQ(table.size(), 77u);
  for (int n = 1; n <= 77; ++n) {
    const scenes::Scene& s = table[n - 1];
    EXPECT_EQ(s.number, n);
    EXPECT_NE(s.play, nullptr) << n;
    if (s.repeating()) {
      EXPECT_GE(s.limit, 12) << n;
      EXPECT_LE(s.limit, 14) << n;
    }
  }
  EXPECT_EQ(scenes::findScene(0), nullptr);
  EXPECT_EQ(scenes::findScene(78), nullptr);
}

// Every scene on its own: within its time, about fifteen seconds, no key taken, the standard
// screen afterwards, eraseColour as the caller left it, and one trace line with its length.
TEST(RewardScenes, EveryScenePlaysWithinItsTimeAndLeavesTheStandardScreen) {
  device::Screen standard;
  standard.setGraphicsMode();
  resetScreen(standard, 15, 7);
  for (int n = 1; n <= 77; ++n) {
    SceneRun run;
    run.quiet.device.keys().pushChar('x');
    int number = n;
    const Played p = run.play(number);
    EXPECT_EQ(number, n);
    EXPECT_LE(p.seconds, longest(n)) << "scene " << n;
    // A short sequence keeps its last picture: every cartoon lasts 12 seconds at least.
    EXPECT_GE(p.seconds, 12.0 - 1e-6) << "scene " << n << " is over too soon";
    EXPECT_EQ(run.quiet.device.keys().size(), 1u) << "scene " << n << " read a key";
    auto& s = run.screen();
    EXPECT_EQ(s.palette(), standard.palette()) << "scene " << n;
    EXPECT_EQ(s.foreground(), 15) << "scene " << n;
    EXPECT_EQ(s.toPixelX(-10), 0) << "scene " << n;
    EXPECT_EQ(s.toPixelX(1320), 639) << "scene " << n;
    EXPECT_EQ(s.toPixelY(20), 0) << "scene " << n;
    EXPECT_EQ(s.toPixelY(1260), 349) << "scene " << n;
    EXPECT_EQ(*std::max_element(s.pixels(), s.pixels() + 640 * 350), 0) << "scene " << n;
    EXPECT_EQ(run.stage.eraseColour, 9) << "scene " << n;
    // One reward event, the last line of the scene, with the scene and its length.
    const auto reward = p.trace.find("{\"event\":\"reward\"");
    ASSERT_NE(reward, std::string::npos) << p.trace;
    EXPECT_EQ(p.trace.find("\"reward\"", reward + 12), std::string::npos) << p.trace;
    EXPECT_EQ(p.trace.find('\n', reward), p.trace.size() - 1) << p.trace;
    const std::string event = p.trace.substr(reward);
    EXPECT_NE(event.find("\"scene\":" + std::to_string(n) + ","), std::string::npos) << event;
    const auto seconds = event.find("\"seconds\":");
    ASSERT_NE(seconds, std::string::npos) << event;
    EXPECT_NEAR(std::atof(event.c_str() + seconds + 10), p.seconds, 0.0006) << event;
  }
}

TEST(RewardScenes, ChoiceIsUniformOverAllSeventySeven) {
  std::ostringstream messages;
  device::QuietDevice quiet(messages, 0, 5);
  std::map<int, int> counts;
  constexpr int kDraws = 77 * 400;
  for (int i = 0; i < kDraws; ++i) ++counts[chooseScene(quiet.device)];
  ASSERT_EQ(counts.size(), 77u);
  EXPECT_EQ(counts.begin()->first, 1);
  EXPECT_EQ(counts.rbegin()->first, 77);
  // Each about 400 times: far outside 400 +- 25% would not be chance.
  for (const auto& [scene, count] : counts) {
    EXPECT_GT(count, 300) << scene;
    EXPECT_LT(count, 500) << scene;
  }
}

TEST(RewardScenes, ZeroAndNumbersOutsideTheRangeChooseAndTellTheChoice) {
  std::set<int> chosen;
  for (std::uint64_t seed = 1; seed <= 4; ++seed)
    for (int asked : {0, -3, 78}) {
      SceneRun run({600, 1000}, seed * 7 + asked);
      int number = asked;
      const Played p = run.play(number);
      EXPECT_GE(number, 1);
      EXPECT_LE(number, 77);
      EXPECT_NE(p.trace.find("\"scene\":" + std::to_string(number) + ","), std::string::npos);
      chosen.insert(number);
    }
  EXPECT_GT(chosen.size(), 6u) << "the choice depends on the random numbers";
}

// The texts of the garage, the shop and the hearts, read from the page as snap writes it.
TEST(RewardScenes, TextsStandAtTheirPlaces) {
  auto framesOf = [](int scene) { return recordScene(scene, {0.25}).frames; };
  auto shown = [](const SceneFrame& f, int row, int column, std::string_view text) {
    return f.text[row - 1].compare(column - 1, text.size(), text) == 0;
  };
  auto anyFrame = [&](const std::vector<SceneFrame>& frames, int row, int column,
                      std::string_view text) {
    return std::any_of(frames.begin(), frames.end(),
                       [&](const SceneFrame& f) { return shown(f, row, column, text); });
  };
  EXPECT_TRUE(anyFrame(framesOf(4), 17, 49, " G A R A G E    D A F O "));
  EXPECT_TRUE(anyFrame(framesOf(31), 20, 27, " K O O P  B I J  M I J "));
  EXPECT_TRUE(anyFrame(framesOf(46), 22, 36, " I love you"));
  // "SCHATJE... " starts at column 30 + 120 div 10 and moves left as the hearts shrink, every
  // tenth heart, down to the heart of scale 20.
  const auto hearts = framesOf(77);
  EXPECT_TRUE(shown(hearts.front(), 23, 42, "SCHATJE... "));
  int leftmost = 80;
  for (const SceneFrame& f : hearts) {
    const auto at = f.text[22].find("SCHATJE... ");
    if (at != std::string::npos) leftmost = std::min(leftmost, static_cast<int>(at) + 1);
  }
  EXPECT_EQ(leftmost, 32);
}

// All 77 with the same seed and start: no two give the same frames, not even three seconds in,
// and in every scene something happens from start to end.
TEST(RewardScenes, NoTwoScenesAlikeAndEveryOneKeepsMoving) {
  std::map<std::vector<std::size_t>, int> sequences;
  std::map<std::size_t, int> atThreeSeconds;
  for (int n = 1; n <= 77; ++n) {
    const SceneRecording rec = recordScene(n, {0.25});
    std::vector<std::size_t> hashes;
    for (const SceneFrame& f : rec.frames) hashes.push_back(frameHash(f));
    const auto [seq, fresh] = sequences.emplace(hashes, n);
    EXPECT_TRUE(fresh) << "scenes " << seq->second << " and " << n << " show the same";
    ASSERT_GT(hashes.size(), 12u) << n;
    const auto [three, freshAtThree] = atThreeSeconds.emplace(hashes[12], n);
    EXPECT_TRUE(freshAtThree) << "scenes " << three->second << " and " << n
                              << " look the same at 3 seconds";
    // Up to the closing pause the page changes at least once in every two and a half seconds.
    const std::size_t playing = static_cast<std::size_t>((rec.seconds - kClosingPause) / 0.25);
    for (std::size_t i = 0; i + 10 < std::min(playing, hashes.size()); ++i) {
      bool changed = false;
      for (std::size_t j = i + 1; j <= i + 10; ++j) changed = changed || hashes[j] != hashes[j - 1];
      EXPECT_TRUE(changed) << "scene " << n << " stands still from " << i * 0.25 << " s";
      if (!changed) break;
    }
  }
}

// Five times slower: the figures move more slowly, the repeating scenes still end on time and
// no fixed sequence runs past its end.
TEST(RewardScenes, SlowAnimationSpeedSlowsTheFiguresButNotTheEnd) {
  for (int n = 1; n <= 77; ++n) {
    SceneRun run({600, 5000});
    int number = n;
    EXPECT_LE(run.play(number).seconds, longest(n)) << "scene " << n;
  }
  // The lorry of scene 1 paces itself by the animation speed.
  SceneRun quick({600, 500}), standard({600, 1000});
  int one = 1, same = 1;
  const double fast = quick.play(one).seconds, usual = standard.play(same).seconds;
  // (The quick one keeps its last picture up to the least length of a cartoon.)
  EXPECT_LT(fast, usual - 2);
  // Scene 62 repeats until its limit whatever the speed.
  SceneRun slow({600, 5000});
  int fans = 62;
  EXPECT_GE(slow.play(fans).seconds, scenes::findScene(62)->limit + kClosingPause);
}

// A moving figure keeps the page as it found it: drawing it takes nothing from the page, moving
// or hiding it gives back what it covered, and what is drawn beside it meanwhile, in the empty
// surround of its picture, stays.
TEST(RewardScenes, ActorsGiveBackWhatTheyCoverAndLeaveTheirSurround) {
  SceneRun run;
  device::Screen& s = run.screen();
  scenes::Kit k(run.stage, 10, 20);
  for (int y = 0; y < device::kScreenHeight; ++y)
    for (int x = 0; x < device::kScreenWidth; ++x) s.plot(x, y, 1 + (x / 5 + y / 3) % 6);
  s.moveCursor(3, 5);
  s.printText("tekst");
  const std::vector<std::uint8_t> before(s.pixels(), s.pixels() + device::kScreenWidth * device::kScreenHeight);
  const auto text = device::textDump(s);
  // A small box in the top-left corner of a picture four times its size.
  scenes::Actor a = k.drawnActor(200, 200, [&](double x, double y) { k.box(x, y, x + 40, y + 40, 14); });
  EXPECT_TRUE(std::equal(before.begin(), before.end(), s.pixels()));
  EXPECT_EQ(device::textDump(s), text);
  k.show(a, 300, 300);
  EXPECT_EQ(s.pixelAt(310, 310), 14);
  // A line across the picture's empty part, right of the box, while it stands there.
  k.line(400, 310, 480, 310, 15);
  k.show(a, 600, 600);
  EXPECT_EQ(s.pixelAt(450, 310), 15) << "the surround of the picture took the line away";
  k.hide(a);
  std::vector<std::uint8_t> expected = before;
  for (int x = s.toPixelX(400); x <= s.toPixelX(480); ++x)
    expected[static_cast<std::size_t>(s.toPixelY(310)) * device::kScreenWidth + x] = 15;
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), s.pixels()));
  EXPECT_EQ(device::textDump(s), text);
  // A figure with no pixels to show changes nothing, shown or hidden.
  scenes::Actor blank = k.drawnActor(100, 100, [](double, double) {});
  k.show(blank, 700, 700);
  k.show(blank, 710, 690);
  k.hide(blank);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), s.pixels()));
  EXPECT_EQ(device::textDump(s), text);
}

TEST(RewardScenes, ReviewSheetsOfEveryScene) {
  const auto dir = testing::freshDirectory("scenes");
  std::ostringstream out, err;
  ASSERT_EQ(writeSceneSheets(dir / "sheets", out, err), 0) << err.str();
  std::istringstream lines(out.str());
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    int scene = 0;
    double seconds = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "{\"scene\": %d, \"seconds\": %lf}", &scene, &seconds), 2)
        << line;
    EXPECT_EQ(scene, count);
    EXPECT_GE(seconds, 12.0) << "scene " << scene;
    EXPECT_LE(seconds, longest(scene));
    char png[32];
    std::snprintf(png, sizeof png, "scene%02d.png", scene);
    EXPECT_TRUE(std::filesystem::exists(dir / "sheets" / png)) << png;
  }
  EXPECT_EQ(count, 77);
  // Each frame's text as snap writes it: 25 lines.
  std::ifstream text(dir / "sheets" / "scene04-03.0.txt");
  ASSERT_TRUE(text) << "scene04-03.0.txt";
  int rows = 0;
  bool sign = false;
  while (std::getline(text, line)) {
    ++rows;
    sign = sign || line.find("G A R A G E    D A F O") != std::string::npos;
  }
  EXPECT_EQ(rows, 25);
  EXPECT_TRUE(sign);
  // A place that cannot become a directory is reported.
  std::ofstream(dir / "taken") << "x";
  std::ostringstream none, why;
  EXPECT_EQ(writeSceneSheets(dir / "taken", none, why), 1);
  EXPECT_NE(why.str().find("taken"), std::string::npos);
}

}  // namespace
}  // namespace tov
