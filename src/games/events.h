// The trace events of the games, one function each, and the slots of a problem as JSON (the
// problem event and the problem listing show them alike).
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "games/problem_state.h"

namespace tov {
namespace device {
class Device;
}

// {"answer":..,"previousAnswer":..,...,"extra2":..}: the twelve slots by name.
nlohmann::ordered_json problemSlots(const ProblemState::Slots& slots);

void traceProblem(device::Device& dev, const ProblemEvent& problem);
// The problem of a game that makes its own (the clock, the block estimation): no streaks.
void traceOwnProblem(device::Device& dev, int game, int level, const ProblemState::Slots& slots);
void traceNotice(device::Device& dev, int code);
// The streaks and the score are the ones the judgement leaves.
void traceJudged(device::Device& dev, int game, int given, bool right, int attempt,
                 int rightStreak, int wrongStreak, int score);
// The clock: a turn of the hands by key.
void traceTurn(device::Device& dev, char key, int dial, int day);
// The arrow-key games (the clock, the tower, the field, the line): a problem solved at the value
// reached, right when it was quick enough.
void traceArrowJudged(device::Device& dev, int game, int reached, bool right, int seconds,
                      int rightStreak, int wrongStreak, int score);
// The tower, the field and the line: an arrow key, whether it moved what it steers, and where
// that stands now ({"height", 35}; {"x", 150}, {"y", 100}; {"pointer", 12}).
void traceArrowMove(device::Device& dev, char key, bool moved,
                    std::initializer_list<std::pair<std::string_view, int>> place);
// Flash splitting: a part shown as count mice for some seconds, and a try at a part (missed: a
// wrong try so far in the problem; after the last try of the second part the streaks and the
// score count the problem).
void traceFlash(device::Device& dev, int part, int count, int seconds);
void traceSplitJudged(device::Device& dev, int game, int part, int given, bool right, int attempt,
                      bool missed, int rightStreak, int wrongStreak, int score);
// The block estimation: a try and its verdict, before the streaks count it.
void traceEstimateJudged(device::Device& dev, int game, int given, std::string_view verdict,
                         int attempt, int rightStreak, int wrongStreak, int score);
// The point games: a try at a sum (a blank counts as given up), and how the race ended.
void traceRaceJudged(device::Device& dev, int game, int given, bool gaveUp, bool right,
                     int attempt, int score);
void traceRaceEnd(device::Device& dev, bool stopped, int score);
// The monkey game: a sum begins at the own square; a key's effect (the stage it leads to, 0 for
// the stop and 10 for a sum done, the digits typed and the notice shown, 0 for none); a move
// (right: counted right in the series); the monkey's jump.
void traceSum(device::Device& dev, int own);
void traceSumKey(device::Device& dev, std::string_view key, int stage, std::string_view digits,
                 int notice);
void traceMove(device::Device& dev, int game, int from, int reached, int monkey, bool right,
               int attempt, int rightStreak, int wrongStreak, int score);
void traceJump(device::Device& dev, int from, int to, int steps);

}  // namespace tov
