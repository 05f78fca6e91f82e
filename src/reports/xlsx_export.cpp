/*
 * Turns the gathered result rows into an xlsx workbook with libxlsxwriter and places its bytes at
 * the requested file. The exported C entry checks the version and hands over to exportResultsXlsx,
 * which gathers the rows, has writeResultsXlsx build the workbook in a temporary folder, reads it
 * back and writes it out. Inside the workbook each row goes to the sheet of all results and, where
 * its group has one, to that group's sheet as well. Sheets are all created before the first row,
 * filled downwards, given their filter, and only then is the workbook closed.
 */
#include "reports/xlsx_export.h"

#include <xlsxwriter.h>

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string_view>
#include <vector>

#include "device/private_file.h"
#include "reports/xlsx_module.h"
#include "text/text.h"

namespace tov {

namespace {

// Closing is also what frees the workbook, so an early return still releases it; the library then
// tries to write a file too, which the caller discards with its folder.
struct WorkbookCloser {
  void operator()(lxw_workbook* w) const { workbook_close(w); }
};

// A sheet name a spreadsheet program takes: none of []:*?/\, no quote at either end, at most 31
// characters, unique without regard to case, and not the reserved "History".
std::string sheetName(const std::string& groupName, int groupNumber, std::set<std::string>& used) {
  std::string name;
  // All these characters are ASCII, so going byte by byte cannot split a UTF-8 letter.
  for (const char c : groupName) name += std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : '_';
  while (!name.empty() && name.front() == '\'') name.erase(0, 1);
  while (!name.empty() && (name.back() == '\'' || name.back() == ' ')) name.pop_back();
  if (name.empty()) name = "Groep " + std::to_string(groupNumber);
  auto key = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
  };
  std::string candidate = name;
  // Compared in lower case: after "Groep A", a second group "groep a" becomes "groep a (2)", and a
  // third "groep a (3)".
  for (int n = 2; used.count(key(candidate)) || key(candidate) == "history"; ++n)
    candidate = name + " (" + std::to_string(n) + ")";
  used.insert(key(candidate));
  return candidate;
}

// One worksheet being filled from the top. The workbook owns the worksheet behind the pointer, so
// nothing here may be used once the workbook is closed.
class Sheet {
 public:
  Sheet(lxw_workbook* book, const std::string& name, lxw_format* header) : sheet_(workbook_add_worksheet(book, name.c_str())) {
    if (!sheet_) return;
    for (lxw_col_t c = 0; c < kResultColumns.size(); ++c)
      worksheet_write_string(sheet_, 0, c, std::string(kResultColumns[c]).c_str(), header);
    // In characters, in the order of kResultColumns; a new column needs a width here and a cell in
    // add.
    static constexpr double kWidths[] = {12, 30, 14, 6, 28, 12, 8, 6};
    for (lxw_col_t c = 0; c < kResultColumns.size(); ++c) worksheet_set_column(sheet_, c, c, kWidths[c], nullptr);
    worksheet_freeze_panes(sheet_, 1, 0);
  }
  bool ok() const { return sheet_ != nullptr; }

  void add(const ResultRow& r, lxw_format* dateFormat) {
    // Raised before use, so the first result lands in row 1, below the header in row 0. Rows must
    // be written in rising order, because constant_memory flushes a row once a later one is begun.
    const lxw_row_t row = ++rows_;
    auto text = [&](lxw_col_t c, const std::string& s) {
      if (!s.empty()) worksheet_write_string(sheet_, row, c, s.c_str(), nullptr);
    };
    text(0, r.groupName);
    text(1, r.pupilName);
    worksheet_write_number(sheet_, row, 2, r.pupilNumber, nullptr);
    text(3, r.gameLetter);
    text(4, r.gameName);
    // A code that is no date leaves the cell empty.
    if (r.date) {
      lxw_datetime when = {r.date->year, r.date->month, r.date->day, 0, 0, 0};
      worksheet_write_datetime(sheet_, row, 5, &when, dateFormat);
    }
    worksheet_write_number(sheet_, row, 6, r.score, nullptr);
    worksheet_write_number(sheet_, row, 7, r.level, nullptr);
  }

  void finish() {
    // rows_ is by now the last row written, so the filter spans header and results; without
    // results it covers the header alone.
    worksheet_autofilter(sheet_, 0, 0, rows_, static_cast<lxw_col_t>(kResultColumns.size() - 1));
  }

 private:
  lxw_worksheet* sheet_;
  lxw_row_t rows_ = 0;
};

}  // namespace

