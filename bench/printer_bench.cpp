// The turn notes of a whole class as one print job: 45 notes of a few lines and a form feed,
// made into a PDF in a folder (target: under 200 ms), and the same stream as plain text.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "device/device.h"
#include "device/printer.h"

using namespace tov::device;

namespace {

// Builds a print job of 45 notes through Printer and times it for two destinations, a PDF and a
// text file. Each pass runs beginJob, then turnNote once per child, then endJob, whose outcome
// tells whether the job succeeded. The PDF benchmark also requires as many pages as notes. Both
// work in a folder named after the process and delete each pass's output, so passes don't build on
// one another.
constexpr int kNotes = 45;

void turnNote(Printer& p, int child) {
  const std::string rule = "    " + std::string(67, '=');
  p.text("  ");
  p.newLine();
  p.text("\n");
  p.tab(18);
  p.text("REKENPROGRAMMA - TOVERTAL");
  p.newLine();
  p.text("\n");
  p.tab(18);
  p.text("Basisschool De Regenboog ");
  p.newLine();
  p.text("\n");
  p.tab(18);
  p.text("Datum: 22-12-26\n");
  p.text(rule);
  p.newLine();
  p.text("\n\n\n");
  p.newLine();
  p.tab(10);
  p.text("Hallo, Kind " + std::to_string(child) + " van Groep Zeven");
  p.newLine();
  p.text("\n");
  p.newLine();
  p.tab(10);
  p.text("Dit zijn de spelletjes, die je hebt gespeeld.");
  p.newLine();
  p.tab(10);
  p.text("1 is het laagste nivo en 8 is het hoogste nivo.");
  p.newLine();
  p.tab(10);
  p.text("De score laat zien hoeveel sommen je in een keer goed had.");
  p.newLine();
  p.text("\n\n");
  p.newLine();
  for (int game = 0; game < 4; ++game) {
    p.tab(10);
    p.text(" + optellen tot twintig");
    p.text(" nivo ");
    // The four games give levels 3 to 6 and scores 12, 19, 26 and 33, so the lines differ; only
    // the last one carries the extra remark.
    p.number(3 + game);
    p.text("  score ");
    p.number(12 + 7 * game);
    if (game == 3) p.text("  Veel gedaan");
    p.newLine();
  }
  p.text("\n\n");
  p.tab(40);
  p.text("Tot de volgende keer");
  p.newLine();
  p.text("\n");
  p.tab(46);
  p.text("Groetjes");
  p.newLine();
  p.text("\n");
  p.tab(46);
  p.text("Bolle de Aap");
  // One form feed per note is what makes the page count equal kNotes. The line end after it also
  // follows the last note, and the PDF check expects no extra page from that.
  p.formFeed();
  p.newLine();
}

DateTime when() {
  DateTime t;
  t.year = 2026;
  t.month = 12;
  t.day = 22;
  // Half past three in the afternoon, 55,800 seconds into the day. The moment is fixed so that
  // every job carries the same date and time.
  t.secondsOfDay = 15.5 * 3600;
  return t;
}

std::filesystem::path benchFolder(const char* name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("tovertal-bench-" + std::to_string(::getpid())) / name;
  // Clears what an earlier call left under this name, so the folder handed back is empty.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void BM_TurnNotesPdf(benchmark::State& state) {
  const auto dir = benchFolder("pdf");
  Printer printer(makePrintDestination({PrintDestinationSpec::Kind::Pdf, dir.string()}, dir, dir));
  std::size_t bytes = 0;
  for (auto _ : state) {
    printer.beginJob("beurtbriefjes", when());
    for (int child = 1; child <= kNotes; ++child) turnNote(printer, child);
    const PrintOutcome out = printer.endJob();
    if (!out.ok() || out.pages != kNotes) state.SkipWithError(out.error.c_str());
    bytes = std::filesystem::file_size(out.file);
    std::filesystem::remove(out.file);
  }
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
  // The parent is the folder of this process, so this removes everything benchFolder made and must
  // come after the last job.
  std::filesystem::remove_all(dir.parent_path());
}
BENCHMARK(BM_TurnNotesPdf)->Unit(benchmark::kMillisecond);

void BM_TurnNotesText(benchmark::State& state) {
  const auto dir = benchFolder("text");
  const auto file = dir / "printer.txt";
  Printer printer(makePrintDestination({PrintDestinationSpec::Kind::File, file.string()}, dir, dir));
  for (auto _ : state) {
    printer.beginJob("beurtbriefjes", when());
    for (int child = 1; child <= kNotes; ++child) turnNote(printer, child);
    if (!printer.endJob().ok()) state.SkipWithError("cannot write the text");
    // The path is the same for every job, so the file is removed to let the next pass start
    // without it.
    std::filesystem::remove(file);
  }
  std::filesystem::remove_all(dir.parent_path());
}
BENCHMARK(BM_TurnNotesText)->Unit(benchmark::kMillisecond);

}  // namespace
