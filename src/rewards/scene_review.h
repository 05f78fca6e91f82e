// The reward scenes played without a person, for review: every scene on a quiet device of its own
// with a fixed seed and start, its page caught at fixed program times, and review sheets of
// those frames side by side.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "figures/stage.h"

namespace tov {

// The page at one moment of a scene: its attributes, its palette and its text as snap writes it.
struct SceneFrame {
  double at = 0;  // seconds since the call of RewardScene
  std::vector<std::uint8_t> pixels;
  std::array<std::uint8_t, 16> palette{};
  std::vector<std::string> text;
};

struct SceneRecording {
  int scene = 0;
  double seconds = 0;  // from the call of RewardScene to its return, the closing pause included
  std::vector<SceneFrame> frames;
  std::string trace;  // what the scene wrote to the trace
};

struct ReviewSettings {
  double every = 1.5;  // seconds between frames
  std::uint64_t seed = 1;
  Pace pace{600, 1000};  // what the start-up gives on a present-day machine
  int eraseColour = 0;   // what the caller had set before the scene
};

// Plays one scene (1 to 77) headless and catches its page every settings.every seconds.
SceneRecording recordScene(int scene, const ReviewSettings& settings = {});

// Writes sceneNN.png (the frames labelled with the scene and their times) and sceneNN-SS.S.txt
// (each frame's text) for every scene into dir, and one JSON line per scene to out:
// {"scene": 4, "seconds": 15.2}. 0 when all was written, 1 otherwise (the reason goes to err).
int writeSceneSheets(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

}  // namespace tov
