#include "app/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <ostream>
#include <sstream>

#include "device/text_file.h"
#include "text/text.h"

namespace tov {

namespace {

constexpr std::size_t kLongestSettingsFile = 64 * 1024;

// Writable by group or others, or owned by someone else than this user or the administrator.
bool othersMayWrite(const struct stat& st) {
  return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 || (st.st_uid != ::geteuid() && st.st_uid != 0);
}

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::optional<int> parseNotesPerSheet(std::string_view text) {
  const std::string value = trimmed(text);
  if (value == "auto") return 0;
  int n = 0;
  const auto r = std::from_chars(value.data(), value.data() + value.size(), n);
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
  if (::stat(conf.c_str(), &st) == 0) {
    std::string error;
    if (!device::readTextFile(conf, kLongestSettingsFile, device::FileKinds::regularOnly, content, error))
      warnings << "tovertal: the settings are not read: " << error << "\n";
    else if (othersMayWrite(st))
      warnings << "tovertal: " << conf.string()
               << " can be changed by other users, and it holds the teacher password (chmod 600)\n";
  }
  std::istringstream lines(content);
  std::string line;
  auto value = [&](std::string_view name) -> std::optional<std::string> {
    if (line.rfind(name, 0) != 0) return std::nullopt;
    return line.substr(name.size());
  };
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("password=", 0) == 0 && line.size() > 9) s.defaultTeacherPassword = line.substr(9);
    if (auto v = value("printer=")) s.printer = trimmed(*v);
    if (auto v = value("notes-per-sheet=")) {
      if (auto n = parseNotesPerSheet(*v))
        s.notesPerSheet = *n;
      else
        warnings << "tovertal: tovertal.conf: notes-per-sheet=" << trimmed(*v)
                 << " is not auto or a number from 1 to 99; the notes share the sheets\n";
    }
    if (auto v = value("school=")) {
      // The file is UTF-8 text; reports print code page 437.
      s.schoolName = text::utf8ToCp437(trimmed(*v)).substr(0, kSchoolNameLength);
    }
  }
  if (environmentPassword && *environmentPassword) s.defaultTeacherPassword = environmentPassword;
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
    messages << "tovertal: --printer: " << error << "\n";
  } else if (!settings.printer.empty()) {
    if (auto chosen = device::parsePrintDestination(settings.printer, error)) {
      if (!(headless && chosen->kind == Kind::Cups))
        return device::makePrintDestination(*chosen, dataDir, dataDir);
    } else {
      messages << "tovertal: tovertal.conf: " << error << "; printing goes to the PDF folder\n";
    }
  }
  return device::makePrintDestination({}, dataDir, dataDir);
}

}  // namespace tov
