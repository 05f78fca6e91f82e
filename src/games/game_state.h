// The play state shared by the games, the runner, the banners, the game choice menu and the turn
// taking of a group.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tov {

struct RecordEntry {
  std::string holderName;
  std::int16_t bestScore = 0;
};

struct GameState {
  std::int16_t currentGame = 0;   // 1-25
  std::int16_t currentLevel = 0;  // 1-8; 0 until the first game of the run
  std::int16_t rightStreak = 0;
  std::int16_t wrongStreak = 0;
  std::int16_t gameScore = 0;
  std::int32_t gameStartTime = 0;
  std::int32_t elapsedSeconds = 0;
  std::string lastKey;
  std::string pupilName;
  std::array<std::int16_t, 26> startLevels{};  // index 1-25
  RecordEntry fastRecords[2];                  // games 12 and 25
  std::int16_t attemptNumber = 0;
  std::int16_t givenAnswer = 0;
  bool seriesPictureReady = false;
};

}  // namespace tov
