// Paper from the printer's character stream: A4 pages of 80 columns in a monospaced font, as a
// PDF. The stream is taken as a line printer takes it: CR returns to the left margin, LF goes
// to the next line at the left margin, FF ends the page, a full line or a full page goes on
// with the next, and every other byte prints as its code page 437 character.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tov::device {

struct Picture;

struct PageLayout {
  static constexpr int kColumns = 80;
  static constexpr int kLines = 64;
  static constexpr double kWidth = 595.276, kHeight = 841.89;  // A4 in points
  static constexpr double kFontSize = 10;
  static constexpr double kLineHeight = 12;  // six lines to the inch
  static constexpr double kTop = 36;
};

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
