/*
 * Turns each step of play into a named JSON event and hands it to the device's trace. The
 * functions keep no state and check nothing: outcomes such as written come from the caller. The
 * ordered JSON type keeps the fields in the order given here.
 */
#include "play/events.h"

#include <nlohmann/json.hpp>

#include "data/records.h"
#include "device/device.h"

namespace tov {

using Fields = nlohmann::ordered_json;

// A brace list of pairs that start with a string becomes a JSON object, even with a single pair:
// game 3 gives {"game":3}.
void traceChoice(device::Device& dev, int game) { dev.trace("choice", Fields{{"game", game}}); }

void traceGame(device::Device& dev, int game, int level) {
  dev.trace("game", Fields{{"game", game}, {"level", level}});
}

void traceLevel(device::Device& dev, int game, int from, int to) {
  dev.trace("level", Fields{{"game", game}, {"from", from}, {"to", to}});
}

void traceResult(device::Device& dev, int pupil, int game, int dateCode, int score, int level, bool written) {
  dev.trace("result", Fields{{"pupil", pupil}, {"game", game}, {"date", dateCode}, {"score", score},
                             {"level", level}, {"written", written}});
}

void traceCall(device::Device& dev, int pupil, bool present, bool plays, bool stopped) {
  dev.trace("call", Fields{{"pupil", pupil}, {"present", present}, {"plays", plays}, {"stopped", stopped}});
}

// Both branches are wrapped in Fields because a conditional needs one common type for null and a
// number.
void traceNextTurn(device::Device& dev, int group, int nextTurn, const char* when, bool written) {
  dev.trace("nextTurn", Fields{{"group", group},
                               {"next", nextTurn == kEndMark ? Fields(nullptr) : Fields(nextTurn)},
                               {"when", when},
                               {"written", written}});
}

void traceBanner(device::Device& dev, int mode) { dev.trace("banner", Fields{{"mode", mode}}); }

}  // namespace tov
