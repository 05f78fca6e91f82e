/*
 * Turns the settings file and an environment value into Settings, and picks the print destination
 * from an option or from those settings. Problems cost a warning, not the start: the field
 * concerned keeps what it had. The file is scanned inside one buffer, which is wiped before the
 * result is returned because it may hold the password. Later lines replace earlier ones, and the
 * environment password is applied last, so it wins.
 */
#include "app/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <ostream>
#include <set>

#include "device/text_file.h"
#include "text/text.h"

namespace tov {

namespace {

constexpr std::size_t kLongestSettingsFile = 64 * 1024;

// Writable by group or others, or owned by someone else than this user or the administrator.
bool othersMayWrite(const struct stat& st) {
  // Ownership counts besides the mode bits, since an owner can give himself write permission at
  // any time.
  return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 || (st.st_uid != ::geteuid() && st.st_uid != 0);
}

// The result points into text, so it must not outlive it; text of blanks and tabs alone gives an
// empty view.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<int> parseNotesPerSheet(std::string_view text) {
  const std::string_view value = trimmed(text);
  if (value == "auto") return 0;
  int n = 0;
  const auto r = std::from_chars(value.data(), value.data() + value.size(), n);
  // from_chars stops at the first character that is no digit, so the end is compared too: "12"
  // passes, "12x" does not. Refusing "0" leaves "auto" as the one way to get 0.
  if (r.ec != std::errc() || r.ptr != value.data() + value.size() || n < 1 || n > 99)
    return std::nullopt;
  return n;
}

Settings loadSettings(const std::filesystem::path& dataDir, const char* environmentPassword,
                      std::ostream& warnings) {
  Settings s;
  const auto conf = dataDir / "tovertal.conf";
  struct stat st {};
  std::string content;
  bool read = false;
  // When stat fails, as for a missing file, there is no warning: content stays empty and the
  // defaults stand.
  if (::stat(conf.c_str(), &st) == 0) {
    std::string error;
    read = device::readTextFile(conf, kLongestSettingsFile, device::FileKinds::regularOnly, content, error);
    if (!read) warnings << "tovertal: cannot read the settings " << conf.string() << ": " << error << "\n";
  }
  // One "name=value" a line, blanks around the "=" allowed; "#" begins a comment line. The
  // lines are looked at where they stand, so that the password is copied once, into its Secret.
  bool holdsPassword = false;
  std::set<std::string, std::less<>> unknown;
  auto warn = [&](std::size_t line, const std::string& what) {
    warnings << "tovertal: " << conf.string() << " line " << line << ": " << what << "\n";
  };
  std::size_t number = 0;
  // With "a=1\nb=2\n" from goes 0, 4, 8 and the loop ends, so a final newline adds no empty line.
  for (std::size_t from = 0; from < content.size();) {
    std::size_t end = content.find('\n', from);
    if (end == std::string::npos) end = content.size();
    std::string_view line(content.data() + from, end - from);
    from = end + 1;
    ++number;
    // Lines that end in CR LF leave the CR behind after the split at the newline.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (trimmed(line).empty() || trimmed(line).front() == '#') continue;
    // Only the first "=" splits, so a value may hold more of them: "password = a=b" gives "a=b".
    // Without one, name is the whole line and the test below rejects it.
    const std::size_t equals = line.find('=');
    const std::string_view name = trimmed(line.substr(0, equals));
    if (equals == std::string_view::npos || name.empty()) {
      warn(number, "not a setting (name=value)");
      continue;
    }
    const std::string_view value = trimmed(line.substr(equals + 1));
    if (name == "password") {
      // An empty value does not clear a password set by an earlier line.
      if (value.empty()) continue;  // none: the factory setting
      s.password = Secret(value);
      s.passwordSource = "in " + conf.string() + " (line " + std::to_string(number) + ")";
      holdsPassword = true;
    } else if (name == "printer") {
      s.printer = std::string(value);
      s.printerSource = conf.string() + " line " + std::to_string(number);
    } else if (name == "notes-per-sheet") {
      if (const auto n = parseNotesPerSheet(value))
        s.notesPerSheet = *n;
      else
        warn(number, "notes-per-sheet=" + std::string(value) +
                         " is not auto or a number from 1 to 99; the notes share the sheets");
    } else if (name == "school") {
      // The file is UTF-8 text; reports print code page 437.
      const std::string school = text::utf8ToCp437(value);
      // Cut after the conversion, when each character is one byte; cutting the UTF-8 text could
      // split a character.
      s.schoolName = school.substr(0, kSchoolNameLength);
      if (school.size() > kSchoolNameLength)
        warn(number, "school=: longer than " + std::to_string(kSchoolNameLength) + " characters; the reports show '" +
                         text::cp437ToUtf8(s.schoolName) + "'");
    } else if (unknown.insert(std::string(name)).second) {
      warn(number, "unknown setting '" + std::string(name) + "' (the settings are password, printer, school and notes-per-sheet)");
    }
  }
  // Not earlier, as line, name and value are views into this buffer.
  wipeText(content);
  if (read) {
    const bool changed = othersMayWrite(st);
    // Being readable matters only with a password inside: mode 0644 then gives "read", and no
    // warning without one. Mode 0666 with a password gives "read and changed". This judges the
    // file itself, even when the environment password replaces its own.
    const bool seen = holdsPassword && (st.st_mode & (S_IRGRP | S_IROTH)) != 0;
    if (changed || seen)
      warnings << "tovertal: " << conf.string() << " can be "
               << (changed && seen ? "read and changed" : changed ? "changed" : "read") << " by other users"
               << (holdsPassword ? ", and it holds the teacher password" : "") << " (chmod 600)\n";
  }
  // A variable that is set but empty counts as unset.
  if (environmentPassword && *environmentPassword) {
    s.password = Secret(environmentPassword);
    s.passwordSource = "in TOVERTAL_PASSWORD";
  }
  return s;
}

std::unique_ptr<device::PrintDestination> choosePrintDestination(
    const std::string& option, const Settings& settings, const std::filesystem::path& dataDir,
    bool headless, std::ostream& messages) {
  using Kind = device::PrintDestinationSpec::Kind;
  std::string error;
  if (!option.empty()) {
    if (auto chosen = device::parsePrintDestination(option, error)) {
      std::error_code ec;
      const auto here = std::filesystem::current_path(ec);
      return device::makePrintDestination(*chosen, ec ? std::filesystem::path(".") : here, dataDir);
    }
    // A bad option goes on to the default at the end; the printer of the settings is not tried.
    messages << "tovertal: --printer: " << error << "\n";
  } else if (!settings.printer.empty()) {
    if (auto chosen = device::parsePrintDestination(settings.printer, error)) {
      // A headless run with a CUPS printer in its settings falls through to the default without a
      // message.
      if (!(headless && chosen->kind == Kind::Cups))
        return device::makePrintDestination(*chosen, dataDir, dataDir);
    } else {
      messages << "tovertal: " << (settings.printerSource.empty() ? "tovertal.conf" : settings.printerSource) << ": "
               << error << "; printing goes to the PDF folder\n";
    }
  }
  return device::makePrintDestination({}, dataDir, dataDir);
}

}  // namespace tov
