#include "app/settings.h"

#include <fstream>
#include <ostream>

#include "text/text.h"

namespace tov {

namespace {

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

Settings loadSettings(const std::filesystem::path& dataDir, const char* environmentPassword) {
  Settings s;
  std::ifstream conf(dataDir / "tovertal.conf");
  std::string line;
  auto value = [&](std::string_view name) -> std::optional<std::string> {
    if (line.rfind(name, 0) != 0) return std::nullopt;
    return line.substr(name.size());
  };
  while (conf && std::getline(conf, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("password=", 0) == 0 && line.size() > 9) s.defaultTeacherPassword = line.substr(9);
    if (auto v = value("printer=")) s.printer = trimmed(*v);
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
