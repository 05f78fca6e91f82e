/*
 * Checks how a data directory for one user is chosen, created and requested on the command line.
 * The choice takes both environment values as arguments, so the test need not alter its own
 * environment. Failures come back as text in the error string, which is searched for the option or
 * path a user would need.
 */
#include "app/user_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "app/options.h"
#include "support/harness.h"

namespace tov {
namespace {

TEST(UserData, DirectoryFromTheEnvironment) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* dir;  // nullptr: no directory
  };
  // An absolute first value wins and gets /tovertal added. When it is unset, empty or relative,
  // the home value is used with /.local/share/tovertal. In the last row both are relative, so
  // there is no directory.
  const Case cases[] = {
      {"/srv/juf/data", "/home/juf", "/srv/juf/data/tovertal"},
      {nullptr, "/home/juf", "/home/juf/.local/share/tovertal"},
      {"", "/home/juf", "/home/juf/.local/share/tovertal"},
      {"data", "/home/juf", "/home/juf/.local/share/tovertal"},  // relative: ignored
      {"/srv/data", nullptr, "/srv/data/tovertal"},
      {nullptr, nullptr, nullptr},
      {"data", "juf", nullptr},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto dir = userDataDirectory(c.xdg, c.home, error);
    // A std::string may not be built from a null pointer, so unset values get a label.
    const std::string what =
        std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)");
    if (c.dir) {
      ASSERT_TRUE(dir) << what;
      EXPECT_EQ(dir->string(), c.dir) << what;
    } else {
      EXPECT_FALSE(dir) << what;
      EXPECT_NE(error.find("--data"), std::string::npos) << error;
    }
  }
}

TEST(UserData, CreatedForTheUserAlone) {
  const auto base = testing::freshDirectory("user-data");
  const auto dir = base / ".local" / "share" / "tovertal";
  std::string error;
  ASSERT_TRUE(createPrivateDirectory(dir, error)) << error;
  // Parents made along the way must be as closed as the last directory.
  for (const auto& made : {base / ".local", base / ".local" / "share", dir}) {
    struct stat st {};
    ASSERT_EQ(::stat(made.c_str(), &st), 0) << made;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
  }
  // A second start finds it there.
  EXPECT_TRUE(createPrivateDirectory(dir, error)) << error;
  // A file in the way is reported.
  std::ofstream(base / "taken") << "x";
  EXPECT_FALSE(createPrivateDirectory(base / "taken" / "tovertal", error));
  EXPECT_NE(error.find("taken"), std::string::npos) << error;
}

TEST(UserData, OptionNamesNoDirectoryAndExcludesData) {
  Options o;
  std::string error;
  ASSERT_TRUE(parseOptions({"--user-data", "--headless"}, o, error));
  EXPECT_TRUE(o.userData);
  // Parsing only sets the flag; dataDir keeps its default.
  EXPECT_EQ(o.dataDir, ".");
  Options p;
  EXPECT_FALSE(parseOptions({"--data", "/tmp/x", "--user-data"}, p, error));
  EXPECT_NE(error.find("--user-data"), std::string::npos);
}

}  // namespace
}  // namespace tov
