#include "device/window_module.h"

#include <dlfcn.h>

#include <system_error>

namespace tov::device {

std::vector<std::filesystem::path> windowModuleCandidates() {
  std::vector<std::filesystem::path> candidates;
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return candidates;
  // The build directory holds both; an installation has bin/tovertal and the module directory
  // under one prefix, wherever that prefix is.
  candidates.push_back(self.parent_path() / kWindowModuleName);
  candidates.push_back(self.parent_path().parent_path() / TOVERTAL_MODULE_DIR / kWindowModuleName);
  return candidates;
}

std::unique_ptr<Backend> openWindowBackend(const std::vector<std::filesystem::path>& candidates,
                                           std::string& error, std::ostream& messages) {
  for (const auto& path : candidates) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* why = dlerror();
      error = "cannot load " + path.string() + ": " + (why ? why : "unknown error");
      return nullptr;
    }
    // Never unloaded: the backend's code and SDL's exit handlers live in it.
    auto entry = reinterpret_cast<WindowModuleEntry>(dlsym(module, kWindowModuleEntry));
    if (!entry) {
      error = path.string() + " is not a window module of this program";
      return nullptr;
    }
    std::unique_ptr<Backend> backend(entry(TOVERTAL_VERSION, &error, &messages));
    return backend;
  }
  error = std::string("the window module ") + kWindowModuleName + " is not installed";
  return nullptr;
}

}  // namespace tov::device
