// The trace events of the reward scenes.
#pragma once

namespace tov {
namespace device {
class Device;
}

void traceReward(device::Device& dev, int scene);

}  // namespace tov
