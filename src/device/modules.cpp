/*
 * Finds a shared library on disk and looks up one function in it. The candidates come in order of
 * preference, and the first file that exists decides the outcome, even when it then fails to load.
 */
#include "device/modules.h"

#include <dlfcn.h>

#include <cstdlib>
#include <system_error>

namespace tov::device {

std::vector<std::filesystem::path> moduleCandidates(std::string_view fileName) {
  std::vector<std::filesystem::path> candidates;
  // An empty variable counts as unset.
  if (const char* dir = std::getenv("TOVERTAL_MODULE_DIR"); dir && *dir)
    candidates.push_back(std::filesystem::path(dir) / fileName);
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return candidates;
  // For a program at /usr/bin/x these are /usr/bin and then TOVERTAL_MODULE_SUBDIR under /usr.
  // When the link cannot be read, neither is offered.
  candidates.push_back(self.parent_path() / fileName);
  candidates.push_back(self.parent_path().parent_path() / TOVERTAL_MODULE_SUBDIR / fileName);
  return candidates;
}

void* loadModuleEntry(const std::vector<std::filesystem::path>& candidates, const char* entry,
                      std::string& error) {
  for (const auto& path : candidates) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    // Never unloaded: the objects it makes and the exit handlers of its libraries live in it.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // A broken module ends the search here, so its error is reported instead of being hidden by a
    // later candidate.
    if (!module) {
      const char* why = dlerror();
      error = "cannot load " + path.string() + ": " + (why ? why : "unknown error");
      return nullptr;
    }
    void* function = dlsym(module, entry);
    if (!function) error = path.string() + " is not a module of this program";
    return function;
  }
  // Only the file name is told, since every candidate was built from the same one.
  error = "the module " +
          (candidates.empty() ? std::string("?") : candidates.front().filename().string()) +
          " is not installed";
  return nullptr;
}

}  // namespace tov::device
