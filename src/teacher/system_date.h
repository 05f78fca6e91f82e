// The computer's date at the entry of the teacher's part, the arrow-key date dialog and the
// choice of the period of a score listing.
#pragma once

#include <string>
#include <string_view>

#include "device/device.h"

namespace tov {

struct ChosenDate {
  int code = 0;      // dateCode of the chosen day
  std::string text;  // day-month-year, e.g. " 5- 3-1991"
};

// False when the date lies after 2050: the program must end, as no date can be trusted.
bool checkSystemDate(device::Device& dev);
// The date dialog; label stands in front of the date (a wrong clock puts its own there).
ChosenDate askDate(device::Device& dev, std::string_view label = {});
// fromCode 0 means stop, 32 all scores.
ChosenDate askScoreRange(device::Device& dev, std::string_view name);

}  // namespace tov
