/*
 * Draws the teacher's headed screens. The menus, the printer reminder and the administration
 * header come from constant tables: showTeacherBanner finds the entry for the requested banner and
 * hands its header and rows to showTextBanner. The information pages take a path of their own,
 * because one of their lines is replaced by the data folder and the six pages follow one another
 * on key presses. The menus are only drawn here; reading the choice is left to the caller.
 */
#include "teacher/banners.h"

#include <array>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include "play/banners.h"
#include "play/events.h"
#include "text/text.h"
#include "ui/toolkit.h"

namespace tov {

namespace {

// The entries only view their texts and rows, which works because the row tables below are
// constants that last for the whole run.
struct BannerText {
  TeacherBanner banner;
  std::string_view header;
  std::span<const BannerRow> rows;
};

// The fields are row, column, colour and text. Row 17 is split for a second colour: "Heeft U op "
// is 11 characters from column 19, so "on line" starts at 30, and its 7 characters put the rest at
// 37.
constexpr BannerRow kPrinterRows[] = {
    {13, 19, 4, "Staat de printer aan ?"},
    {15, 19, 4, "Zit het papier er goed in ?"},
    {17, 19, 4, "Heeft U op "},
    {17, 30, 14, "on line"},
    {17, 37, 4, " gedrukt ?"},
};
constexpr BannerRow kSettingsRows[] = {
    {13, 19, 15, "a - keuzemenu's per groep samenstellen"},
    {15, 19, 15, "b - keuzemenu's per kind samenstellen"},
    {17, 19, 15, "c - overzicht keuzemenu's per groep"},
    {19, 19, 15, "s - stop"},
};
constexpr BannerRow kPupilRows[] = {
    {13, 19, 15, "a - nieuwe leerlingen invoeren"},
    {15, 19, 15, "b - aanwezige leerlinggegevens veranderen"},
    {17, 19, 15, "c - een leerling en al zijn scores verwijderen"},
    {19, 19, 15, "s - stop"},
};
constexpr BannerRow kGroupRows[] = {
    {13, 19, 15, "a - nieuwe groepen invoeren"},
    {15, 19, 15, "b - groepsnamen veranderen"},
    {17, 19, 15, "c - een groep verwijderen en daarmee"},
    {19, 19, 15, "    ook alle scores van de groepsleden"},
    {21, 19, 15, "s - stop"},
};

constexpr BannerText kBanners[] = {
    {TeacherBanner::printerReminder, "TOVERTAL", kPrinterRows},
    {TeacherBanner::settingsMenu, "PROGRAMMA INSTELLINGEN VERANDEREN", kSettingsRows},
    {TeacherBanner::pupilMenu, "LEERLINGGEGEVENS VERANDEREN", kPupilRows},
    {TeacherBanner::groupMenu, "GROEPSGEGEVENS VERANDEREN", kGroupRows},
    {TeacherBanner::pupilAdministration, "LEERLINGADMINISTRATIE", {}},
};

// The information pages: what the program is and how it is used. A line "@" stands for the
// data folder, on two rows.
constexpr std::string_view kInformation[6][6] = {
    {"TOVERTAL is een rekenprogramma voor de", "basisschool: vijfentwintig rekenspelletjes,",
     "van blokken tellen tot de tafels en de klok.", "", "Elk spel past zijn nivo aan (1 tot 8)",
     "aan de antwoorden van het kind."},
    {"De kinderen van een groep komen om de beurt", "aan de computer. Het programma roept elk",
     "kind bij naam en bewaart na elk spel de", "score en het bereikte nivo.", "",
     "Vijf keer goed levert een tekenfilmpje op."},
    {"In het leerkrachtendeel houdt U groepen en", "leerlingen bij, stelt U per groep of per",
     "kind de spelletjes en de speeltijd in,", "en drukt U overzichten en beurtbriefjes af.",
     "", ""},
    {"Alle gegevens staan in vier bestanden,", "tovgroep.dat, tovll.dat, tovres.dat en",
     "tovtempo.dat, in de map", "@", "", "Maak er af en toe een kopie van."},
    {"Het wachtwoord van het leerkrachtendeel", "stelt U in bij de installatie, of U geeft",
     "het mee bij het starten van het programma.", "", "Vrij spelen (A in het startmenu)",
     "bewaart geen scores."},
    {"Vragen over het programma, een nieuwe", "versie of meer exemplaren?", "",
     "Neem contact op met de leverancier van", "dit programma.", "Veel rekenplezier!"},
};

// The folder as a whole path, in at most two lines of the page.
std::vector<std::string> folderLines(const std::filesystem::path& folder) {
  // If the absolute path cannot be made, the folder is shown as it was given. The conversion to
  // CP437 comes before the split, so that lengths are counted in single-byte screen characters.
  std::error_code error;
  std::filesystem::path shown = std::filesystem::absolute(folder, error);
  if (error) shown = folder;
  return text::pathLines(text::utf8ToCp437(shown.lexically_normal().string()), 56, 2);
}

void showInformation(Stage& stage, const std::filesystem::path& dataFolder) {
  auto& s = stage.screen();
  drawBannerFrame(stage, false);
  textAt(s, 9, 19, "TOVERTAL");
  for (int page = 0; page < 6; ++page) {
    // Every other row from row 11, so that the last line keeps a row free above the prompt.
    for (int line = 0; line < 6; ++line) {
      // The six lines land on rows 11, 13, 15, 17, 19 and 21. The folder line is the fourth, so a
      // second part of the path goes on row 18, in the gap before row 19.
      const int row = 11 + 2 * line;
      if (kInformation[page][line] == "@") {
        s.setColor(11);
        const std::vector<std::string> folder = folderLines(dataFolder);
        for (std::size_t k = 0; k < folder.size(); ++k)
          textAt(s, row + static_cast<int>(k), 19, folder[k]);
      } else {
        s.setColor(15);
        textAt(s, row, 19, kInformation[page][line]);
      }
    }
    // Traced as the first page stands on the page.
    if (page == 0) traceBanner(stage.dev, static_cast<int>(TeacherBanner::information));
    // pressAnyKey leaves the key waiting, so it is read here; otherwise the same key would dismiss
    // the next page too. The last page has no such read and leaves its key waiting.
    if (page < 5) {
      pressAnyKey(stage.dev);
      stage.dev.readKey();
      filledBox(s, 87, 490, 1188, 1180, 0);
    }
  }
  pressAnyKey(stage.dev);
  s.setColor(15);
}

}  // namespace

void showTeacherBanner(Stage& stage, TeacherBanner banner, const std::filesystem::path& dataFolder) {
  if (banner == TeacherBanner::information) {
    showInformation(stage, dataFolder);
    return;
  }
  // A banner without an entry in the table draws nothing.
  for (const BannerText& b : kBanners)
    if (b.banner == banner) showTextBanner(stage, static_cast<int>(banner), b.header, b.rows, false);
}

}  // namespace tov
