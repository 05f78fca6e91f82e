/*
 * Reads the command line in one pass from left to right and holds the help text that describes it.
 * A word is either an option, which may take the words after it as values, or the start of the
 * password, which then runs to the end of the line. Values are checked as they are read, and rules
 * between options only after the loop, so options may come in whatever order. The first error ends
 * the reading with one message.
 */
#include "app/options.h"

#include <charconv>
#include <cstdio>

#include "app/settings.h"
#include "data/date_code.h"
#include "device/device.h"
#include "device/printer.h"

namespace tov {

// On failure the options hold what was read up to then; main uses passwordArgs before it looks at
// the result. A value option given twice keeps its last value. --help does not stop the reading,
// so a bad option after it is still an error.
bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  bool optionsDone = false;
  // The default "." cannot tell whether --data was given, since "--data ." is the same text; the
  // check against --user-data needs to know.
  bool dataGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A word without a leading dash, an empty word or a lone "-" starts the password. From there
    // on dashes mean nothing: in "--seed 5 open sesame --help" the password is "open sesame
    // --help" and no help is shown.
    if (optionsDone || a.empty() || a[0] != '-' || a == "-") {
      // The words joined by one blank, straight into the password's own buffer.
      if (!o.passwordArgs.empty()) o.password.push(' ');
      o.password.append(a);
      // An index into args, which begins at argv[1]; wipePassword therefore blanks argv[i + 1].
      o.passwordArgs.push_back(i);
      optionsDone = true;  // the password is the rest of the line
      continue;
    }
    if (a == "--") {
      optionsDone = true;
      continue;
    }
    // Takes the next word whatever it looks like: "--trace --headless" names a trace file
    // "--headless". It moves the loop's i, so the value is not read again as an option, while a
    // still refers to the option's own word for the error messages.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    if (a == "--data") {
      if (!value(o.dataDir)) return false;
      dataGiven = true;
    } else if (a == "--user-data") {
      o.userData = true;
    } else if (a == "--gallery") {
      if (!value(o.galleryDir)) return false;
    } else if (a == "--playfields") {
      if (!value(o.playfieldsDir)) return false;
    } else if (a == "--scenes") {
      if (!value(o.scenesDir)) return false;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--script") {
      if (!value(o.scriptFile)) return false;
    } else if (a == "--snapshots") {
      if (!value(o.snapshotDir)) return false;
    } else if (a == "--trace") {
      if (!value(o.traceFile)) return false;
    } else if (a == "--printer") {
      if (!value(o.printer)) return false;
      std::string why;
      // Parsed here only to refuse a bad destination at once; what is kept is the text.
      if (!device::parsePrintDestination(o.printer, why)) {
        error = "--printer: " + why;
        return false;
      }
    } else if (a == "--notes-per-sheet") {
      std::string text;
      if (!value(text)) return false;
      o.notesPerSheet = parseNotesPerSheet(text);
      // An empty result means text that cannot be used. It must not pass, because an empty field
      // stands for an option that was not given.
      if (!o.notesPerSheet) {
        error = "--notes-per-sheet needs auto or a number from 1 to 99, not '" + text + "'";
        return false;
      }
    } else if (a == "--start") {
      if (!value(o.start)) return false;
    } else if (a == "--seed") {
      std::string text;
      if (!value(text)) return false;
      std::uint64_t n = 0;
      const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
      // The number must fill the whole word: "12x" stops at the x and is refused, as are an empty
      // word, a minus sign and a number too large for 64 bits.
      if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
        error = "--seed needs a whole number, not '" + text + "'";
        return false;
      }
      o.seed = n;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--check") {
      o.check = true;
    } else if (a == "--export-csv") {
      if (!value(o.exportCsv)) return false;
      // main takes an empty name to mean that the option was not given, so an empty value let
      // through would start the program instead of the export.
      if (o.exportCsv.empty()) {
        error = "--export-csv needs a file name (- for the standard output)";
        return false;
      }
    } else if (a == "--import-pupils" || a == "--export-pupils" || a == "--export-xlsx") {
      // The three options differ only in the field they fill, so one reference to that field
      // serves the reading and the check.
      std::string& file = a == "--import-pupils" ? o.importPupils : a == "--export-pupils" ? o.exportPupils : o.exportXlsx;
      if (!value(file)) return false;
      if (file.empty()) {
        error = a + " needs a file name";
        return false;
      }
#ifndef TOVERTAL_XLSX
      // A build without the workbook writer still knows the option, so the user reads why it fails
      // rather than "unknown option".
      if (a == "--export-xlsx") {
        error = "--export-xlsx: this build of tovertal has no workbook writer";
        return false;
      }
#endif
    } else if (a == "--apply") {
      o.apply = true;
    } else if (a == "--progress-pdf") {
      if (!value(o.progressPdf)) return false;
      if (o.progressPdf.empty()) {
        error = "--progress-pdf needs a file name";
        return false;
      }
    } else if (a == "--group") {
      if (!value(o.progressGroup)) return false;
    } else if (a == "--from") {
      std::string text;
      if (!value(text)) return false;
      int y = 0, m = 0, d = 0;
      char rest = 0;
      // Ten characters and exactly three conversions: "2025-9-1" is too short, and "2025-09-1x"
      // also fills the %c, which makes four. The month is checked before daysInMonth is asked, and
      // 2025-02-30 falls on the last test.
      if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &rest) != 3 ||
          y < 1990 || y > 2050 || m < 1 || m > 12 || d < 1 || d > device::daysInMonth(y, m)) {
        error = "--from needs a date YYYY-MM-DD from 1990 to 2050, not '" + text + "'";
        return false;
      }
      o.progressFrom = dateCode(y, m, d);
      // The same date as day, month and two-digit year: "2025-09-01" becomes "01-09-25". Between
      // 1990 and 2050 two digits still name one year.
      o.progressFromText = text.substr(8, 2) + "-" + text.substr(5, 2) + "-" + text.substr(2, 2);
    } else if (a == "--problems") {
      // i + 3 is the index of COUNT and must lie within args.
      if (i + 3 >= args.size()) {
        error = "--problems needs GAME LEVEL COUNT";
        return false;
      }
      // Copies the words i + 1 to i + 3 unchecked, the end of the range being exclusive. Adding 3
      // to i leaves it on COUNT, and the loop's own step goes on to the next word.
      o.problems.assign(args.begin() + static_cast<long>(i) + 1, args.begin() + static_cast<long>(i) + 4);
      i += 3;
    } else {
      error = "unknown option " + a + " (see --help)";
      return false;
    }
  }
  if ((!o.progressGroup.empty() || o.progressFrom != 0) && o.progressPdf.empty()) {
    error = "--group and --from go with --progress-pdf";
    return false;
  }
  // main replaces dataDir by the user's directory, so the one given with --data would be dropped
  // without a word.
  if (dataGiven && o.userData) {
    error = "--data and --user-data name two different data directories";
    return false;
  }
  // Only the import reads this flag; alone it would do nothing and the program would simply start.
  if (o.apply && o.importPupils.empty()) {
    error = "--apply goes with --import-pupils FILE";
    return false;
  }
  // main hands the script to the headless backend only; with a window its keys would go unused.
  if (!o.scriptFile.empty()) o.headless = true;
  return true;
}

