// The data directory itself: made when missing, kept private, and tested before the program
// starts. Pupils' names are personal data, so a new directory is for its owner alone (0700), as
// every new data file is (0600).
#pragma once

#include <filesystem>

#include "data/record_file.h"

namespace tov {

// The name the write test creates for a moment; nothing else uses it.
inline constexpr const char* kWriteTestName = ".tovertal-write-test";

// Creates the directory (and missing parents) for its owner only; unusableDirectory when it
// cannot be made or something else stands there.
DataStatus makeDataDirectory(const std::filesystem::path& dir);

// Whether new files can be made in the directory. Creates an empty file without following links
// and removes it again, so neither a planted link nor a full disk is harmed; a full disk passes
// (the children's free play writes nothing; every later write reports its own failure).
DataStatus testDataDirectory(const std::filesystem::path& dir);

}  // namespace tov
