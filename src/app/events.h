// The trace events of the program driver, one function each.
#pragma once

#include <string_view>

namespace tov {
namespace device {
class Device;
}

void traceStart(device::Device& dev, int calibrationCount, int animationSpeed);
// choice: the start-menu key, in code page 437.
void traceStartMenu(device::Device& dev, std::string_view choice);
// Whether a try was right, never what was typed.
void tracePassword(device::Device& dev, int attempt, bool right);
// The speed file held what the speed menu cannot have written; the calibration decided.
void traceSpeedFileDamaged(device::Device& dev);
// The teacher's part was refused: state "inUse" (another program works on the data files) or
// "failed" (the lock file cannot be used). Or it went on: "takenOver" (a record left behind
// was taken over), "lost" (another program took this one's record over). holder: whose record.
void traceDataLock(device::Device& dev, std::string_view state, std::string_view holder = {});

}  // namespace tov
