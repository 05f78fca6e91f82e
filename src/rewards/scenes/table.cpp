/*
 * Gathers the scenes of eight group functions into one table sorted by number, built on first use,
 * and looks scenes up in it by number.
 */
#include <algorithm>

#include "rewards/scenes/scenes.h"

namespace tov::scenes {

namespace {

std::vector<Scene> buildTable() {
  std::vector<Scene> all;
  for (auto group : {pictureScenes, patternScenes, roadScenes, animalScenes, partyScenes, sumScenes,
                     skyScenes, playScenes}) {
    const std::vector<Scene> part = group();
    all.insert(all.end(), part.begin(), part.end());
  }
  std::sort(all.begin(), all.end(),
            [](const Scene& a, const Scene& b) { return a.number < b.number; });
  return all;
}

}  // namespace

std::span<const Scene> sceneTable() {
  static const std::vector<Scene> table = buildTable();
  return table;
}

const Scene* findScene(int number) {
  const auto table = sceneTable();
  const auto it =
      std::find_if(table.begin(), table.end(), [&](const Scene& s) { return s.number == number; });
  // The pointer leads into the static table, which is not changed after it is built.
  return it == table.end() ? nullptr : &*it;
}

}  // namespace tov::scenes
