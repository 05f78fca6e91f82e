/*
 * Checks the catalogue of 25 games through its lookups: number to letter and back, title, routine
 * and key mode. Each test walks the numbers 1 to 25 for the general rules, and the first two also
 * pin single entries. The alphabet skips s, so the letters after r sit one place lower than usual:
 * t is 19 and z is 25. The tests share no state and can run in any order.
 */
#include "games/catalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace tov {
namespace {

TEST(Catalogue, LettersAndNumbersMapBothWays) {
  EXPECT_EQ(gameLetters, "abcdefghijklmnopqrtuvwxyz");
  EXPECT_EQ(numberOfGames, 25);
  for (int n = 1; n <= numberOfGames; ++n) {
    EXPECT_EQ(gameNumber(gameLetter(n)), n);
    EXPECT_EQ(gameNumber(static_cast<char>(gameLetter(n) - 'a' + 'A')), n) << "upper case";
  }
  struct Case {
    char letter;
    int game;
  };
  for (const Case& c : {Case{'a', 1}, Case{'r', 18}, Case{'t', 19}, Case{'z', 25}, Case{'s', 0},
                        Case{'S', 0}, Case{'1', 0}, Case{' ', 0}, Case{'\0', 0}})
    EXPECT_EQ(gameNumber(c.letter), c.game) << c.letter;
  // Just outside both ends of the range, and 0 is also what gameNumber gives for a character
  // without a game.
  for (int n : {0, 26, -1}) {
    EXPECT_EQ(gameLetter(n), '\0') << n;
    EXPECT_EQ(gameTitle(n), "") << n;
  }
}

TEST(Catalogue, TitlesAreLetterPlusNamePaddedTo25) {
  for (int n = 1; n <= numberOfGames; ++n) {
    const std::string_view t = gameTitle(n);
    // Must stop the test on failure, since the indexing below relies on the length.
    ASSERT_EQ(t.size(), 25u) << n;
    EXPECT_EQ(t[0], gameLetter(n));
    EXPECT_EQ(t.substr(1, 3), " + ");
    EXPECT_NE(t[4], ' ') << n;
  }
  EXPECT_EQ(gameTitle(1), "a + blokken bouwen       ");
  EXPECT_EQ(gameTitle(19), "t + blokjes schatten     ");
  EXPECT_EQ(gameTitle(25), "z + super snel keren     ");
  // The banners show the last 21 characters.
  EXPECT_EQ(gameTitle(17).substr(4), "de klok" + std::string(14, ' '));
}

TEST(Catalogue, RoutinesAndKeyModes) {
  // Kept apart from the routines: k has a routine of its own but still takes digits.
  const std::string arrows = "aehq";
  struct Own {
    char letter;
    GameRoutine routine;
  };
  const Own own[] = {{'a', GameRoutine::blockBuilding}, {'e', GameRoutine::fieldSliding},
                     {'h', GameRoutine::lineSliding},   {'k', GameRoutine::flashSplitting},
                     {'l', GameRoutine::superFast},     {'z', GameRoutine::superFast},
                     {'q', GameRoutine::clock},         {'t', GameRoutine::estimation},
                     {'x', GameRoutine::monkey}};
  for (int n = 1; n <= numberOfGames; ++n) {
    const char letter = gameLetter(n);
    EXPECT_EQ(keyMode(n),
              arrows.find(letter) != std::string::npos ? KeyMode::arrows : KeyMode::digits)
        << letter;
    // Letters missing from the list above must run the basic sums, so a game given its own routine
    // needs an entry there.
    GameRoutine expected = GameRoutine::basicSums;
    for (const Own& o : own)
      if (o.letter == letter) expected = o.routine;
    EXPECT_EQ(gameRoutine(n), expected) << letter;
  }
}

}  // namespace
}  // namespace tov