bool writeResultsXlsx(const ResultRows& results, const std::filesystem::path& path, std::string& error) {
  lxw_workbook_options options = {};
  // Rows go straight to the sheet's file rather than into memory: a school year of results in a
  // few milliseconds and a few kilobytes, and strings inline, so each cell says its name itself.
  options.constant_memory = LXW_TRUE;
  std::unique_ptr<lxw_workbook, WorkbookCloser> book(workbook_new_opt(path.c_str(), &options));
  if (!book) {
    error = path.string() + ": the workbook cannot be started";
    return false;
  }
  lxw_format* header = workbook_add_format(book.get());
  format_set_bold(header);
  lxw_format* date = workbook_add_format(book.get());
  format_set_num_format(date, "yyyy-mm-dd");

  // Holds the name of the first sheet too, so a group called "Alle resultaten" gets "Alle
  // resultaten (2)".
  std::set<std::string> used;
  std::vector<std::unique_ptr<Sheet>> sheets;
  sheets.push_back(std::make_unique<Sheet>(book.get(), sheetName(kAllResultsSheet, 0, used), header));
  // A sheet for each group; a group number's first record holds its pupils.
  std::vector<int> sheetOfGroup(results.groups.size(), -1);
  std::set<int> numbers;
  for (std::size_t g = 0; g < results.groups.size(); ++g) {
    // Groups numbered 3, 5 and 3 give sheetOfGroup 1, 2 and -1; index 0 is the sheet of all
    // results.
    if (!numbers.insert(results.groups[g].groupNumber).second) continue;
    std::string name = results.groups[g].groupName;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    sheetOfGroup[g] = static_cast<int>(sheets.size());
    sheets.push_back(std::make_unique<Sheet>(
        book.get(), sheetName(text::cp437ToUtf8(name), results.groups[g].groupNumber, used), header));
  }
  // Checked before any row is added, since add uses the worksheet pointer without looking.
  for (const auto& s : sheets)
    if (!s->ok()) {
      error = path.string() + ": a sheet cannot be added";
      return false;
    }
  for (const ResultRow& r : results.rows) {
    sheets.front()->add(r, date);
    if (r.group >= 0 && sheetOfGroup[static_cast<std::size_t>(r.group)] >= 0)
      sheets[static_cast<std::size_t>(sheetOfGroup[static_cast<std::size_t>(r.group)])]->add(r, date);
  }
  for (const auto& s : sheets) s->finish();
  // Released first, so that the deleter does not close the workbook a second time; closed by hand
  // because the error of writing the file is reported here.
  const lxw_error closed = workbook_close(book.release());
  if (closed != LXW_NO_ERROR) {
    error = path.string() + ": " + lxw_strerror(closed);
    return false;
  }
  return true;
}

int exportResultsXlsx(const std::filesystem::path& dataDir, const std::string& file, std::ostream& messages) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dataDir, ec)) {
    messages << "tovertal: no data directory " << dataDir.string() << "\n";
    return 1;
  }
  ResultRows results;
  if (const DataStatus s = gatherResultRows(dataDir, results); !s.ok()) {
    messages << "tovertal: cannot read " << s.fileName << " " << s.detail << "\n";
    return 1;
  }
  // The library writes the workbook by its name: it is made in a folder of this user's alone and
  // then put at its place whole, as every export is, never through what stands there.
  std::string error;
  // mkdtemp fills in the X's in place, so folder holds the real name afterwards.
  std::string folder = (std::filesystem::temp_directory_path(ec) / "tovertal-xlsx-XXXXXX").string();
  if (ec || !::mkdtemp(folder.data())) {
    messages << "tovertal: cannot make a folder for the workbook: " << std::strerror(errno) << "\n";
    return 2;
  }
  const std::filesystem::path made = std::filesystem::path(folder) / "book.xlsx";
  std::string bytes;
  bool ok = writeResultsXlsx(results, made, error);
  if (ok) {
    std::ifstream in(made, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    // A file that could not be opened leaves the stream neither good nor at its end.
    ok = in.good() || in.eof();
    if (!ok) error = made.string() + ": cannot be read back";
  }
  // Before the check of ok, so the folder goes after a failure as well; an error in removing it
  // does not change the outcome.
  std::filesystem::remove_all(folder, ec);
  if (!ok) {
    messages << "tovertal: cannot write the workbook: " << error << "\n";
    return 2;
  }
  if (!device::writePrivateFile(file, bytes, error)) {
    messages << "tovertal: " << error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace tov

// The workbook module's entry (see reports/xlsx_module.h).
extern "C" __attribute__((visibility("default"))) int tovertalExportXlsx(const char* abi,
                                                                         const char* dataDir,
                                                                         const char* file,
                                                                         std::ostream* messages) {
  // Compared before the stream is used for the export: a C++ object crosses this boundary, so both
  // sides must come from the same version.
  if (std::string_view(abi) != TOVERTAL_VERSION) {
    *messages << "tovertal: cannot write the workbook: the workbook module is of another version\n";
    return 2;
  }
  return tov::exportResultsXlsx(dataDir, file, *messages);
}
