/*
 * Hands the workbook export to a module loaded at run time: the entry is looked up by name, cast
 * to its agreed signature and called, and its exit status is returned unchanged.
 */
#include "reports/xlsx_module.h"

#include <ostream>

#include "device/modules.h"

namespace tov {

int exportWorkbook(const std::vector<std::filesystem::path>& candidates,
                   const std::filesystem::path& dataDir, const std::string& file,
                   std::ostream& messages) {
  std::string error;
  auto entry = reinterpret_cast<XlsxModuleEntry>(
      device::loadModuleEntry(candidates, kXlsxModuleEntry, error));
  if (!entry) {
    messages << "tovertal: cannot write the workbook: " << error << "\n";
    return 2;
  }
  return entry(TOVERTAL_VERSION, dataDir.c_str(), file.c_str(), &messages);
}

}  // namespace tov
