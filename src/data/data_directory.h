// The data directory's write test, made before the program starts and before the check.
#pragma once

#include <filesystem>

#include "data/record_file.h"

namespace tov {

// The name the write test creates for a moment; nothing else uses it.
inline constexpr const char* kWriteTestName = ".tovertal-write-test";

// Whether new files can be made in the directory. Creates an empty file without following links
// and removes it again, so neither a planted link nor a full disk is harmed; a full disk passes
// (the children's free play writes nothing; every later write reports its own failure).
DataStatus testDataDirectory(const std::filesystem::path& dir);

}  // namespace tov
