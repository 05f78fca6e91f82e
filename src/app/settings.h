// Installation settings: the default teacher password comes from the environment variable
// TOVERTAL_PASSWORD or from a "password=" line in tovertal.conf in the data directory.
#pragma once

#include "app/context.h"

namespace tov {

Settings loadSettings(const std::filesystem::path& dataDir, const char* environmentPassword);

}  // namespace tov
