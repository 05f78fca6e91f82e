// The trace events of children's play, one function each.
#pragma once

namespace tov {
namespace device {
class Device;
}

void traceChoice(device::Device& dev, int game);
void traceGame(device::Device& dev, int game, int level);
void traceLevel(device::Device& dev, int game, int from, int to);
void traceResult(device::Device& dev, int pupil, int game, int score, int level, bool written);
// A headed screen of this mode stands on the page.
void traceBanner(device::Device& dev, int mode);

}  // namespace tov
