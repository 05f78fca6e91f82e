/*
 * Writes two events of the teacher's part to the device's trace, as JSON objects whose fields keep
 * their insertion order.
 */
#include "teacher/events.h"

#include <nlohmann/json.hpp>

#include "device/device.h"

namespace tov {

void traceSpeed(device::Device& dev, int value, bool saved) {
  dev.trace("speed", nlohmann::ordered_json{{"value", value}, {"saved", saved}});
}

void traceDateSet(device::Device& dev, std::string_view date) {
  dev.trace("dateSet", nlohmann::ordered_json{{"date", date}});
}

}  // namespace tov
