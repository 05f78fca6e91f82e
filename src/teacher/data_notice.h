// The notice for an operation that the data files refused: on the teacher's frame, in red, what
// did not happen, why, and what to do about it.
#pragma once

#include <string_view>

#include "data/data_store.h"
#include "device/device.h"

namespace tov {

// Draws the teacher's backdrop, shows whatFailed ("De groep is niet opgeslagen.") with the
// reason and the advice, and waits for a key, which stays waiting. operation names the
// operation in the trace.
void showDataFault(device::Device& dev, std::string_view operation, std::string_view whatFailed,
                   const DataStatus& status);

}  // namespace tov
