// The trace events of the teacher's part.
#pragma once

#include <string_view>

namespace tov {
namespace device {
class Device;
}

// The speed menu left with a: the speed, and whether the speed file took it.
void traceSpeed(device::Device& dev, int value, bool saved);
// date: mm-dd-yyyy, as the program's date reads after the change.
void traceDateSet(device::Device& dev, std::string_view date);

}  // namespace tov
