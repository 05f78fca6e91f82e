/*
 * Turns what happens in the games into named trace events with JSON fields and hands them to the
 * device. Each trace function builds one object and makes one call to the device's trace; none
 * keeps state. The ordered JSON type keeps the fields in the order they are written here. Several
 * functions share the event name "judged" but give it different fields, so a reader has to look at
 * the fields present, not at the name alone.
 */
#include "games/events.h"

#include <string>

#include <nlohmann/json.hpp>

#include "device/device.h"

namespace tov {

using Fields = nlohmann::ordered_json;

Fields problemSlots(const ProblemState::Slots& slots) {
  Fields fields = Fields::object();
  // Slots are numbered from 1, so entry 0 of the names and the slots is passed over.
  for (int n = 1; n <= slot::count; ++n) fields[std::string(slotNames[n])] = slots[n];
  return fields;
}

void traceProblem(device::Device& dev, const ProblemEvent& p) {
  Fields fields{{"game", p.game}, {"level", p.level}, {"rightStreak", p.rightStreak},
                {"wrongStreak", p.wrongStreak}};
  // The slots are merged into the same object, after the fields above; a slot with the name of one
  // of those fields would replace its value.
  fields.update(problemSlots(p.slots));
  dev.trace("problem", fields);
}

void traceOwnProblem(device::Device& dev, int game, int level, const ProblemState::Slots& slots) {
  Fields fields{{"game", game}, {"level", level}};
  fields.update(problemSlots(slots));
  dev.trace("problem", fields);
}

// The double braces matter: a list of pairs that begin with a string becomes an object, while a
// single pair of braces would give the array ["code", code].
void traceNotice(device::Device& dev, int code) { dev.trace("notice", Fields{{"code", code}}); }

void traceJudged(device::Device& dev, int game, int given, bool right, int attempt,
                 int rightStreak, int wrongStreak, int score) {
  dev.trace("judged", Fields{{"game", game}, {"given", given}, {"right", right},
                             {"attempt", attempt}, {"rightStreak", rightStreak},
                             {"wrongStreak", wrongStreak}, {"score", score}});
}

void traceTurn(device::Device& dev, char key, int dial, int day) {
  // The key is made a string of one character, because the JSON library stores a bare char as a
  // number.
  dev.trace("turn", Fields{{"key", std::string(1, key)}, {"dial", dial}, {"day", day}});
}

void traceArrowJudged(device::Device& dev, int game, int reached, bool right, int seconds,
                      int rightStreak, int wrongStreak, int score) {
  // The value reached goes under "given", like a typed answer, and "seconds" stands where typed
  // answers have "attempt".
  dev.trace("judged", Fields{{"game", game}, {"given", reached}, {"right", right},
                             {"seconds", seconds}, {"rightStreak", rightStreak},
                             {"wrongStreak", wrongStreak}, {"score", score}});
}

void traceArrowMove(device::Device& dev, char key, bool moved,
                    std::initializer_list<std::pair<std::string_view, int>> place) {
  Fields fields{{"key", std::string(1, key)}, {"moved", moved}};
  // The caller chooses the names, so they must differ from "key" and "moved", whose values they
  // would otherwise replace. A height of 35 adds "height": 35 at the end.
  for (const auto& [name, value] : place) fields[std::string(name)] = value;
  dev.trace("move", fields);
}

void traceFlash(device::Device& dev, int part, int count, int seconds) {
  dev.trace("flash", Fields{{"part", part}, {"count", count}, {"seconds", seconds}});
}

void traceSplitJudged(device::Device& dev, int game, int part, int given, bool right, int attempt,
                      bool missed, int rightStreak, int wrongStreak, int score) {
  dev.trace("judged", Fields{{"game", game}, {"part", part}, {"given", given}, {"right", right},
                             {"attempt", attempt}, {"missed", missed},
                             {"rightStreak", rightStreak}, {"wrongStreak", wrongStreak},
                             {"score", score}});
}

void traceEstimateJudged(device::Device& dev, int game, int given, std::string_view verdict,
                         int attempt, int rightStreak, int wrongStreak, int score) {
  // There is no "right" field: the verdict text tells it, with the trailing blanks it has for the
  // screen. The estimation game counts attempts from 0.
  dev.trace("judged", Fields{{"game", game}, {"given", given}, {"verdict", verdict},
                             {"attempt", attempt}, {"rightStreak", rightStreak},
                             {"wrongStreak", wrongStreak}, {"score", score}});
}

void traceRaceJudged(device::Device& dev, int game, int given, bool gaveUp, bool right,
                     int attempt, int score) {
  dev.trace("judged", Fields{{"game", game}, {"given", given}, {"gaveUp", gaveUp},
                             {"right", right}, {"attempt", attempt}, {"score", score}});
}

void traceRaceEnd(device::Device& dev, bool stopped, int score) {
  dev.trace("race", Fields{{"end", stopped ? "stopped" : "timeOver"}, {"score", score}});
}

void traceSum(device::Device& dev, int own) { dev.trace("sum", Fields{{"own", own}}); }

void traceSumKey(device::Device& dev, std::string_view key, int stage, std::string_view digits,
                 int notice) {
  // The digits go out as text under "number", so leading zeros and an empty entry stay visible.
  dev.trace("sumKey", Fields{{"key", key}, {"stage", stage}, {"number", digits},
                             {"notice", notice}});
}

void traceMove(device::Device& dev, int game, int from, int reached, int monkey, bool right,
               int attempt, int rightStreak, int wrongStreak, int score) {
  // "caught" is worked out here from the two squares, apart from "right", which the caller
  // decides: reaching 47 with the monkey on 47 is a catch whatever "right" says.
  dev.trace("judged", Fields{{"game", game}, {"from", from}, {"reached", reached},
                             {"monkey", monkey}, {"caught", reached == monkey}, {"right", right},
                             {"attempt", attempt}, {"rightStreak", rightStreak},
                             {"wrongStreak", wrongStreak}, {"score", score}});
}

void traceJump(device::Device& dev, int from, int to, int steps) {
  dev.trace("jump", Fields{{"from", from}, {"to", to}, {"steps", steps}});
}

}  // namespace tov
