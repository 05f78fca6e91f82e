// Paper from the printer's character stream: A4 pages of 80 columns in a monospaced font, as a
// PDF. The sheets are laid out as device/sheets.h says; this draws them.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "device/sheets.h"

namespace tov::device {

struct Picture;

// The sheets of a job of pages.
struct PageLayout {
  static constexpr int kColumns = SheetSize::kColumns;
  static constexpr int kLines = SheetSize::kLines;
  static constexpr double kWidth = SheetSize::kWidth, kHeight = SheetSize::kHeight;
  static constexpr double kFontSize = 10;
  static constexpr double kLineHeight = 12;  // six lines to the inch
  static constexpr double kTop = 36;
};
static_assert(PageLayout::kFontSize == SheetGeometry{}.fontSize &&
              PageLayout::kLineHeight == SheetGeometry{}.lineHeight &&
              PageLayout::kTop == SheetGeometry{}.top);

class PdfPages {
 public:
  // sink takes the PDF bytes as they are made; it returns false when they cannot be stored.
  using Sink = std::function<bool(const unsigned char* data, std::size_t size)>;
  // title: the document title in the PDF's metadata (UTF-8); rule: how the form feeds make
  // sheets.
  PdfPages(Sink sink, std::string title, SheetRule rule = {});
  ~PdfPages();
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  // False once the PDF cannot be made or stored; error() tells why.
  bool write(std::string_view bytes);
  // The pages of a picture, each of its own size; the characters written before end their page.
  bool picture(const Picture& picture);
  // Completes the document. A page left without any ink after the last form feed is not a page.
  bool finish();
  int pages() const;
  const std::string& error() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tov::device
