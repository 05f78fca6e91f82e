#include "teacher/events.h"

#include <nlohmann/json.hpp>

#include "device/device.h"

namespace tov {

void traceDateSet(device::Device& dev, std::string_view date) {
  dev.trace("dateSet", nlohmann::ordered_json{{"date", date}});
}

}  // namespace tov