// Written by hand, apart from parseOptions: a new option, default or limit has to be entered in
// both places.
std::string usageText() {
  return "usage: tovertal [options] [--] [password]\n"
         "  --data DIR        directory of the data files (default: the current directory)\n"
         "  --user-data       keep the data files in $XDG_DATA_HOME/tovertal\n"
         "                    (normally ~/.local/share/tovertal); the desktop menu uses it\n"
         "  --headless        no window and no sound; a virtual clock\n"
         "  --script FILE     type the keys of FILE (implies --headless): a regular file,\n"
         "                    or a pipe that a program writes to\n"
         "  --snapshots DIR   where 'snap' writes NAME.png and NAME.txt (default: .)\n"
         "  --trace FILE      write the events of the run, one JSON object a line\n"
         "  --start \"YYYY-MM-DD HH:MM:SS\"  start of the virtual clock\n"
         "  --seed N          seed of the random numbers\n"
         "  --printer DEST    where print jobs go: pdf:FOLDER (default: afdrukken in the data\n"
         "                    directory), cups, cups:QUEUE, file:PATH (the character stream)\n"
         "                    or none\n"
         "  --notes-per-sheet N|auto  turn notes on one A4 sheet (PDF and CUPS; default auto:\n"
         "                    as many as fit; 1: a sheet each)\n"
         "  --check           prepare the data files, report on them in one JSON line and stop\n"
         "  --export-csv FILE write every result as a row of a spreadsheet (UTF-8 CSV; - for\n"
         "                    the standard output) and stop; the data files are only read\n"
         "  --export-xlsx FILE  write the results as a workbook (.xlsx): a sheet of all results\n"
         "                    and one a group; the data files are only read\n"
         "  --import-pupils FILE  show what reading the class list FILE (CSV with a header row:\n"
         "                    groep, voornaam, tussenvoegsel, achternaam) would add; with\n"
         "                    --apply add it, all or nothing\n"
         "  --export-pupils FILE  write the groups and pupils as such a class list (- for the\n"
         "                    standard output)\n"
         "  --progress-pdf FILE [--group NAME] [--from YYYY-MM-DD]\n"
         "                    write the progress in pictures as a PDF and stop: per group a\n"
         "                    grid of the highest levels, per pupil a chart per game; every\n"
         "                    group, or the group NAME; all results, or from that date on\n"
         "  --gallery DIR     write review sheets of every figure and the large digits\n"
         "  --playfields DIR  write the playfield of every game as a PNG\n"
         "  --scenes DIR      play every reward scene and write its review sheet and frame texts\n"
         "  --problems GAME LEVEL COUNT  list COUNT problems of one series and stop\n"
         "  --help, --version\n"
         "The teacher password is the text after the options; without it the installed\n"
         "password applies (TOVERTAL_PASSWORD, or 'password=' in DIR/tovertal.conf), which\n"
         "is the better place: a command line can be read by every user of the computer.\n";
}

}  // namespace tov
