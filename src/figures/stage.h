// What drawing and moving pictures on the page works with: the device, the pace of moving
// pictures, the colour a moved figure leaves behind and the general picture buffers.
#pragma once

#include <array>
#include <cstdint>

#include "device/device.h"

namespace tov {

// The pace of moving pictures: the start-up calibration, which scales machinePause, and the
// animation speed the teacher sets, which scales animationPause.
struct Pace {
  std::int32_t calibrationCount = 0;
  std::int32_t animationSpeed = 0;
};

struct Stage {
  explicit Stage(device::Device& d) : dev(d) {}

  device::Device& dev;
  Pace pace;
  // The colour moveFigure leaves behind where a figure was.
  int eraseColour = 0;
  // General picture buffers 1 to 3 (index 0 unused).
  std::array<device::PictureBuffer, 4> pictures;

  device::Screen& screen() const { return dev.screen(); }
};

}  // namespace tov
