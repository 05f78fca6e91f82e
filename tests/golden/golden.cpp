// The golden replays: scripted runs of the program and its review sheets, whose text dumps,
// traces, page hashes, output and exit status are kept under tests/golden and compared byte for
// byte, so that a change of the code that should change nothing shows whatever it does change.
//
//   tovertal_golden --program BIN --golden DIR [--refresh] [NAME...]
//
// Each folder DIR/NAME is one replay: "args" holds the program's arguments, one a line, where
// {data}, {snaps}, {trace}, {script} and {printed} stand for a fresh data directory, the
// snapshot directory, the trace file, the replay's "script" and the file a "file:" printer
// writes (as "file:{printed}"). What the run gives, the printed stream included, is compared
// with DIR/NAME/expected, or written there with --refresh; the run's own folder reads as
// "{work}" in it, so that the place of a run does not matter.
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;  // name in expected/ -> content

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool writeFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// FNV-1a over the page's attribute bytes, row by row, then its 16 palette colours: what the
// page shows, whatever bytes the PNG library chose to write.
std::string pageHash(const fs::path& file, std::string& error) {
  FILE* fp = std::fopen(file.c_str(), "rb");
  if (!fp) return error = "cannot read " + file.string(), "";
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](std::uint8_t b) {
    h ^= b;
    h *= 1099511628211ull;
  };
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(fp);
    return error = "cannot decode " + file.string(), "";
  }
  png_init_io(png, fp);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, type = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &type, nullptr, nullptr, nullptr);
  png_colorp colours = nullptr;
  int count = 0;
  if (type != PNG_COLOR_TYPE_PALETTE || !png_get_PLTE(png, info, &colours, &count)) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(fp);
    return error = file.string() + " is no page of 16 attributes", "";
  }
  if (depth < 8) png_set_packing(png);
  png_read_update_info(png, info);
  std::vector<std::uint8_t> row(png_get_rowbytes(png, info));
  for (int b : {width >> 8, width & 255u, height >> 8, height & 255u}) mix(static_cast<std::uint8_t>(b));
  for (png_uint_32 y = 0; y < height; ++y) {
    png_read_row(png, row.data(), nullptr);
    for (std::uint8_t b : row) mix(b);
  }
  for (int i = 0; i < count; ++i) {
    mix(colours[i].red);
    mix(colours[i].green);
    mix(colours[i].blue);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(fp);
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

std::string shellWord(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct Run {
  int status = 0;
  std::string out, err;
};

Run program(const std::string& bin, const fs::path& replay, const fs::path& work) {
  fs::create_directories(work / "data");
  std::string command = "cd " + shellWord(work.string()) + " && " + shellWord(bin);
  std::istringstream args(readFile(replay / "args"));
  for (std::string arg; std::getline(args, arg);) {
    const std::pair<const char*, fs::path> places[] = {{"{data}", work / "data"},
                                                       {"{snaps}", work / "snaps"},
                                                       {"{trace}", work / "trace.jsonl"},
                                                       {"{script}", replay / "script"},
                                                       {"{printed}", work / "printed.txt"}};
    for (const auto& [name, path] : places)
      for (auto at = arg.find(name); at != std::string::npos; at = arg.find(name, at + path.string().size()))
        arg.replace(at, std::string_view(name).size(), path.string());
    command += " " + shellWord(arg);
  }
  command += " >stdout 2>stderr </dev/null";
  const int raw = std::system(command.c_str());
  Run run;
  run.status = raw == -1 ? -1 : WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  run.out = readFile(work / "stdout");
  run.err = readFile(work / "stderr");
  return run;
}

// The text with every mention of the run's folder written as "{work}".
std::string placeless(std::string text, const fs::path& work) {
  const std::string where = work.string();
  for (auto at = text.find(where); at != std::string::npos; at = text.find(where, at + 6))
    text.replace(at, where.size(), "{work}");
  return text;
}

// Everything a replay leaves that can be compared.
Files collect(const Run& run, const fs::path& work, std::string& error) {
  Files files;
  files["status.txt"] = placeless("exit " + std::to_string(run.status) + "\n" + run.err, work);
  if (!run.out.empty()) files["stdout.txt"] = placeless(run.out, work);
  if (fs::exists(work / "trace.jsonl")) files["trace.jsonl"] = placeless(readFile(work / "trace.jsonl"), work);
  if (fs::exists(work / "printed.txt")) files["printed.txt"] = readFile(work / "printed.txt");
  std::vector<fs::path> pictures;
  if (fs::is_directory(work / "snaps"))
    for (const auto& entry : fs::directory_iterator(work / "snaps")) {
      const fs::path& p = entry.path();
      if (p.extension() == ".txt") files["snap-" + p.filename().string()] = readFile(p);
      if (p.extension() == ".png") pictures.push_back(p);
    }
  std::sort(pictures.begin(), pictures.end());
  std::string pages;
  for (const fs::path& p : pictures) pages += p.filename().string() + " " + pageHash(p, error) + "\n";
  if (!pictures.empty()) files["pages.txt"] = pages;
  return files;
}

// The first line where two texts part, for the report.
std::string firstDifference(const std::string& want, const std::string& got) {
  std::istringstream a(want), b(got);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool ma = static_cast<bool>(std::getline(a, la)), mb = static_cast<bool>(std::getline(b, lb));
    if (!ma && !mb) return "they differ in their last line ending";
    if (la != lb || ma != mb)
      return "line " + std::to_string(line) + ":\n      kept: " + (ma ? la : "(no line)") +
             "\n      now:  " + (mb ? lb : "(no line)");
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string bin;
  fs::path golden;
  bool refresh = false;
  std::vector<std::string> only;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--program" && i + 1 < argc) bin = argv[++i];
    else if (a == "--golden" && i + 1 < argc) golden = argv[++i];
    else if (a == "--refresh") refresh = true;
    else only.push_back(a);
  }
  if (bin.empty() || golden.empty()) {
    std::cerr << "usage: tovertal_golden --program BIN --golden DIR [--refresh] [NAME...]\n";
    return 2;
  }
  bin = fs::absolute(bin).string();
  golden = fs::absolute(golden);
  // The installed password must not reach the replays.
  ::unsetenv("TOVERTAL_PASSWORD");
  const fs::path scratch = fs::temp_directory_path() / ("tovertal-golden-" + std::to_string(::getpid()));
  std::vector<fs::path> replays;
  for (const auto& entry : fs::directory_iterator(golden))
    if (entry.is_directory() && fs::exists(entry.path() / "args") &&
        (only.empty() || std::find(only.begin(), only.end(), entry.path().filename()) != only.end()))
      replays.push_back(entry.path());
  std::sort(replays.begin(), replays.end());
  int differing = 0;
  for (const fs::path& replay : replays) {
    const std::string name = replay.filename().string();
    const fs::path work = scratch / name;
    fs::remove_all(work);
    fs::create_directories(work);
    const Run run = program(bin, replay, work);
    std::string error;
    const Files now = collect(run, work, error);
    if (!error.empty()) {
      std::cout << "golden " << name << ": " << error << "\n";
      ++differing;
      continue;
    }
    const fs::path expected = replay / "expected";
    if (refresh && run.status == 3) {
      // The script's own checks fail: the script needs mending, not the expected files.
      std::cout << "golden " << name << ": not refreshed, an expect of its script fails:\n"
                << run.err;
      ++differing;
      continue;
    }
    if (refresh) {
      fs::remove_all(expected);
      fs::create_directories(expected);
      for (const auto& [file, text] : now) writeFile(expected / file, text);
      std::cout << "golden " << name << ": " << now.size() << " files written\n";
      continue;
    }
    Files kept;
    if (fs::is_directory(expected))
      for (const auto& entry : fs::directory_iterator(expected))
        kept[entry.path().filename().string()] = readFile(entry.path());
    std::vector<std::string> report;
    for (const auto& [file, text] : kept) {
      const auto it = now.find(file);
      if (it == now.end()) report.push_back(file + " is no longer written");
      else if (it->second != text) report.push_back(file + " differs at " + firstDifference(text, it->second));
    }
    for (const auto& [file, text] : now)
      if (!kept.count(file)) report.push_back(file + " is new");
    if (report.empty()) {
      std::cout << "golden " << name << ": same\n";
    } else {
      ++differing;
      std::cout << "golden " << name << ": differs (the run is in " << work.string() << ")\n";
      for (const std::string& r : report) std::cout << "    " << r << "\n";
    }
  }
  if (!differing) fs::remove_all(scratch);
  if (replays.empty()) {
    std::cout << "no replays in " << golden.string() << "\n";
    return 1;
  }
  if (differing && !refresh)
    std::cout << "If the change is intended: bash tools/golden.sh refresh, and look at the difference "
                 "in git diff tests/golden.\n";
  return differing ? 1 : 0;
}
