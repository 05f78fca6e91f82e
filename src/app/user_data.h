// The user's data directory, where Tovertal keeps its files when the desktop menu starts it:
// $XDG_DATA_HOME/tovertal, or ~/.local/share/tovertal when XDG_DATA_HOME is unset or relative.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tov {

// The directory from the two environment values (either may be null); nothing, with the
// reason in error, when neither names an absolute directory.
std::optional<std::filesystem::path> userDataDirectory(const char* xdgDataHome, const char* home,
                                                       std::string& error);

// Creates dir and every missing parent readable by the user alone, as the pupils' results are
// nobody else's business; true when dir stands as a directory afterwards.
bool createPrivateDirectory(const std::filesystem::path& dir, std::string& error);

}  // namespace tov
