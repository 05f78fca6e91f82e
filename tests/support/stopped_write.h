// Writes of the data files stopped part-way, as a power cut or a full disk stops them.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <memory>
#include <string_view>

#include "data/record_file.h"

namespace tov::testing {

// A hook that lets the first `through` writes pass and stops the next one: the process ends
// there with status 0 (dies), or the write fails.
inline WriteHook stopAtWrite(std::size_t through, bool dies) {
  auto calls = std::make_shared<std::size_t>(0);
  return [calls, through, dies](std::string_view) {
    if ((*calls)++ < through) return true;
    if (dies) ::_exit(0);
    return false;
  };
}

}  // namespace tov::testing
