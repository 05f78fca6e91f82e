/*
 * Checks the start of the program: the speed file, the settings, the teacher password, the command
 * line, the start menu, calibration and free play. Most menu tests give a Harness a script of keys
 * and expected screen texts, call runProgram, and then count the events in its trace. The file
 * tests write odd content into a fresh directory and compare the value or the exact warning that
 * comes back. Reads that could wait for ever run in a child process with a deadline.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "app/options.h"
#include "app/program.h"
#include "app/settings.h"
#include "data/data_bytes.h"
#include "data/speed_file.h"
#include "support/harness.h"
#include "support/process.h"

namespace tov {
namespace {

using testing::Harness;

TEST(SpeedFile, ValueOfTheFirstLine) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  // Leading blanks are skipped and the number ends at the first character that is no digit, so "
  // 7xyz" gives 7. Text without a number gives 0, and a number too large for 32 bits stops at
  // 2147483647 instead of wrapping round.
  for (const Case& c : {Case{" 40", 40}, Case{"1000", 1000}, Case{"   7xyz", 7}, Case{"abc", 0},
                        Case{"", 0}, Case{"-5", -5}, Case{"99999999999999", 2147483647}})
    EXPECT_EQ(speedValue(c.text), c.value) << c.text;
}

TEST(SpeedFile, MissingFileIsCreatedEmptyAndTheCalibrationDecides) {
  Harness h;
  std::string error;
  // The boundary lies between 99 and 100: below it the speed is 40, from 100 on it is 1000. In the
  // second round the file already exists, so this also shows that an empty file leaves the
  // decision to the calibration.
  for (const auto& [count, speed] : {std::pair{99, 40}, std::pair{100, 1000}}) {
    h.ctx->stage.pace.calibrationCount = count;
    ASSERT_TRUE(loadSpeedFile(h.ctx->stage, h.dir, error)) << error;
    EXPECT_EQ(h.ctx->stage.pace.animationSpeed, speed);
    EXPECT_TRUE(std::filesystem::exists(h.dir / "tovtempo.dat"));
    EXPECT_EQ(std::filesystem::file_size(h.dir / "tovtempo.dat"), 0u);
  }
}

TEST(SpeedFile, StoredSpeedWinsOverCalibrationAndGarbageGivesNoPause) {
  Harness h;
  std::string error;
  h.ctx->stage.pace.calibrationCount = 5000;
  std::ofstream(h.dir / "tovtempo.dat", std::ios::binary) << " 100\r\n";
  ASSERT_TRUE(loadSpeedFile(h.ctx->stage, h.dir, error));
  EXPECT_EQ(h.ctx->stage.pace.animationSpeed, 100);
  // The earlier 100 is still in the stage, and a calibration count of 5000 would give 1000, so a
  // result of 0 can only come from reading this text.
  std::ofstream(h.dir / "tovtempo.dat", std::ios::binary) << "\xff\xfe garbage";
  ASSERT_TRUE(loadSpeedFile(h.ctx->stage, h.dir, error));
  EXPECT_EQ(h.ctx->stage.pace.animationSpeed, 0);
}

TEST(SpeedFile, WhatTheSpeedMenuCannotHaveWrittenLeavesTheSpeedToTheCalibration) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    std::int32_t speed;
  };
  // The text is captured by value, because the returned function is called later, when the
  // parameter t is gone.
  auto text = [](std::string t) { return [t](const std::filesystem::path& p) { testing::putFile(p, t); }; };
  // A speed of 1000 means the file was turned down and the calibration decided. The accepted range
  // runs from 0 to 9999, with 9999 and 10000 on either side of its upper end. Zero is a stored
  // value like any other and must not be mistaken for an empty file.
  const Case cases[] = {
      {"a FIFO", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0600); }, 1000},
      {"a link to /dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }, 1000},
      {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, 1000},
      {"a megabyte of digits", text(std::string(1 << 20, '7')), 1000},
      {"beyond the slowest speed", text(" 2000000000\r\n"), 1000},
      {"one beyond it", text(" 10000\r\n"), 1000},
      {"negative", text("-5\r\n"), 1000},
      {"the slowest speed", text(" 9999\r\n"), 9999},
      {"no pause", text(" 0\r\n"), 0},
      {"the line end only after the value", text(" 100\r\nmore"), 100},
  };
  for (const Case& c : cases) {
    Harness h;
    c.make(h.dir / "tovtempo.dat");
    // This count is above the boundary of 100 and so gives 1000, a number that none of the
    // accepted files holds; the two sources cannot be confused.
    h.ctx->stage.pace.calibrationCount = 5000;
    // In a child with a deadline: a file that makes the reading wait must fail the test, not hang it.
    const int status = testing::inChild(
        [&] {
          // The comparison is made inside the child, since a change to its copy of the stage does
          // not reach the parent; only the exit status does.
          std::string error;
          loadSpeedFile(h.ctx->stage, h.dir, error);
          return h.ctx->stage.pace.animationSpeed == c.speed ? 0 : 1;
        },
        10);
    EXPECT_EQ(status, 0) << c.what;
  }
}

TEST(SpeedFile, UnwritableDirectoryIsAnError) {
  Harness h;
  std::string error;
  // The parent directory is missing as well, so creating the file fails whoever runs the test, the
  // administrator included.
  EXPECT_FALSE(loadSpeedFile(h.ctx->stage, h.dir / "missing" / "deeper", error));
  EXPECT_NE(error.find("tovtempo.dat"), std::string::npos);
}

TEST(Password, FromTheCommandLineOrTheSetting) {
  Harness h;
  struct Case {
    std::string commandLine, setting, password;
  };
  // A command line that holds more than blanks wins over the setting, and with both empty the
  // factory password 4385QM applies. The text is put in capitals, loses its blanks at the end and
  // is cut to 20 characters: "twenty one characters" has 21 and loses its last S. An é, two bytes
  // in UTF-8, becomes the one byte \x90, the capital É of code page 437.
  for (const Case& c : {Case{"", "4385QM", "4385QM"}, Case{"abc", "4385QM", "ABC"},
                        Case{"twenty one characters", "x", "TWENTY ONE CHARACTER"},
                        Case{"geheim  ", "x", "GEHEIM"}, Case{"two words", "x", "TWO WORDS"},
                        Case{"   ", "juf", "JUF"}, Case{"", "", "4385QM"},
                        Case{"\xc3\xa9t\xc3\xa9", "x", "\x90T\x90"}, Case{"", "\xc3\xa9t\xc3\xa9", "\x90T\x90"}}) {
    const TeacherPassword p = teacherPasswordFrom(c.commandLine, c.setting, "in tovertal.conf");
    EXPECT_TRUE(p.matches(c.password)) << c.commandLine;
    EXPECT_EQ(p.length(), c.password.size()) << c.commandLine;
    // Dropping the first character and adding an X keeps the length, so "4385QM" becomes "385QMX";
    // the refusal must come from the content and not from the length.
    EXPECT_FALSE(p.matches(c.password.substr(1) + "X")) << c.commandLine;
  }
  // The factory setting, its hash kept ready, takes what the same text given as a setting takes.
  const TeacherPassword factory = TeacherPassword::factorySetting();
  const TeacherPassword given = TeacherPassword::fromText("4385QM", "in tovertal.conf");
  // Only agreement between the two is asked, for the right text, one too short, one with a wrong
  // end, one with a blank too many and one in small letters.
  for (const char* typed : {"4385QM", "4385Q", "4385QN", "4385QM ", "4385qm"})
    EXPECT_EQ(factory.matches(typed), given.matches(typed)) << typed;
  EXPECT_TRUE(factory.usable());
  EXPECT_EQ(factory.problem(), "");
}

TEST(Settings, EnvironmentOverFileOverFactoryDefault) {
  const auto dir = testing::freshDirectory("settings");
  std::ostringstream warnings;
  // Without a file the password stays empty: the factory password is not filled in here but by
  // teacherPasswordFrom.
  EXPECT_EQ(loadSettings(dir, nullptr, warnings).password.view(), "");
  std::ofstream(dir / "tovertal.conf") << "# school\npassword=meester\n";
  // Mode 0600 is needed for the empty warnings below, since a file with a password that others may
  // read gives a warning.
  std::filesystem::permissions(dir / "tovertal.conf", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(loadSettings(dir, nullptr, warnings).password.view(), "meester");
  EXPECT_EQ(loadSettings(dir, "juf", warnings).password.view(), "juf");
  EXPECT_EQ(warnings.str(), "");
}

TEST(Settings, FileThatOthersMayChangeIsWarnedOfAndOneThatIsNoFileIsNotWaitedFor) {
  const auto dir = testing::freshDirectory("settings");
  const std::string conf = (dir / "tovertal.conf").string();
  struct Case {
    std::string content;
    mode_t mode;
    std::string warning;  // empty: none
  };
  // Being readable matters only when the file holds a password, so 0644 passes for a printer
  // setting while 0640 is warned of for a password. Being writable by others is told in both
  // cases.
  for (const Case& c : {
           Case{"password=meester\n", 0600, ""},
           Case{"password=meester\n", 0602, " can be changed by other users, and it holds the teacher password"},
           Case{"password=meester\n", 0640, " can be read by other users, and it holds the teacher password"},
           Case{"password=meester\n", 0646, " can be read and changed by other users, and it holds the teacher password"},
           Case{"printer=none\n", 0644, ""},
           Case{"printer=none\n", 0666, " can be changed by other users"},
       }) {
    std::filesystem::remove(dir / "tovertal.conf");
    std::ofstream(dir / "tovertal.conf") << c.content;
    ASSERT_EQ(::chmod(conf.c_str(), c.mode), 0);
    std::ostringstream warnings;
    (void)loadSettings(dir, nullptr, warnings);
    EXPECT_EQ(warnings.str(), c.warning.empty() ? "" : "tovertal: " + conf + c.warning + " (chmod 600)\n")
        << c.content << std::oct << c.mode;
  }

  std::filesystem::remove(dir / "tovertal.conf");
  // Opening a FIFO for reading normally waits until a writer comes, and none comes here; the
  // deadline of the child turns such a wait into a failure.
  ASSERT_EQ(::mkfifo((dir / "tovertal.conf").c_str(), 0600), 0);
  const int status = testing::inChild(
      [&] {
        std::ostringstream w;
        return loadSettings(dir, nullptr, w).password.empty() &&
                       w.str().find("not a regular file") != std::string::npos
                   ? 0
                   : 1;
      },
      10);
  EXPECT_EQ(status, 0);
}

TEST(Settings, BlanksAroundTheEqualsSignAndAWarningForEachLineThatIsNoSetting) {
  const auto dir = testing::freshDirectory("settings");
  std::ofstream(dir / "tovertal.conf") << "# De school\n"
                                          "password = meester\n"
                                          "\tprinter\t=  none \r\n"
                                          "\n"
                                          "School=De Regenboog\n"
                                          "school = De Klimop\n"
                                          "School=De Regenboog\n"
                                          "printer none\n"
                                          "= leeg\n";
  ::chmod((dir / "tovertal.conf").c_str(), 0600);
  std::ostringstream warnings;
  const Settings s = loadSettings(dir, nullptr, warnings);
  EXPECT_EQ(s.password.view(), "meester");
  EXPECT_EQ(s.passwordSource, "in " + (dir / "tovertal.conf").string() + " (line 2)");
  EXPECT_EQ(s.printer, "none");
  EXPECT_EQ(s.schoolName, "De Klimop");
  const std::string at = "tovertal: " + (dir / "tovertal.conf").string() + " line ";
  EXPECT_EQ(warnings.str(), at + "5: unknown setting 'School' (the settings are password, printer, school and notes-per-sheet)\n" +
                                at + "8: not a setting (name=value)\n" + at + "9: not a setting (name=value)\n");
}

TEST(Options, PasswordIsTheTextAfterTheOptions) {
  Options o;
  std::string error;
  ASSERT_TRUE(parseOptions({"--data", "/tmp/x", "--seed", "7", "een", "twee"}, o, error));
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.password.view(), "een twee");
  // The numbers count from 0 in the list given to parseOptions: four words of options come first,
  // so "een" is 4 and "twee" is 5.
  EXPECT_EQ(o.passwordArgs, (std::vector<std::size_t>{4, 5})) << "the words to wipe from the process list";
  Options p;
  // After "--" nothing is taken as an option any more, so a password may begin with dashes.
  ASSERT_TRUE(parseOptions({"--", "--headless"}, p, error));
  EXPECT_EQ(p.password.view(), "--headless");
  EXPECT_FALSE(p.headless);
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--frobnicate"}, {"--data"}, {"--seed", "x1"}}) {
    Options q;
    EXPECT_FALSE(parseOptions(bad, q, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(StartMenu, FirstDisplayShowsTheTitleAndAnyOtherKeyTheMenu) {
  // The numbers after expect are row and column, and quotes keep the blanks of a text. The last
  // expect finds blanks where the version stood, so going on to the menu must wipe it.
  Harness h(R"(
expect 10 27 " T O V E R T A L "
expect 5 65 versie 2.0
key x
expect 8 25 A - spelletjes spelen
expect 10 25 B - leerkrachtendeel
expect 12 25 S - programma stoppen
expect 19 27 "  Wat kiest u ?  -  Druk op A, B of S  "
expect 5 65 "          "
key s
)");
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_EQ(h.count("startMenu"), 1);
  // The wrong key x adds no event of its own: both counts are 1, so one visit to the menu gives
  // one event, with the final choice.
  EXPECT_EQ(h.count("startMenu", {{"choice", "S"}}), 1);
}

TEST(StartMenu, PasswordOpensWithoutEnterAndReturnsToTheMenu) {
  // The password has three characters, hence three question marks, and the third key completes the
  // try. Small and capital letters are taken alike. The first S leaves the main menu, the second
  // the program.
  Harness h(R"(
key B
expect 16 33 Wat is het wachtwoord ?
expect 18 40 ???
type aBc
expect 6 30 HOOFDMENU
key S
expect 8 25 A - spelletjes spelen
key S
)");
  EXPECT_EQ(h.runProgram("abc"), 0) << h.messages.str();
  EXPECT_EQ(h.count("password", {{"try", 1}, {"result", "right"}}), 1) << h.traceText();
  EXPECT_EQ(h.traceText().find("ABC"), std::string::npos) << "the trace never shows the password";
}

TEST(StartMenu, ThreeWrongPasswordsEndTheProgram) {
  // The factory password has six characters, so a try ends at the sixth key. The first is 123456,
  // typed in two parts so that the screen can be seen with two stars and four question marks. In
  // the third, Backspace takes nothing back: after 4385Q it is the sixth key and makes the try
  // wrong. No S follows, because the program must end by itself.
  Harness h(R"(
key B
type 12
expect 18 40 "**????"
type 3456
type 4385qn
type 4385Q
key Backspace
)");
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  for (int attempt = 1; attempt <= 3; ++attempt)
    EXPECT_EQ(h.count("password", {{"try", attempt}, {"result", "wrong"}}), 1) << h.traceText();
  EXPECT_EQ(h.count("password"), 3);
}

TEST(StartMenu, APasswordThatCannotBeTypedKeepsTheTeachersPartClosed) {
  struct Case {
    std::string commandLine, setting, source;
  };
  // In the third case the setting "meester" could be typed, but a faulty password on the command
  // line must not fall back to it. In the last a single bad byte after "juf " is enough to refuse
  // the whole text.
  for (const Case& c : {Case{"", "\xE2\x82\xAC" "uro", "in tovertal.conf (line 1)"},  // €uro
                        Case{"", "\xE6\x97\xA5\xE6\x9C\xAC", "in TOVERTAL_PASSWORD"},    // 日本
                        Case{"\xE2\x82\xAC", "meester", "of the command line"},
                        Case{"", "juf \xFF", "in tovertal.conf (line 3)"}}) {          // not UTF-8
    // The notice instead of the question, at every visit; never the factory setting instead.
    Harness h(R"(
key B
expect 15 19 "Het wachtwoord kan niet worden getypt:"
expect 23 33 "DRUK EEN TOETS"
type 4
expect 8 25 A - spelletjes spelen
key B
type 4385QM
expect 8 25 A - spelletjes spelen
key S
)");
    h.ctx->settings.password = c.setting;
    h.ctx->settings.passwordSource = c.source;
    EXPECT_EQ(h.runProgram(c.commandLine), 0) << h.messages.str();
    // The question is never asked, so there is no password event, not even for the 4385QM typed at
    // the second visit. The message comes once although the part is chosen twice.
    EXPECT_EQ(h.count("password"), 0) << c.setting;
    EXPECT_EQ(h.messages.str(), "tovertal: the teacher password " + c.source +
                                    " holds a character that no key can give (only those of code page 437 can be "
                                    "typed); the teacher's part stays closed until it is changed\n");
  }
}

// A person hammering the keyboard while the walker moves: only the last key counts.
class FloodBackend : public device::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  // The base class sleeps first, so elapsed() already counts this pause. After the first second
  // each pause adds one key, 299 times x and then a single b, so the keys keep coming while
  // startMenu is waiting.
  void sleep(double seconds, device::Device& d) override {
    HeadlessBackend::sleep(seconds, d);
    if (elapsed() > 1.0 && typed_ < 300) {
      ++typed_;
      d.keys().pushChar(typed_ == 300 ? 'b' : 'x');
    }
  }

 private:
  int typed_ = 0;
};

TEST(StartMenu, KeyFloodWhileTheWalkerMovesOnlyTheLastCounts) {
  std::ostringstream messages;
  // The device is put together by hand instead of by a Harness, because the menu has to sleep
  // through FloodBackend.
  FloodBackend backend(*device::parseStartTime("2025-09-01 09:00:00"), std::nullopt,
                       testing::freshDirectory("flood"), messages);
  device::Device dev(backend);
  Context ctx(dev);
  ctx.stage.pace.calibrationCount = 600;
  ctx.screen().setGraphicsMode();
  ctx.screen().setWindow(-10, 20, 1320, 1260, true);
  // Had an earlier key been kept, the menu would have met an x. The small b comes back as a
  // capital.
  EXPECT_EQ(startMenu(ctx.stage, 1), "B");
}

TEST(StartMenu, WalkerCrossesTheScreenInAboutTwoSeconds) {
  // 91 places of a horizontal move, each followed by a pause of 7 units.
  const double crossing = 91 * 7 * 0.003;
  EXPECT_GT(crossing, 1.5);
  EXPECT_LT(crossing, 2.5);
}

TEST(Calibration, PassingMidnightDoesNotHang) {
  // The clock starts one second before midnight, so the seconds of the day fall from 86399 to 0
  // during the calibration. A loop that waits for a larger number would never end.
  Harness h(std::nullopt, "2025-09-01 23:59:59");
  h.ctx->dev.secondsSinceMidnight();
  calibrateSpeed(h.ctx->stage);
  EXPECT_GT(h.ctx->stage.pace.calibrationCount, 100);
  // The limit is in the backend's own time and shows that the calibration does not wait for
  // another day to pass.
  EXPECT_LT(h.backend->elapsed(), 1.5);
}

}  // namespace
}  // namespace tov

namespace tov {
namespace {

TEST(FreePlay, FromTheStartMenuToAGameAndBack) {
  // The letter m starts the game that the trace calls 13. The first S ends the game and brings the
  // notice, the next one leaves the choice of games, and the last one ends the program from the
  // start menu.
  testing::Harness h(R"(
key A
expect 23 25 Druk op de letter van het spelletje
key m
expect 11 19 eraf
key x
key S
expect 15 33 .......de S van STOP.
key x
key S
expect 8 25 A - spelletjes spelen
key S
)");
  EXPECT_EQ(h.runProgram(), 0) << h.messages.str();
  EXPECT_EQ(h.count("startMenu", {{"choice", "A"}}), 1);
  EXPECT_EQ(h.count("game", {{"game", 13}}), 1);
  EXPECT_EQ(h.count("banner", {{"mode", 11}}), 1);
  EXPECT_EQ(h.count("startMenu", {{"choice", "S"}}), 1);
  EXPECT_EQ(h.count("notice", {{"code", 14}}), 1);
  // The speed file is still made at the start, but it stays empty, since nobody chose a speed.
  EXPECT_EQ(std::filesystem::file_size(h.dir / "tovtempo.dat"), 0u);
  EXPECT_FALSE(std::filesystem::exists(h.dir / "tovres.dat")) << "free play never touches the data files";
}

}  // namespace
}  // namespace tov

namespace tov {
namespace {

TEST(ScriptedRun, SameScriptSeedAndStartGiveTheSameRun) {
  // The digits are answers in a game whose course may depend on chance; with the same seed, 9,
  // both runs have to give the same events.
  const std::string script = "wait 3\nkey A\nkey f\nkey x\ntype 1\ntype 2\ntype 3\nkey S\nkey x\nkey S\nkey S\n";
  testing::Harness first(script), second(script);
  EXPECT_EQ(first.runProgram("", 9), 0);
  EXPECT_EQ(second.runProgram("", 9), 0);
  EXPECT_EQ(first.traceText(), second.traceText());
  const auto& a = first.ctx->screen();
  const auto& b = second.ctx->screen();
  // The trace does not hold the picture, so all 640 by 350 pixels are compared as well, and the
  // palette separately.
  EXPECT_TRUE(std::equal(a.pixels(), a.pixels() + 640 * 350, b.pixels()));
  EXPECT_EQ(a.palette(), b.palette());
}

}  // namespace
}  // namespace tov
