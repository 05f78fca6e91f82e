// The pages of the printer's character stream, as a line printer lays them out: A4 sheets of
// 64 lines of 80 columns. CR returns to the left margin, LF goes to the next line at the left
// margin, FF ends the page, a full line goes on at the next, a full page on the next page, and
// every other byte prints as its code page 437 character. The PDF pages (device/print) and the
// browser's print view both lay out with PageFeed, so paper looks the same from either.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tov::device {

struct PageLayout {
  static constexpr int kColumns = 80;
  static constexpr int kLines = 64;
  static constexpr double kWidth = 595.276, kHeight = 841.89;  // A4 in points
  static constexpr double kFontSize = 10;
  static constexpr double kLineHeight = 12;  // six lines to the inch
  static constexpr double kTop = 36;
};

// What the pages are put on: a PDF, a print view.
class Paper {
 public:
  virtual ~Paper() = default;
  // A character that leaves a mark at line and column (from 0) of the current page.
  virtual bool character(int line, int column, std::uint8_t cp437) = 0;
  // The current page is complete; the next character starts a new one.
  virtual bool endPage() = 0;
};

class PageFeed {
 public:
  explicit PageFeed(Paper& paper) : paper_(paper) {}
  // False as soon as the paper refused a character or a page.
  bool write(std::string_view bytes);
  bool put(std::uint8_t byte);
  // Ends the last page when it holds a mark; a page left blank after the last form feed is not
  // a page. A form feed on a blank page does make a blank sheet.
  bool finish();
  int pages() const { return pages_; }

 private:
  bool endPage();

  Paper& paper_;
  int line_ = 0, column_ = 0;
  int pages_ = 0;
  bool pageHasInk_ = false;
};

// Bytes that leave no mark: they only move the print head.
bool leavesInk(std::uint8_t byte);

// The pages of a whole stream as text: each page its lines, each line the code page 437
// characters up to its last mark (blanks where nothing stands).
using PageText = std::vector<std::string>;
std::vector<PageText> layOutPages(std::string_view stream);

}  // namespace tov::device
