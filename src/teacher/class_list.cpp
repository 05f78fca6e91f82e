/*
 * Moves pupils and groups between a spreadsheet's CSV and the data files, both ways. An import
 * runs in stages: bytes become code points, then records and fields, then rows of code page 437
 * names, then a plan of new records, which is reported and, if asked, written. Parsing and
 * planning touch no files, so a dry run takes the same path as a real import up to the write. An
 * unusable row carries its own refusal, and one refusal holds back the whole import. The export
 * writes column names that the import knows.
 */
#include "teacher/class_list.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <iostream>
#include <map>
#include <optional>
#include <set>

#include "data/combined_change.h"
#include "data/data_directory.h"
#include "data/data_lock.h"
#include "device/private_file.h"
#include "device/text_file.h"
#include "reports/csv_export.h"
#include "teacher/groups.h"
#include "teacher/pupils.h"
#include "text/cp437.h"
#include "text/text.h"
#include "ui/textops.h"

namespace tov {

namespace {

constexpr std::size_t kLongestClassList = 16 * 1024 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Stands for a byte without a character in Windows-1252. It has no code page 437 byte, so a name
// holding it is refused further on instead of losing a letter unnoticed.
constexpr char32_t kNoCharacter = 0xFFFD;
// The member lists of a group show this many pupils and warn above it.
constexpr int kLargestGroup = 45;

// ---- characters ----

// The code points of valid UTF-8, or nothing.
std::optional<std::u32string> decodeUtf8(std::string_view bytes) {
  // Gives up at the first invalid sequence, because the caller takes that as the sign that the
  // whole file is Windows-1252. One é saved as E9 before a semicolon is enough: E9 announces two
  // continuation bytes and the semicolon is none.
  std::u32string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    int extra = 0;
    char32_t cp = 0;
    // The first byte tells how many continuation bytes follow and gives the top bits. For é, bytes
    // C3 A9, extra is 1 and cp starts as 3; the loop below makes it 3 * 64 + 0x29 = 0xE9.
    if (b < 0x80) {
      cp = b;
    } else if (b >= 0xC2 && b <= 0xDF) {
      extra = 1, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2, cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3, cp = b & 0x07;
    } else {
      // 80-BF cannot start a character, C0 and C1 would start overlong forms only, and F5 and up
      // lie beyond Unicode.
      return std::nullopt;
    }
    // Has to come before the loop, which reads up to bytes[i + extra]: a C3 as the very last byte
    // gives i + 1 == size and ends here.
    if (i + static_cast<std::size_t>(extra) >= bytes.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond Unicode are no UTF-8.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return std::nullopt;
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// Windows-1252: Latin-1 with typographic characters in 0x80-0x9F; five of those are unused.
std::u32string decodeWindows1252(std::string_view bytes) {
  static constexpr std::array<char32_t, 32> k80 = {
      0x20AC, kNoCharacter, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, kNoCharacter, 0x017D, kNoCharacter, kNoCharacter, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kNoCharacter, 0x017E, 0x0178};
  std::u32string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Outside 0x80-0x9F the byte is its own code point. This decoding cannot fail, which is why it
    // can serve as the fallback.
    out.push_back(b >= 0x80 && b < 0xA0 ? k80[b - 0x80] : b);
  }
  return out;
}

// The code page 437 byte of a printable character, or nothing. Control characters do not
// belong in a name, although the screen font draws the bytes 1-31 as pictures.
std::optional<char> cp437Byte(char32_t cp) {
  if (cp < 0x20 || cp == 0x7F) return std::nullopt;
  if (cp < 0x7F) return static_cast<char>(cp);
  // Only the upper half is searched, since 0x20-0x7E equal ASCII and the pictures of the bytes
  // 1-31 must not be found: é, U+00E9, gives 0x82, a heart gives nothing.
  for (int b = 0x80; b < 256; ++b)
    if (text::kCp437[b] == cp) return static_cast<char>(b);
  return std::nullopt;
}

std::string utf8Of(char32_t cp) {
  // The reverse of decodeUtf8, used to show a refused character in a message. It checks nothing
  // itself: the decoders pass on no surrogates and nothing above 0x10FFFF.
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// Line ends do not count as blank, so one inside a quoted name survives trimming and makes
// cp437Byte refuse the field.
bool isBlank(char32_t c) { return c == ' ' || c == '\t'; }

std::u32string trimmedField(const std::u32string& f) {
  std::size_t from = 0, to = f.size();
  while (from < to && isBlank(f[from])) ++from;
  while (to > from && isBlank(f[to - 1])) --to;
  // Blanks go first, so that a guard behind them is found too. '=Jan then becomes =Jan, while 't
  // Hart keeps its apostrophe, as no formula character follows it.
  std::u32string out = f.substr(from, to - from);
  // The export's guard against formulas: "'" before a character a spreadsheet would run.
  if (out.size() >= 2 && out[0] == '\'' && std::u32string_view(U"=+-@").find(out[1]) != std::u32string_view::npos)
    out.erase(0, 1);
  return out;
}

// ---- CSV ----

struct Record {
  // The line of the file on which the record starts, counted from 1. Blank lines and quoted line
  // ends make it differ from the record's index.
  int line = 0;
  std::vector<std::u32string> fields;
};

// Splits the text into records and fields; a field in double quotes may hold the separator,
// line ends and doubled quotes. A lone CR ends a line as CR LF does.
std::vector<Record> splitRecords(const std::u32string& text, char32_t separator) {
  std::vector<Record> records;
  // Starts with one empty field, so that fields.back() is valid from the first character on.
  Record current{1, {{}}};
  int line = 1;
  // any turns true at a quote, a separator or a non-blank character; a line without these yields
  // no record. A line of bare separators does yield one, which parseClassList drops later for its
  // empty fields.
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (quoted) {
      if (c == '"') {
        // Two quotes inside a quoted field stand for one: the second is skipped and the field
        // stays open.
        if (i + 1 < text.size() && text[i + 1] == '"') {
          current.fields.back() += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        // Counts a CR LF once, at its LF, and a lone CR by itself, so that the line numbers stay
        // right behind a field of several lines.
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
        current.fields.back() += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      any = true;
    } else if (c == separator) {
      current.fields.emplace_back();
      any = true;
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (any) records.push_back(std::move(current));
      ++line;
      // The contents were moved away, so the record is built anew, with the number of the line
      // that now begins.
      current = Record{line, {{}}};
      any = false;
    } else {
      current.fields.back() += c;
      if (!isBlank(c)) any = true;
    }
  }
  // The last line may lack a line end.
  if (any) records.push_back(std::move(current));
  return records;
}

// The separator the header row uses more: ";" where a spreadsheet's list separator is the
// comma of decimal numbers, as in Dutch, else ",".
char32_t separatorOf(const std::u32string& text) {
  int commas = 0, semicolons = 0;
  bool quoted = false;
  for (const char32_t c : text) {
    // A doubled quote flips the flag twice and so leaves it as it was. Only the first line counts,
    // and a tie, also one of 0 to 0, goes to the comma.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    commas += c == ',';
    semicolons += c == ';';
  }
  return semicolons > commas ? U';' : U',';
}

enum class Column { group, first, prefix, surname, other };

Column columnNamed(const std::u32string& header) {
  // First name, first_name and FIRST-NAME all become firstname. A character outside ASCII becomes
  // a question mark, which matches none of the names below and keeps tolower within its range.
  std::string key;
  for (const char32_t c : trimmedField(header)) {
    if (c == ' ' || c == '_' || c == '-') continue;
    key += c < 0x80 ? static_cast<char>(std::tolower(static_cast<int>(c))) : '?';
  }
  if (key == "groep" || key == "group") return Column::group;
  // Administration systems call the name a child goes by the roepnaam, the prefix a voorvoegsel.
  if (key == "voornaam" || key == "roepnaam" || key == "firstname") return Column::first;
  if (key == "tussenvoegsel" || key == "tussenvoegsels" || key == "voorvoegsel" || key == "voorvoegsels" ||
      key == "prefix")
    return Column::prefix;
  if (key == "achternaam" || key == "surname") return Column::surname;
  return Column::other;
}

// A field in code page 437; false with the reason when a character has no place there.
bool toCp437(const std::u32string& field, std::string& out, std::string& reason) {
  // Stops at the first character without a place. out then holds only what came before it, and
  // parseClassList refuses the row.
  out.clear();
  for (const char32_t c : trimmedField(field)) {
    const std::optional<char> b = cp437Byte(c);
    if (!b) {
      // The character is shown only where there is something to show, so not for a control
      // character or the mark of an unused byte.
      reason = c == kNoCharacter || c < 0x20 || c == 0x7F
                   ? "a character outside code page 437"
                   : "a character outside code page 437 (" + utf8Of(c) + ")";
      return false;
    }
    out += *b;
  }
  return true;
}

std::string utf8(const std::string& cp437) { return text::cp437ToUtf8(cp437); }

// Groups are compared in this stored form, so a typed name longer than the field finds the group
// that was made from it earlier.
std::string storedGroupName(const GroupRecord& g) { return storedText(g.groupName, GroupRecord::kNameWidth); }

// Numbers outside 1 to kHighestRecordNumber are passed over, so that a stray value does not use up
// the range. No records give 0, and numbering then starts at 1.
std::int32_t highestNumber(const auto& records) {
  std::int32_t top = 0;
  for (const auto& r : records)
    if (r.number() >= 1 && r.number() <= kHighestRecordNumber) top = std::max<std::int32_t>(top, r.number());
  return top;
}

// The file's bytes with `added` written from the end record's place on and their end record
// behind them, as adding them one by one would leave it; bytes further on stay.
template <class R>
DataStatus grownContent(RecordFile<R>& file, const std::vector<R>& added, std::vector<std::uint8_t>& bytes) {
  // added must not be empty, since the new end record is made from its last element; applyImport
  // calls this only for lists that hold something.
  const RecordEnd end = findEnd(file);
  if (end.readFailed) return DataStatus::failure(DataFault::cannotRead, R::kFileName);
  bytes.assign(static_cast<std::size_t>(file.length()), 0);
  if (file.raw().readBytes(0, bytes) != bytes.size()) return DataStatus::failure(DataFault::cannotRead, R::kFileName);
  // Positions count from 1. With the end record at position 5 and three records to add, writing
  // starts at 4 * kLength, the records take places 5 to 7 and the new end record place 8, so at
  // least 8 * kLength bytes are needed. A longer file keeps its length.
  const std::size_t from = static_cast<std::size_t>(end.position - 1) * R::kLength;
  const std::size_t size = std::max(bytes.size(), from + (added.size() + 1) * R::kLength);
  bytes.resize(size, 0);
  std::size_t at = from;
  for (const R& r : added) {
    const auto b = r.encode();
    std::copy(b.begin(), b.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    at += R::kLength;
  }
  // The first new record has overwritten the old end record, so the list needs another one behind
  // the last.
  const auto behind = added.back().endBehind().encode();
  std::copy(behind.begin(), behind.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return {};
}

std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

ClassList parseClassList(std::string_view bytes) {
  // error means that the list is unusable as a whole, and rows then stays empty. Trouble in one
  // line goes into that row's refusal and reading goes on, so that one run can report several
  // lines.
  ClassList list;
  // A spreadsheet handed over as it is saved: an .xlsx is a zip archive, an .xls a compound file.
  if (bytes.starts_with(std::string_view("PK\x03\x04", 4)) ||
      bytes.starts_with(std::string_view("\xD0\xCF\x11\xE0", 4))) {
    list.error = "a workbook, not a class list: save it from the spreadsheet as CSV first";
    return list;
  }
  std::u32string text;
  // The mark has to go before the header is read: left in, it would stick to the first name, and
  // columnNamed would see ?groep.
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  // UTF-8 is tried first because accented Windows-1252 text is hardly ever valid UTF-8, while the
  // fallback takes anything. The choice holds for the whole file.
  if (auto u = decodeUtf8(bytes))
    text = std::move(*u);
  else
    text = decodeWindows1252(bytes);

  const std::vector<Record> records = splitRecords(text, separatorOf(text));
  if (records.empty()) {
    list.error = "the file is empty";
    return list;
  }
  std::vector<Column> columns;
  for (const auto& h : records.front().fields) columns.push_back(columnNamed(h));
  auto has = [&](Column c) { return std::find(columns.begin(), columns.end(), c) != columns.end(); };
  // A first name column is not required here: without one a list can still name groups, but a row
  // with a surname is refused below.
  if (!has(Column::group) || !has(Column::surname)) {
    list.error = "the first line names no columns groep and achternaam (group and surname)";
    return list;
  }
  // Starts behind the header. A row keeps its first refusal, as the later checks act only while
  // refusal is empty.
  for (std::size_t r = 1; r < records.size(); ++r) {
    const Record& rec = records[r];
    ClassListRow row;
    row.line = rec.line;
    for (std::size_t i = 0; i < rec.fields.size(); ++i) {
      if (i >= columns.size()) {
        // Empty fields behind the last column are the spreadsheet's, not the teacher's.
        if (!trimmedField(rec.fields[i]).empty() && row.refusal.empty())
          row.refusal = "too many columns (" + std::to_string(rec.fields.size()) + ", the header has " +
                        std::to_string(columns.size()) + ")";
        continue;
      }
      // Stays null for a column of no interest, which is then skipped unconverted, so that an odd
      // character there does not refuse the row.
      std::string* into = nullptr;
      switch (columns[i]) {
        case Column::group: into = &row.group; break;
        case Column::first: into = &row.first; break;
        case Column::prefix: into = &row.prefix; break;
        case Column::surname: into = &row.surname; break;
        case Column::other: break;
      }
      // A column named twice counts where it first stands.
      if (!into || !into->empty()) continue;
      std::string reason;
      if (!toCp437(rec.fields[i], *into, reason) && row.refusal.empty()) row.refusal = reason;
    }
    // A row of empty fields is how a spreadsheet saves the blank rows below a table.
    if (row.refusal.empty() && row.group.empty() && row.first.empty() && row.prefix.empty() && row.surname.empty())
      continue;
    if (row.refusal.empty() && row.group.empty()) row.refusal = "no group";
    // The teacher's part asks for both names until they are typed: the first name is what a child
    // is called by.
    const bool groupOnly = row.first.empty() && row.prefix.empty() && row.surname.empty();
    if (row.refusal.empty() && !groupOnly && row.surname.empty()) row.refusal = "empty surname";
    if (row.refusal.empty() && !groupOnly && row.first.empty())
      row.refusal = has(Column::first) ? "empty first name"
                                       : "empty first name: the first line names no column voornaam (first name)";
    // Refused rows are kept too, as planImport carries their line and reason into the report.
    list.rows.push_back(std::move(row));
  }
  return list;
}

ImportPlan planImport(const ClassList& list, const std::vector<GroupRecord>& groups,
                      const std::vector<PupilRecord>& pupils) {
  ImportPlan plan;
  // Held in 32 bits, so that one past the highest number can be compared with the limit before it
  // is narrowed to the 16 bits of a record.
  std::int32_t nextGroup = highestNumber(groups) + 1;
  std::int32_t nextPupil = highestNumber(pupils) + 1;
  // A name finds the first group of that stored name, in file order, as every search does.
  std::map<std::string, GroupRecord> byName;
  // Runs backwards, so that the earlier of two groups with one name is written last and stays.
  for (auto g = groups.rbegin(); g != groups.rend(); ++g) byName[storedGroupName(*g)] = *g;
  std::map<std::int16_t, std::string> groupNames;
  // emplace leaves a key that is there alone, so the first group of a number gives the name
  // without running backwards.
  for (const GroupRecord& g : groups) groupNames.emplace(g.groupNumber, storedGroupName(g));

  for (const ClassListRow& row : list.rows) {
    if (!row.refusal.empty()) {
      plan.refused.push_back({row.line, row.refusal});
      continue;
    }
    GroupRecord typedGroup = newGroupRecord(row.group);
    const std::string groupName = storedGroupName(typedGroup);
    auto found = byName.find(groupName);
    if (found == byName.end()) {
      if (nextGroup > kHighestRecordNumber) {
        plan.error = "no group numbers are left";
        return plan;
      }
      typedGroup.groupNumber = static_cast<std::int16_t>(nextGroup++);
      if (typedGroup.groupName.size() > GroupRecord::kNameWidth)
        plan.cut.push_back({row.line, typedGroup.groupName, groupName});
      // From here the record holds the stored name. Later rows of the group find it through
      // byName, so a cut is reported only at the row that made the group.
      typedGroup.groupName = groupName;
      plan.newGroups.push_back(typedGroup);
      groupNames.emplace(typedGroup.groupNumber, groupName);
      found = byName.emplace(groupName, typedGroup).first;
    }
    if (row.surname.empty()) continue;  // a row that names a group only

    const PupilName typed = typedPupilName(row.first, row.prefix, row.surname);
    // The search goes by the stored form, since that is all the existing records have of a name;
    // the typed form serves to tell whether anything was cut.
    const PupilName stored = storedPupilName(typed);
    const std::string storedName = composeFullName(stored.first, stored.prefix, stored.surname);
    const auto present = std::find_if(pupils.begin(), pupils.end(), [&](const PupilRecord& p) { return samePerson(p, stored); });
    if (present != pupils.end()) {
      const auto g = groupNames.find(present->groupNumber);
      // Names the group the pupil is in now, which may differ from the row's: the pupil is not
      // moved. A group number without a group gives an empty name.
      plan.alreadyThere.push_back({row.line, storedName, g == groupNames.end() ? std::string() : g->second});
      continue;
    }
    // Checked only when a number is really needed, so a list of pupils who are already there still
    // passes when the numbers have run out.
    if (nextPupil > kHighestRecordNumber) {
      plan.error = "no pupil numbers are left";
      return plan;
    }
    const std::string fullName = composeFullName(typed.first, typed.prefix, typed.surname);
    if (fullName != storedName) plan.cut.push_back({row.line, fullName, storedName});
    PupilRecord pupil = newPupilRecord(stored, found->second);
    pupil.pupilNumber = static_cast<std::int16_t>(nextPupil++);
    plan.newPupils.push_back(pupil);
    plan.added.push_back({row.line, groupName, storedName});
  }
  // Present and new members count together. grown lets a group through once, and only groups that
  // gain pupils come by, so one that was too large before but gains none draws no note. A group of
  // 44 that gains 2 comes to 46 and is noted; one that ends at 45 is not.
  std::map<std::int16_t, int> members;
  for (const PupilRecord& p : pupils) ++members[p.groupNumber];
  for (const PupilRecord& p : plan.newPupils) ++members[p.groupNumber];
  std::set<std::int16_t> grown;
  for (const PupilRecord& p : plan.newPupils)
    if (grown.insert(p.groupNumber).second && members[p.groupNumber] > kLargestGroup)
      plan.large.push_back({groupNames[p.groupNumber], members[p.groupNumber]});
  return plan;
}

void writeImportReport(const ImportPlan& plan, bool applied, std::ostream& out) {
  for (const GroupRecord& g : plan.newGroups) out << "new group: " << utf8(g.groupName) << "\n";
  for (const auto& a : plan.added)
    out << "line " << a.line << ": add " << utf8(a.name) << " to " << utf8(a.group) << "\n";
  for (const auto& p : plan.alreadyThere)
    out << "line " << p.line << ": already there: " << utf8(p.name) << " (" << utf8(p.group) << ")\n";
  for (const auto& c : plan.cut)
    out << "line " << c.line << ": cut to the field widths: " << utf8(c.full) << " is stored as " << utf8(c.stored)
        << "\n";
  for (const auto& r : plan.refused) out << "line " << r.line << ": refused: " << r.reason << "\n";
  for (const auto& l : plan.large)
    out << "note: " << utf8(l.group) << " will hold " << l.pupils << " pupils, more than the " << kLargestGroup
        << " its member lists show\n";
  out << plural(plan.newPupils.size(), "pupil", "pupils") << " and " << plural(plan.newGroups.size(), "group", "groups")
      << (applied ? " added" : " to add") << ", " << plan.alreadyThere.size() << " already there, "
      << plan.refused.size() << " refused";
  if (!plan.refused.empty())
    out << "; nothing imported: mend the refused lines and try again\n";
  else if (applied)
    out << "\n";
  else
    out << "; a dry run, nothing changed (--apply imports)\n";
}

DataStatus applyImport(const DataDirectory& where, DataCounters& counters, const ImportPlan& plan) {
  // With nothing new the files are not even opened. The plan must have no error and no refused
  // rows, which importPupils checks before the call.
  if (plan.newGroups.empty() && plan.newPupils.empty()) return {};
  RecordFile<GroupRecord> groupFile;
  RecordFile<PupilRecord> pupilFile;
  if (auto s = groupFile.open(where); !s.ok()) return s;
  if (auto s = pupilFile.open(where); !s.ok()) return s;
  CombinedChange change(where);
  // Groups first: new groups without their pupils yet are a state the program accepts, pupils
  // in groups that are not there yet are not.
  std::vector<std::uint8_t> bytes;
  if (!plan.newGroups.empty()) {
    if (auto s = grownContent(groupFile, plan.newGroups, bytes); !s.ok()) return s;
    if (auto s = change.add(groupFile.raw(), bytes); !s.ok()) return s;
  }
  if (!plan.newPupils.empty()) {
    if (auto s = grownContent(pupilFile, plan.newPupils, bytes); !s.ok()) return s;
    if (auto s = change.add(pupilFile.raw(), bytes); !s.ok()) return s;
  }
  // Closed before the commit, so that this function does not hold the files open while the change
  // is carried out.
  groupFile.close();
  pupilFile.close();
  if (auto s = change.commit(); !s.ok()) return s;
  // Raised only after a successful commit, so a failed one leaves the counters as they were. max
  // keeps a counter that is already higher from going back.
  for (const GroupRecord& g : plan.newGroups)
    counters.highestGroupNumber = std::max<std::int32_t>(counters.highestGroupNumber, g.groupNumber);
  for (const PupilRecord& p : plan.newPupils)
    counters.highestPupilNumber = std::max<std::int32_t>(counters.highestPupilNumber, p.pupilNumber);
  return {};
}

// Returns 0 when the list is fit or imported, 1 for trouble with the data directory, its lock or
// the record numbers, 2 when the list itself cannot be read or used, and 3 when rows were refused.
// The report goes to out, the reason for stopping early to messages.
int importPupils(const std::filesystem::path& dataDir, const std::string& file, bool apply, std::ostream& out,
                 std::ostream& messages) {
  std::string bytes, error;
  if (!device::readTextFile(file, kLongestClassList, device::FileKinds::regularOrPipe, bytes, error)) {
    messages << "tovertal: cannot read " << file << ": " << error << "\n";
    return 2;
  }
  // The list is judged before the data directory is looked at, so a wrong file is turned away
  // before a lock is taken.
  const ClassList list = parseClassList(bytes);
  if (!list.error.empty()) {
    messages << "tovertal: " << file << ": " << list.error << "\n";
    return 2;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(dataDir, ec)) {
    messages << "tovertal: no data directory " << dataDir.string() << "\n";
    return 1;
  }
  auto unusable = [&](const DataStatus& s) {
    messages << "tovertal: " << utf8(s.notice()) << (s.detail.empty() ? "" : " (" + s.detail + ")") << "\n";
    return 1;
  };

  // A dry run only reads: no file is made or repaired, no lock taken.
  DataLock lock;
  const DataDirectory where{dataDir, {}};
  DataCounters counters;
  if (apply) {
    if (auto s = testDataDirectory(dataDir); !s.ok()) return unusable(s);
    // The import is over long before the lock record's heartbeat would be due.
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Taken before the records are read and kept in scope until the function returns, so that
    // planning and writing rest on the same records.
    lock = DataLock::acquire(where, now);
    if (!lock.held()) {
      messages << "tovertal: " << utf8(lock.notice())
               << (lock.status().detail.empty() ? "" : " (" + lock.status().detail + ")") << "\n";
      return 1;
    }
    if (const DataSurvey survey = prepareDataFiles(where, counters); !survey.status.ok()) return unusable(survey.status);
  }
  // Read only now, so that an import plans from the files as prepareDataFiles left them.
  const RecordList<GroupRecord> groups = readExistingRecords<GroupRecord>(dataDir);
  const RecordList<PupilRecord> pupils = readExistingRecords<PupilRecord>(dataDir);
  for (const DataStatus* s : {&groups.status, &pupils.status})
    if (!s->ok()) return unusable(*s);

  const ImportPlan plan = planImport(list, groups.records, pupils.records);
  if (!plan.error.empty()) {
    messages << "tovertal: " << plan.error << "; nothing imported\n";
    return 1;
  }
  // One refused row stops the write for the whole list, so the mended file can be run again
  // without half of it being there already.
  const bool applying = apply && plan.refused.empty();
  if (applying) {
    if (auto s = applyImport(where, counters, plan); !s.ok()) {
      writeImportReport(plan, false, out);
      return unusable(s);
    }
  }
  writeImportReport(plan, applying, out);
  // A dry run gives 3 as well, so a script can test a list before it is imported.
  return plan.refused.empty() ? 0 : 3;
}

std::string classListCsv(const std::vector<GroupRecord>& groups, const std::vector<PupilRecord>& pupils) {
  auto field = [](const std::string& cp437) {
    std::string t = cp437;
    trimTrailingBlanks(t);
    return csvField(utf8(t), true, ';');
  };
  // The mark shows a spreadsheet that the text is UTF-8, and parseClassList takes it off again.
  // The semicolons in the header make separatorOf choose the same separator on the way back.
  std::string out(kByteOrderMark);
  out += "groep;voornaam;tussenvoegsel;achternaam\r\n";
  std::vector<bool> written(groups.size(), false);
  for (std::size_t gi = 0; gi < groups.size(); ++gi) {
    const GroupRecord& g = groups[gi];
    // A number's first group holds its pupils, as every search from record 1 finds it.
    const bool first = std::find_if(groups.begin(), groups.begin() + static_cast<std::ptrdiff_t>(gi), [&](const GroupRecord& o) {
                         return o.groupNumber == g.groupNumber;
                       }) == groups.begin() + static_cast<std::ptrdiff_t>(gi);
    const std::string group = field(g.groupName);
    bool any = false;
    // A later group with a number already seen gets a line of its own but no pupils, so that none
    // is written twice.
    if (first)
      for (const PupilRecord& p : pupils) {
        if (p.groupNumber != g.groupNumber) continue;
        out += group + ";" + field(p.firstName) + ";" + field(p.surnamePrefix) + ";" + field(p.surname) + "\r\n";
        any = true;
      }
    // Keeps a group without pupils in the list; the import reads this line as a row that names a
    // group only.
    if (!any) out += group + ";;;\r\n";
  }
  return out;
}

int exportPupils(const std::filesystem::path& dataDir, const std::string& file, std::ostream& messages) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dataDir, ec)) {
    messages << "tovertal: no data directory " << dataDir.string() << "\n";
    return 1;
  }
  const RecordList<GroupRecord> groups = readExistingRecords<GroupRecord>(dataDir);
  const RecordList<PupilRecord> pupils = readExistingRecords<PupilRecord>(dataDir);
  for (const DataStatus* s : {&groups.status, &pupils.status})
    if (!s->ok()) {
      messages << "tovertal: cannot read " << s->fileName << " " << s->detail << "\n";
      return 1;
    }
  // Built only after both files were read, so a read failure leaves an existing output file as it
  // was.
  const std::string csv = classListCsv(groups.records, pupils.records);
  if (file == "-") {
    // Flushed before the state is tested, so that a write that fails only when the buffer empties
    // still gives 2.
    std::cout << csv << std::flush;
    return std::cout ? 0 : 2;
  }
  std::string error;
  if (!device::writePrivateFile(file, csv, error)) {
    messages << "tovertal: cannot write " << error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace tov
