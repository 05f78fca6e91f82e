// The PDF and CUPS destinations live in the module tovertal-print.so with cairo and libcups
// (see device/modules.h). A destination of that kind is made at once; the module is loaded when
// its first job opens, so a run that prints nothing never loads them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "device/printer.h"

namespace tov::device {

inline constexpr const char* kPrintModuleName = "tovertal-print.so";
inline constexpr const char* kPrintModuleEntry = "tovertalMakePrintDestination";
// The entry: the caller's version, the kind (Pdf or Cups) and its target (the absolute folder,
// or the queue, empty for the default); nullptr for another kind.
using PrintModuleEntry = PrintDestination* (*)(const char* abi, int kind, const char* target);

// kind is Pdf (target: the absolute folder) or Cups (target: the queue, empty for the default).
std::unique_ptr<PrintDestination> makeModuleDestination(PrintDestinationSpec::Kind kind,
                                                        std::string target);

}  // namespace tov::device
