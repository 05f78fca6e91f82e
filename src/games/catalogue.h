// The game catalogue: everything that identifies one of the twenty-five games and sets it apart
// (number, letter, title, the routine that plays it, the keyboard mode, whether the group keeps
// a record of it, where its large digits stand), in one table.
#pragma once

#include <array>
#include <string_view>

#include "data/records.h"

namespace tov {

// The letter of game n is character n (counting from 1). There is no game "s": S always stops.
// The game menus of the data files are made of these letters.
inline constexpr std::string_view gameLetters = kGameMenuLetters;
inline constexpr int numberOfGames = static_cast<int>(gameLetters.size());

// Game numbers by letter, for the rules that name a game: `game == games::l`.
namespace games {
enum : int { a = 1, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, t, u, v, w, x, y, z };
}  // namespace games

enum class GameRoutine {
  basicSums,       // problem by problem through the common problem cycle
  blockBuilding,   // a
  fieldSliding,    // e
  lineSliding,     // h
  flashSplitting,  // k
  superFast,       // l, z: the routine plays the whole game
  clock,           // q
  estimation,      // t
  monkey,          // x
};

enum class KeyMode {
  arrows,  // all keyboard locks off: the keypad's arrows steer the game
  digits,  // Num Lock on: the keypad types digits
};

// Where the large digits of a number stand relative to the x they are drawn at.
enum class DigitPlacement {
  centred,        // one digit moves right and three digits left; the entry follows
  fromLeft,       // the digits start at x, in drawn numbers and in the answer entry
  drawnFromLeft,  // drawn numbers start at x, the answer entry is centred
};

struct GameInfo {
  int number = 0;
  char letter = '\0';
  // The letter, " + ", the Dutch name, blanks up to 25 characters. Screens without the letter
  // show the last 21 characters.
  std::string_view title;
  GameRoutine routine = GameRoutine::basicSums;
  KeyMode keyMode = KeyMode::digits;
  // The two point games keep the group's best score: record slot 0 (game l) and 1 (game z).
  int recordSlot = -1;
  DigitPlacement digits = DigitPlacement::centred;
};

inline constexpr int titleLength = 25;

namespace detail {
using R = GameRoutine;
using K = KeyMode;
using D = DigitPlacement;
}  // namespace detail

// Entry n describes game n; entry 0 stands for no game.
inline constexpr std::array<GameInfo, numberOfGames + 1> gameCatalogue = {{
    {},
    {games::a, 'a', "a + blokken bouwen       ", detail::R::blockBuilding, detail::K::arrows},
    {games::b, 'b', "b + raden op de lijn     "},
    {games::c, 'c', "c + mal splitsen         "},
    {games::d, 'd', "d + raden met blokken    "},
    {games::e, 'e', "e + schuiven op het veld ", detail::R::fieldSliding, detail::K::arrows},
    {games::f, 'f', "f + erbij                "},
    {games::g, 'g', "g + flits-blokjes        "},
    {games::h, 'h', "h + schuiven op de lijn  ", detail::R::lineSliding, detail::K::arrows},
    {games::i, 'i', "i + in en uit laden      "},
    {games::j, 'j', "j + mannetjes keren      "},
    {games::k, 'k', "k + flits-splits         ", detail::R::flashSplitting},
    {games::l, 'l', "l + super snel op en af  ", detail::R::superFast, detail::K::digits, 0},
    {games::m, 'm', "m + eraf                 "},
    {games::n, 'n', "n + schatten op de lijn  "},
    {games::o, 'o', "o + visjes keren         "},
    {games::p, 'p', "p + erbij en eraf        "},
    {games::q, 'q', "q + de klok              ", detail::R::clock, detail::K::arrows},
    {games::r, 'r', "r + knikkers delen       "},
    {games::t, 't', "t + blokjes schatten     ", detail::R::estimation, detail::K::digits, -1,
     detail::D::fromLeft},
    {games::u, 'u', "u + hartjes keren        "},
    {games::v, 'v', "v + auto-splits          "},
    {games::w, 'w', "w + drie op in de lift   ", detail::R::basicSums, detail::K::digits, -1,
     detail::D::fromLeft},
    {games::x, 'x', "x + aapje vangen         ", detail::R::monkey, detail::K::digits, -1,
     detail::D::drawnFromLeft},
    {games::y, 'y', "y + dubbelsom            "},
    {games::z, 'z', "z + super snel keren     ", detail::R::superFast, detail::K::digits, 1},
}};

// The titles by game number (entry 0 is empty), as the menus list them.
inline constexpr auto gameTitles = [] {
  std::array<std::string_view, numberOfGames + 1> titles{};
  for (int n = 1; n <= numberOfGames; ++n) titles[n] = gameCatalogue[n].title;
  return titles;
}();

constexpr bool isGame(int game) { return game >= 1 && game <= numberOfGames; }

// The catalogue entry of a game; entry 0 (no letter, no title, the sum routine) for a number
// that is no game.
constexpr const GameInfo& gameInfo(int game) { return gameCatalogue[isGame(game) ? game : 0]; }

// The game of a letter, in either case; 0 for a character that names no game.
constexpr int gameNumber(char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  const auto at = gameLetters.find(letter);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// The lower-case letter of a game; '\0' for a number that is no game.
constexpr char gameLetter(int game) { return gameInfo(game).letter; }

// The title of a game; empty for a number that is no game.
constexpr std::string_view gameTitle(int game) { return gameInfo(game).title; }

constexpr GameRoutine gameRoutine(int game) { return gameInfo(game).routine; }
constexpr KeyMode keyMode(int game) { return gameInfo(game).keyMode; }
constexpr bool isRecordGame(int game) { return gameInfo(game).recordSlot >= 0; }

}  // namespace tov
