#include "device/sheets.h"

#include <algorithm>

namespace tov::device {

namespace {

// Bytes that leave no mark: they only move the print head.
bool leavesInk(std::uint8_t b) { return b != ' ' && b != 0 && b != 0xFF; }

// Between two slips: a free line, the cut, a free line.
constexpr int kGapLines = 2;

}  // namespace

SheetGeometry sheetGeometry(const SheetRule& rule) {
  SheetGeometry g;
  if (rule.shared()) {
    // The smallest type a child reads at ease, eight lines to the inch.
    g.fontSize = 8;
    g.lineHeight = 9;
    g.top = 30;
    g.lines = static_cast<int>((SheetSize::kHeight - 2 * g.top) / g.lineHeight);
  }
  return g;
}

SheetComposer::SheetComposer(SheetRule rule, SheetDone sheetDone)
    : rule_(rule), lines_(sheetGeometry(rule).lines), done_(std::move(sheetDone)) {
  // One slip a sheet is what a job of pages does with its form feeds.
  if (!rule_.shared()) rule_.slips = false;
}

bool SheetComposer::emit() {
  if (!ok_) return false;
  ok_ = done_(sheet_);
  sheet_ = Sheet{};
  sheetHasInk_ = false;
  usedLines_ = 0;
  slipsOnSheet_ = 0;
  if (ok_) ++sheets_;
  return ok_;
}

bool SheetComposer::endPage() { return emit(); }

bool SheetComposer::placeSlip() {
  if (slip_.empty()) return true;  // a slip without ink takes no room
  // From its first line with ink, with one empty line where the stream has several.
  int from = slip_.front().line, to = 0;
  for (SheetMark& m : slip_) {
    if (m.line > from) to += std::min(m.line - from, 2);
    from = m.line;
    m.line = to;
  }
  const int height = to + 1;
  const bool roomForMore = rule_.slipsPerSheet == 0 || slipsOnSheet_ < rule_.slipsPerSheet;
  if (slipsOnSheet_ > 0 && roomForMore && usedLines_ + kGapLines + height <= lines_) {
    // Under the slips already there, below a cut line.
    const int top = usedLines_ + kGapLines;
    sheet_.cutsAbove.push_back(usedLines_ + 1);
    for (SheetMark m : slip_) {
      m.line += top;
      sheet_.marks.push_back(m);
    }
    usedLines_ = top + height;
    ++slipsOnSheet_;
    slip_.clear();
    return true;
  }
  if (slipsOnSheet_ > 0 && !emit()) return false;
  // At the top of a sheet; a slip taller than a sheet runs on over the next.
  int sheetOf = 0;
  for (SheetMark m : slip_) {
    while (m.line >= (sheetOf + 1) * lines_) {
      if (!sheet_.marks.empty() && !emit()) return false;
      ++sheetOf;
    }
    m.line -= sheetOf * lines_;
    sheet_.marks.push_back(m);
  }
  usedLines_ = to - sheetOf * lines_ + 1;
  slipsOnSheet_ = 1;
  sheetHasInk_ = true;
  slip_.clear();
  return true;
}

bool SheetComposer::endSlip() { return placeSlip(); }

bool SheetComposer::put(std::uint8_t b) {
  switch (b) {
    case '\r':
      column_ = 0;
      return true;
    case '\n':
      column_ = 0;
      ++line_;
      return true;
    case '\f':
      column_ = line_ = 0;
      return rule_.slips ? endSlip() : endPage();
    default:
      break;
  }
  if (column_ >= SheetSize::kColumns) {  // the line is full: the rest goes on the next line
    column_ = 0;
    ++line_;
  }
  if (leavesInk(b)) {
    if (rule_.slips) {
      slip_.push_back({line_, column_, b});
    } else {
      while (line_ >= lines_) {  // the page is full
        if (sheetHasInk_ && !emit()) return false;
        line_ -= lines_;
      }
      sheet_.marks.push_back({line_, column_, b});
      sheetHasInk_ = true;
    }
  }
  ++column_;
  return true;
}

bool SheetComposer::write(std::string_view bytes) {
  for (char c : bytes) {
    if (!ok_) return false;
    if (!put(static_cast<std::uint8_t>(c))) return false;
  }
  return ok_;
}

bool SheetComposer::endSheet() {
  if (!ok_) return false;
  if (rule_.slips && !placeSlip()) return false;
  if (sheetHasInk_ && !emit()) return false;
  line_ = column_ = 0;
  return ok_;
}

}  // namespace tov::device
