/*
 * Finds the window module's entry function by name, calls it with this build's version and takes
 * ownership of the backend it returns, null included.
 */
#include "device/window_module.h"

#include "device/modules.h"

namespace tov::device {

std::unique_ptr<Backend> openWindowBackend(const std::vector<std::filesystem::path>& candidates,
                                           std::string& error, std::ostream& messages) {
  auto entry = reinterpret_cast<WindowModuleEntry>(
      loadModuleEntry(candidates, kWindowModuleEntry, error));
  if (!entry) return nullptr;
  return std::unique_ptr<Backend>(entry(TOVERTAL_VERSION, &error, &messages));
}

}  // namespace tov::device
