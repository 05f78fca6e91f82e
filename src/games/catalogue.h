// The game catalogue: what identifies each of the twenty-five games (number, letter, title),
// which routine plays it and how the keyboard is set for it.
#pragma once

#include <array>
#include <string_view>

#include "data/records.h"

namespace tov {

// The letter of game n is character n (counting from 1). There is no game "s": S always stops.
// The game menus of the data files are made of these letters.
inline constexpr std::string_view gameLetters = kGameMenuLetters;
inline constexpr int numberOfGames = static_cast<int>(gameLetters.size());

// Entry n is the title of game n (entry 0 is empty): the letter, " + ", the Dutch name, blanks up
// to 25 characters. Screens without the letter show the last 21 characters.
inline constexpr std::array<std::string_view, numberOfGames + 1> gameTitles = {
    "",
    "a + blokken bouwen       ",
    "b + raden op de lijn     ",
    "c + mal splitsen         ",
    "d + raden met blokken    ",
    "e + schuiven op het veld ",
    "f + erbij                ",
    "g + flits-blokjes        ",
    "h + schuiven op de lijn  ",
    "i + in en uit laden      ",
    "j + mannetjes keren      ",
    "k + flits-splits         ",
    "l + super snel op en af  ",
    "m + eraf                 ",
    "n + schatten op de lijn  ",
    "o + visjes keren         ",
    "p + erbij en eraf        ",
    "q + de klok              ",
    "r + knikkers delen       ",
    "t + blokjes schatten     ",
    "u + hartjes keren        ",
    "v + auto-splits          ",
    "w + drie op in de lift   ",
    "x + aapje vangen         ",
    "y + dubbelsom            ",
    "z + super snel keren     ",
};
inline constexpr int titleLength = 25;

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

constexpr bool isGame(int game) { return game >= 1 && game <= numberOfGames; }

// The game of a letter, in either case; 0 for a character that names no game.
constexpr int gameNumber(char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  const auto at = gameLetters.find(letter);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// The lower-case letter of a game; '\0' for a number that is no game.
constexpr char gameLetter(int game) { return isGame(game) ? gameLetters[game - 1] : '\0'; }

// The title of a game; empty for a number that is no game.
constexpr std::string_view gameTitle(int game) { return isGame(game) ? gameTitles[game] : ""; }

// Which routine plays a game; basicSums for a number that is no game.
GameRoutine gameRoutine(int game);
KeyMode keyMode(int game);

}  // namespace tov
