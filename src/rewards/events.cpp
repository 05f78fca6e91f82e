#include "rewards/events.h"

#include <nlohmann/json.hpp>

#include "device/device.h"

namespace tov {

void traceReward(device::Device& dev, int scene) {
  dev.trace("reward", nlohmann::ordered_json{{"scene", scene}});
}

}  // namespace tov
