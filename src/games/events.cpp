#include "games/events.h"

#include <string>

#include <nlohmann/json.hpp>

#include "device/device.h"

namespace tov {

using Fields = nlohmann::ordered_json;

Fields problemSlots(const ProblemState::Slots& slots) {
  Fields fields = Fields::object();
  for (int n = 1; n <= slot::count; ++n) fields[std::string(slotNames[n])] = slots[n];
  return fields;
}

void traceProblem(device::Device& dev, const ProblemEvent& p) {
  Fields fields{{"game", p.game}, {"level", p.level}, {"rightStreak", p.rightStreak},
                {"wrongStreak", p.wrongStreak}};
  fields.update(problemSlots(p.slots));
  dev.trace("problem", fields);
}

void traceNotice(device::Device& dev, int code) { dev.trace("notice", Fields{{"code", code}}); }

void traceJudged(device::Device& dev, int game, int given, bool right, int attempt,
                 int rightStreak, int wrongStreak, int score) {
  dev.trace("judged", Fields{{"game", game}, {"given", given}, {"right", right},
                             {"attempt", attempt}, {"rightStreak", rightStreak},
                             {"wrongStreak", wrongStreak}, {"score", score}});
}

}  // namespace tov
