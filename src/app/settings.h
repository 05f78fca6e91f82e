// Installation settings: the default teacher password comes from the environment variable
// TOVERTAL_PASSWORD or from a "password=" line in tovertal.conf in the data directory.
#pragma once

#include <ostream>

#include "app/context.h"

namespace tov {

// warnings gets one line each for a settings file that cannot be read, or that other users can
// change (it holds the password).
Settings loadSettings(const std::filesystem::path& dataDir, const char* environmentPassword,
                      std::ostream& warnings);

}  // namespace tov
