// Class lists as a school's administration exports them: a CSV with a header row naming the
// group and the names of each pupil, read into the group and pupil files, and written back in
// the same form.
//
// The reader takes "," or ";" between the fields, UTF-8 with or without byte order mark or
// Windows-1252 (what spreadsheet programs save), CR LF or LF line ends, and fields in double
// quotes. The names are made the way the teacher's part makes a typed name, and a pupil whose
// stored name is in the pupil file already is left out, as the teacher's part would ask.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_files.h"

namespace tov {

struct ClassListRow {
  int line = 0;  // where the row starts; the header is line 1
  // Code page 437, blanks around each field taken off.
  std::string group, first, prefix, surname;
  std::string refusal;  // why the row cannot be taken; empty when it can
};

struct ClassList {
  std::string error;  // the file is no class list; empty when it is
  std::vector<ClassListRow> rows;
};

ClassList parseClassList(std::string_view bytes);

struct ImportPlan {
  struct Added {
    int line;
    std::string group;  // stored names, code page 437
    std::string name;
  };
  struct Present {
    int line;
    std::string name, group;
  };
  struct Cut {
    int line;
    std::string full, stored;
  };
  struct Refused {
    int line;
    std::string reason;
  };
  // Numbered as they will be stored, in the order they are added.
  std::vector<GroupRecord> newGroups;
  std::vector<PupilRecord> newPupils;
  std::vector<Added> added;
  std::vector<Present> alreadyThere;
  std::vector<Cut> cut;  // pupils' and groups' names longer than their fields
  std::vector<Refused> refused;
  struct Large {
    std::string group;
    int pupils;
  };
  // Groups that get more pupils than the member lists take (45), with their number afterwards.
  std::vector<Large> large;
  std::string error;  // the import cannot be made at all (numbers used up)
};

// What importing the list into the files that hold groups and pupils would do.
ImportPlan planImport(const ClassList& list, const std::vector<GroupRecord>& groups,
                      const std::vector<PupilRecord>& pupils);

// The report in UTF-8, one line an item, the totals last.
void writeImportReport(const ImportPlan& plan, bool applied, std::ostream& out);

// Adds the plan's groups and pupils to the files in one combined change: after a failure, also
// a power cut, the files hold all of them or none (see combined_change.h). The files must have
// been prepared, the lock held, and the plan made from what they hold now.
DataStatus applyImport(const DataDirectory& where, DataCounters& counters, const ImportPlan& plan);

// --import-pupils FILE [--apply]. Exit status: 0 imported (or, without apply, nothing stands in
// the way), 1 the data files cannot be used (unreadable, in use, not written), 2 FILE is
// unreadable or no class list, 3 rows are refused and nothing was imported.
int importPupils(const std::filesystem::path& dataDir, const std::string& file, bool apply, std::ostream& out,
                 std::ostream& messages);

// The groups in file order, each with its pupils in file order; a group without pupils as a row
// of its own without names. UTF-8 with byte order mark, ";" between the fields.
std::string classListCsv(const std::vector<GroupRecord>& groups, const std::vector<PupilRecord>& pupils);

// --export-pupils FILE: 0 written, 1 the data files cannot be read, 2 FILE not written.
int exportPupils(const std::filesystem::path& dataDir, const std::string& file, std::ostream& messages);

}  // namespace tov
