// The trace events of the reward scenes.
#pragma once

namespace tov {
namespace device {
class Device;
}

// A scene played: its number and its length in seconds, from the call to the return.
void traceReward(device::Device& dev, int scene, double seconds);

}  // namespace tov
