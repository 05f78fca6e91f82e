// The trace events of the games, one function each, and the slots of a problem as JSON (the
// problem event and the problem listing show them alike).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "games/problem_state.h"

namespace tov {
namespace device {
class Device;
}

// {"answer":..,"previousAnswer":..,...,"extra2":..}: the twelve slots by name.
nlohmann::ordered_json problemSlots(const ProblemState::Slots& slots);

void traceProblem(device::Device& dev, const ProblemEvent& problem);
void traceNotice(device::Device& dev, int code);
// The streaks and the score are the ones the judgement leaves.
void traceJudged(device::Device& dev, int game, int given, bool right, int attempt,
                 int rightStreak, int wrongStreak, int score);

}  // namespace tov
