// The 77 reward scenes, one entry each: its number, how it ends and what it shows. The scenes
// live a few to a file, each a small function of its own beside its entry.
#pragma once

#include <span>
#include <vector>

#include "rewards/scenes/kit.h"

namespace tov::scenes {

// A fixed sequence ends when it is done, but never after this many seconds.
inline constexpr double kSequenceEnd = 14.0;
// A scene that is done sooner keeps its last picture until this many seconds have passed; the
// closing pause of 2 seconds follows.
inline constexpr double kLeastShow = 10.0;
// A repeating scene may finish the cycle in which its limit passes, for this long at most.
inline constexpr double kCycleGrace = 1.0;

struct Scene {
  int number = 0;
  // Repeating scenes start no new cycle after this many seconds (12 to 14); 0 for a fixed
  // sequence.
  double limit = 0;
  const char* story = "";  // in a few Dutch words, for the review sheets
  void (*play)(Kit&) = nullptr;

  bool repeating() const { return limit > 0; }
  double end() const { return repeating() ? limit + kCycleGrace : kSequenceEnd; }
};

// Scenes 1 to 77 in order.
std::span<const Scene> sceneTable();
// The scene with that number; nullptr for a number outside 1 to 77.
const Scene* findScene(int number);

// The groups the table is made of.
std::vector<Scene> pictureScenes();  // pictures with texts: vehicles, garage, shop, hearts
std::vector<Scene> patternScenes();  // lines, colours and patterns
std::vector<Scene> roadScenes();     // vehicles, roads and water
std::vector<Scene> animalScenes();   // monkeys, mice, fish and the teddy bear
std::vector<Scene> partyScenes();    // hearts, balloons, gifts, flags and sweets
std::vector<Scene> sumScenes();      // digits, blocks and the hundred field
std::vector<Scene> skyScenes();      // sun, clouds, stars and fireworks
std::vector<Scene> playScenes();     // little men, toys and games

}  // namespace tov::scenes
