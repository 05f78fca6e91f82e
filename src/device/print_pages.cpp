#include "device/print_pages.h"

namespace tov::device {

bool leavesInk(std::uint8_t byte) { return byte != ' ' && byte != 0 && byte != 0xFF; }

bool PageFeed::write(std::string_view bytes) {
  for (char c : bytes)
    if (!put(static_cast<std::uint8_t>(c))) return false;
  return true;
}

bool PageFeed::endPage() {
  pageHasInk_ = false;
  ++pages_;
  return paper_.endPage();
}

bool PageFeed::put(std::uint8_t byte) {
  switch (byte) {
    case '\r':
      column_ = 0;
      return true;
    case '\n':
      column_ = 0;
      ++line_;
      return true;
    case '\f':
      column_ = line_ = 0;
      return endPage();
    default:
      break;
  }
  if (column_ >= PageLayout::kColumns) {  // the line is full: the rest goes on the next line
    column_ = 0;
    ++line_;
  }
  if (leavesInk(byte)) {
    // Lines past the page's end, with nothing on them yet, carry over to the next page; a run
    // of empty pages never makes blank sheets.
    while (line_ >= PageLayout::kLines) {
      if (pageHasInk_ && !endPage()) return false;
      line_ -= PageLayout::kLines;
    }
    if (!paper_.character(line_, column_, byte)) return false;
    pageHasInk_ = true;
  }
  ++column_;
  return true;
}

bool PageFeed::finish() { return !pageHasInk_ || endPage(); }

namespace {

class TextPaper final : public Paper {
 public:
  std::vector<PageText> pages;
  bool character(int line, int column, std::uint8_t cp437) override {
    PageText& page = current();
    if (page.size() <= static_cast<std::size_t>(line)) page.resize(line + 1);
    std::string& text = page[line];
    if (text.size() <= static_cast<std::size_t>(column)) text.resize(column + 1, ' ');
    text[column] = static_cast<char>(cp437);
    return true;
  }
  bool endPage() override {
    current();
    open_ = false;
    return true;
  }

 private:
  PageText& current() {
    if (!open_) pages.emplace_back();
    open_ = true;
    return pages.back();
  }
  bool open_ = false;
};

}  // namespace

std::vector<PageText> layOutPages(std::string_view stream) {
  TextPaper paper;
  PageFeed feed(paper);
  feed.write(stream);
  feed.finish();
  return std::move(paper.pages);
}

}  // namespace tov::device
