/*
 * Checks the game table at compile time, so that a row out of order, a wrong letter or a title of
 * the wrong shape or length stops the build.
 */
#include "games/catalogue.h"

namespace tov {

namespace {

constexpr bool catalogueIsWellFormed() {
  for (int n = 1; n <= numberOfGames; ++n) {
    const GameInfo& g = gameCatalogue[n];
    if (g.number != n || g.letter != gameLetters[n - 1]) return false;
    if (g.title.size() != titleLength || g.title[0] != g.letter || g.title.substr(1, 3) != " + ")
      return false;
  }
  return true;
}
static_assert(catalogueIsWellFormed(),
              "entry n is game n, its letter, and a title of its letter, \" + \" and a name, 25 long");

}  // namespace

}  // namespace tov
