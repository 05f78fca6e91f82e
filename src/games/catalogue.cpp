#include "games/catalogue.h"

namespace tov {

namespace {

constexpr bool titlesAreWellFormed() {
  for (int n = 1; n <= numberOfGames; ++n) {
    const std::string_view t = gameTitles[n];
    if (t.size() != titleLength || t[0] != gameLetters[n - 1] || t.substr(1, 3) != " + ")
      return false;
  }
  return true;
}
static_assert(titlesAreWellFormed(), "every title is its letter, \" + \" and a name, 25 long");

}  // namespace

GameRoutine gameRoutine(int game) {
  switch (game) {
    case gameNumber('a'): return GameRoutine::blockBuilding;
    case gameNumber('e'): return GameRoutine::fieldSliding;
    case gameNumber('h'): return GameRoutine::lineSliding;
    case gameNumber('k'): return GameRoutine::flashSplitting;
    case gameNumber('l'):
    case gameNumber('z'): return GameRoutine::superFast;
    case gameNumber('q'): return GameRoutine::clock;
    case gameNumber('t'): return GameRoutine::estimation;
    case gameNumber('x'): return GameRoutine::monkey;
    default: return GameRoutine::basicSums;
  }
}

KeyMode keyMode(int game) {
  switch (game) {
    case gameNumber('a'):
    case gameNumber('e'):
    case gameNumber('h'):
    case gameNumber('q'): return KeyMode::arrows;
    default: return KeyMode::digits;
  }
}

}  // namespace tov
