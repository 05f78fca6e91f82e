// The source folders include one another in one direction only: the order README.md's layout
// section lists them in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One numbered line of the layout list. A higher rank stands above a lower one, and a folder may
// include only folders that do not stand above it.
struct Layer {
  int rank = 0;
  std::set<std::string> only;  // when not empty: the only folders it may use
};

// Reads the ranks from the README, so the list there is the rule itself: changing it changes what
// the test allows. A folder listed twice keeps its last line.
std::map<std::string, Layer> writtenOrder(const fs::path& readme) {
  std::ifstream in(readme);
  std::string line;
  bool inLayout = false;
  std::map<std::string, Layer> layers;
  // Group 1 is the rank, 2 the folder and 4 the text between "uses" and "only". A line such as "3.
  // `games` (uses `data`, `device` only)" gives rank 3, folder games and only = {data, device};
  // without the bracket group 4 is empty and so is the set.
  const std::regex item(R"(^(\d+)\. `([a-z_]+)`( \(uses ([^)]*) only\))?)");
  const std::regex name("`([a-z_]+)`");
  while (std::getline(in, line)) {
    // Any other second-level heading ends the section; a "###" heading does not match and leaves
    // it open.
    if (line.rfind("## ", 0) == 0) inLayout = line == "## Layout";
    std::smatch m;
    if (!inLayout || !std::regex_search(line, m, item)) continue;
    Layer layer;
    layer.rank = std::stoi(m[1]);
    // The iterator below keeps pointers into this text, so it needs a named string that outlives
    // the loop.
    const std::string uses = m[4];
    for (std::sregex_iterator it(uses.begin(), uses.end(), name), end; it != end; ++it)
      layer.only.insert((*it)[1]);
    layers[m[2]] = layer;
  }
  return layers;
}

TEST(Layers, NoFolderIncludesOneAboveIt) {
  const fs::path root = TOVERTAL_SOURCE_DIR;
  const auto layers = writtenOrder(root / "README.md");
  ASSERT_GE(layers.size(), 10u) << "README.md lists the layers under ## Layout";
  const std::regex include(R"re(^\s*#\s*include\s+"([a-z_]+)/)re");
  std::vector<std::string> faults;
  for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
    const auto ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    // The first part of the path below src: src/games/sums.h gives "games". A file directly in src
    // gives its own file name, which the list cannot hold, and is reported.
    const std::string folder = fs::relative(entry.path(), root / "src").begin()->string();
    const auto from = layers.find(folder);
    if (from == layers.end()) {
      faults.push_back(folder + ": a folder the layout does not list");
      continue;
    }
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string to = m[1];
      if (to == folder) continue;
      const auto target = layers.find(to);
      const std::string where = fs::relative(entry.path(), root).string() + ":" +
                                std::to_string(number) + " includes " + to;
      // The rank is tested before the "only" set, so each include gives one fault at most. Two
      // different folders of equal rank may include each other unless such a set forbids it.
      if (target == layers.end())
        faults.push_back(where + ", a folder the layout does not list");
      else if (target->second.rank > from->second.rank)
        faults.push_back(where + ", which stands above it");
      else if (!from->second.only.empty() && !from->second.only.count(to))
        faults.push_back(where + ", which it does not use");
    }
  }
  // Reported after the walk, so that one run shows every fault.
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace
