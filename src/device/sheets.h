// The printer's character stream laid out on sheets of paper, before anything is drawn: which
// character stands on which sheet, line and column, and where a sheet is to be cut. The PDF
// pages draw what this gives; it knows nothing of fonts or files.
//
// The stream is taken as a line printer takes it: CR returns to the left margin, LF goes to the
// next line at the left margin, FF ends the page, a full line or a full page goes on with the
// next, and every other byte prints as its code page 437 character.
//
// A job of slips (turn notes: one slip a child, each ending in a form feed) may share a sheet:
// as many whole slips as fit stand one under the other, with a cut line between two of them.
// Such a sheet has smaller type and closer lines, and a slip on it keeps one empty line where
// its stream has several, so that a few notes fit on one A4 sheet. A slip taller than a sheet
// runs on over the next sheets.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace tov::device {

struct SheetSize {
  static constexpr int kColumns = 80;
  static constexpr int kLines = 64;
  static constexpr double kWidth = 595.276, kHeight = 841.89;  // A4 in points
};

// How a job's form feeds become sheets.
struct SheetRule {
  bool slips = false;    // false: every form feed ends a sheet
  int slipsPerSheet = 0;  // with slips: at most this many on a sheet; 0 for as many as fit
  // Slips that may share a sheet; one slip a sheet is a job of pages.
  bool shared() const { return slips && slipsPerSheet != 1; }
};

// The type and lines of a sheet, in points.
struct SheetGeometry {
  int lines = SheetSize::kLines;
  double fontSize = 10;
  double lineHeight = 12;  // six lines to the inch
  double top = 36;
};
SheetGeometry sheetGeometry(const SheetRule& rule);

struct SheetMark {
  int line = 0, column = 0;  // from 0, top left
  std::uint8_t character = 0;  // code page 437
};

struct Sheet {
  std::vector<SheetMark> marks;
  // Cut lines, each on the border above the line given: the gap between two slips.
  std::vector<int> cutsAbove;
  bool empty() const { return marks.empty() && cutsAbove.empty(); }
};

class SheetComposer {
 public:
  // sheetDone takes each complete sheet; it returns false when it cannot be put on paper, which
  // stops the composer.
  using SheetDone = std::function<bool(const Sheet&)>;
  SheetComposer(SheetRule rule, SheetDone sheetDone);

  bool write(std::string_view bytes);
  // What stands on the sheet being filled goes out, and the next character starts a new sheet
  // (a picture comes between). A sheet without any ink is not a sheet.
  bool endSheet();
  // Ends the job: what is left goes on a last sheet.
  bool finish() { return endSheet(); }
  int sheets() const { return sheets_; }

 private:
  bool put(std::uint8_t b);
  bool endPage();   // a form feed in a job of pages
  bool endSlip();   // a form feed in a job of slips
  bool emit();      // the sheet being filled goes out
  bool placeSlip();

  SheetRule rule_;
  int lines_ = SheetSize::kLines;
  SheetDone done_;
  bool ok_ = true;
  int line_ = 0, column_ = 0;
  Sheet sheet_;  // the sheet being filled
  bool sheetHasInk_ = false;
  int sheets_ = 0;
  // Slips: the slip being read (lines from its own top) and what the sheet already holds.
  std::vector<SheetMark> slip_;
  int usedLines_ = 0;   // the lines of the sheet the slips on it take
  int slipsOnSheet_ = 0;
};

}  // namespace tov::device
