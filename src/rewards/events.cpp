/*
 * Traces a reward scene's number and its length rounded to whole milliseconds, so 15.23456 becomes
 * 15.235.
 */
#include "rewards/events.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "device/device.h"

namespace tov {

void traceReward(device::Device& dev, int scene, double seconds) {
  dev.trace("reward", nlohmann::ordered_json{{"scene", scene},
                                             {"seconds", std::round(seconds * 1000) / 1000}});
}

}  // namespace tov
