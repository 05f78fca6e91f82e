/*
 * Turns moments of the driver's run into named trace records: each function packs its arguments
 * into an ordered JSON object, whose fields stay in the order they were put in, and hands it to
 * Device::trace.
 */
#include "app/events.h"

#include <nlohmann/json.hpp>

#include "device/device.h"
#include "text/text.h"

namespace tov {

using Fields = nlohmann::ordered_json;

void traceStart(device::Device& dev, int calibrationCount, int animationSpeed) {
  dev.trace("start", Fields{{"calibrationCount", calibrationCount}, {"animationSpeed", animationSpeed}});
}

void traceStartMenu(device::Device& dev, std::string_view choice) {
  // JSON text has to be UTF-8.
  dev.trace("startMenu", Fields{{"choice", text::cp437ToUtf8(choice)}});
}

void tracePassword(device::Device& dev, int attempt, bool right) {
  dev.trace("password", Fields{{"try", attempt}, {"result", right ? "right" : "wrong"}});
}

void traceSpeedFileDamaged(device::Device& dev) { dev.trace("speedFileDamaged", Fields::object()); }

void traceDataLock(device::Device& dev, std::string_view state, std::string_view holder) {
  Fields fields{{"state", state}};
  // No holder leaves the field out altogether, as with "lost" in runProgram.
  if (!holder.empty()) fields["holder"] = holder;
  dev.trace("dataLock", fields);
}

}  // namespace tov
