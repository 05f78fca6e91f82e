// The entry of the print module (see device/print_module.h).
#include <string_view>

#include "device/print/destinations.h"
#include "device/print_module.h"

extern "C" __attribute__((visibility("default"))) tov::device::PrintDestination*
tovertalMakePrintDestination(const char* abi, int kind, const char* target) {
  using Kind = tov::device::PrintDestinationSpec::Kind;
  if (std::string_view(abi) != TOVERTAL_VERSION) return nullptr;
  switch (static_cast<Kind>(kind)) {
    case Kind::Pdf:
      return tov::device::makePdfFolderDestination(target).release();
    case Kind::Cups:
      return tov::device::makeCupsDestination(target).release();
    default:
      return nullptr;
  }
}
