// The playfield of every game as a child sees it, each written as a snapshot for review.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "device/headless/headless.h"
#include "device/snapshot.h"
#include "games/catalogue.h"
#include "games/playfield.h"
#include "ui/toolkit.h"

namespace tov {

int writePlayfieldSheets(const std::filesystem::path& dir, std::ostream& err) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  device::QuietDevice quiet(err);
  Stage stage(quiet.device);
  GameContext ctx(stage);
  ctx.screen().setGraphicsMode();
  setStandardWindow(ctx.screen());
  struct Sheet {
    int game, level;
  };
  std::vector<Sheet> sheets;
  for (int game = 1; game <= numberOfGames; ++game) sheets.push_back({game, 1});
  // Where the level changes the field: the hundred field, the ticks of the line, the tower.
  for (Sheet extra : {Sheet{games::a, 8}, Sheet{games::e, 3}, Sheet{games::e, 4},
                      Sheet{games::e, 7}, Sheet{games::e, 8}, Sheet{games::n, 3},
                      Sheet{games::n, 5}, Sheet{games::n, 8}})
    sheets.push_back(extra);
  for (const Sheet& sheet : sheets) {
    ctx.game = GameState{};
    ctx.game.currentGame = static_cast<std::int16_t>(sheet.game);
    ctx.game.currentLevel = static_cast<std::int16_t>(sheet.level);
    drawPlayfield(ctx);
    char name[40];
    std::snprintf(name, sizeof name, sheet.level == 1 ? "playfield-%02d" : "playfield-%02d-level-%d",
                  sheet.game, sheet.level);
    if (!device::writeSnapshot(ctx.screen(), dir, name)) {
      err << "cannot write " << (dir / (std::string(name) + ".png")).string() << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace tov
