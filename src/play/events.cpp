#include "play/events.h"

#include <nlohmann/json.hpp>

#include "device/device.h"

namespace tov {

using Fields = nlohmann::ordered_json;

void traceChoice(device::Device& dev, int game) { dev.trace("choice", Fields{{"game", game}}); }

void traceGame(device::Device& dev, int game, int level) {
  dev.trace("game", Fields{{"game", game}, {"level", level}});
}

void traceLevel(device::Device& dev, int game, int from, int to) {
  dev.trace("level", Fields{{"game", game}, {"from", from}, {"to", to}});
}

void traceResult(device::Device& dev, int pupil, int game, int score, int level, bool written) {
  dev.trace("result", Fields{{"pupil", pupil}, {"game", game}, {"score", score}, {"level", level},
                             {"written", written}});
}

void traceBanner(device::Device& dev, int mode) { dev.trace("banner", Fields{{"mode", mode}}); }

}  // namespace tov
