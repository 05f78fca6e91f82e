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

// The second entry: a picture as the bytes of a PDF document; false with a reason in error.
inline constexpr const char* kPicturePdfEntry = "tovertalPicturePdf";
using PicturePdfEntry = bool (*)(const char* abi, const Picture* picture, const char* title,
                                 std::string* pdf, std::string* error);

// kind is Pdf (target: the absolute folder) or Cups (target: the queue, empty for the default).
std::unique_ptr<PrintDestination> makeModuleDestination(PrintDestinationSpec::Kind kind,
                                                        std::string target);

// A picture as a PDF document (title: its title in the metadata, UTF-8), made by the module.
bool picturePdf(const Picture& picture, const std::string& title, std::string& pdf,
                std::string& error);

}  // namespace tov::device
