// The trace events of the teacher's part.
#pragma once

#include <string_view>

namespace tov {
namespace device {
class Device;
}

// date: mm-dd-yyyy, as the program's date reads after the change.
void traceDateSet(device::Device& dev, std::string_view date);

}  // namespace tov
