// Paper from the printer's character stream as a PDF: the pages of device/print_pages.h in a
// monospaced font.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "device/print_pages.h"

namespace tov::device {

class PdfPages {
 public:
  // sink takes the PDF bytes as they are made; it returns false when they cannot be stored.
  using Sink = std::function<bool(const unsigned char* data, std::size_t size)>;
  // title: the document title in the PDF's metadata (UTF-8).
  PdfPages(Sink sink, std::string title);
  ~PdfPages();
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  // False once the PDF cannot be made or stored; error() tells why.
  bool write(std::string_view bytes);
  // Completes the document. A page left without any ink after the last form feed is not a page.
  bool finish();
  int pages() const;
  const std::string& error() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tov::device
