// The entries of the print module (see device/print_module.h).
#include <string_view>

#include "device/picture.h"
#include "device/print/destinations.h"
#include "device/print/pages.h"
#include "device/print_module.h"

// Makes print destinations and picture PDFs for a program that loads this module by its C entry
// names. Both entries first compare the caller's abi with the module's own TOVERTAL_VERSION,
// because C++ objects cross the boundary and both sides must agree on their layout. The first
// entry returns an object the caller then owns, or nullptr for another version or an unknown kind.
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

// The print module's second entry (see device/print_module.h): a picture as a PDF document.
extern "C" __attribute__((visibility("default"))) bool tovertalPicturePdf(
    const char* abi, const tov::device::Picture* picture, const char* title, std::string* pdf,
    std::string* error) {
  using namespace tov::device;
  if (std::string_view(abi) != TOVERTAL_VERSION) {
    *error = "the print module is of another version";
    return false;
  }
  pdf->clear();
  PdfPages pages(
      [pdf](const unsigned char* data, std::size_t size) {
        pdf->append(reinterpret_cast<const char*>(data), size);
        return true;
      },
      title);
  if (!pages.picture(*picture) || !pages.finish()) {
    *error = pages.error();
    // Some bytes may have arrived before the failure; the caller gets an empty string instead of a
    // cut-off document.
    pdf->clear();
    return false;
  }
  return true;
}
