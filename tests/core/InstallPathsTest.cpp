// Where an installed program finds the game's data: the data folder beside
// its prefix, wherever the prefix is, and nothing that merely looks like one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/resources/InstallPaths.h"
#include "tests/support/TestEngine.h"

using namespace bt;
namespace fs = std::filesystem;

TEST(InstallPathsTest, FindsTheDataFolderBesideThePrefixOnlyWhenItHoldsAssets) {
  struct Case {
    const char* what;
    const char* exe;      // below the temporary prefix
    const char* made;     // folder created below the prefix ("" = none)
    const char* found;    // expected data folder below the prefix ("" = none)
  };
  const Case cases[] = {
      {"the game in games/", "games/brimtide", "share/brimtide/assets", "share/brimtide"},
      {"a tool in bin/", "bin/brimtide-solve", "share/brimtide/assets", "share/brimtide"},
      {"a prefix inside a package root", "root/usr/games/brimtide", "root/usr/share/brimtide/assets",
       "root/usr/share/brimtide"},
      {"a data folder without assets", "games/brimtide", "share/brimtide/levels", ""},
      {"a build tree", "app/brimtide", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path prefix = test::MakeTempDir("install-paths");
    fs::create_directories((prefix / c.exe).parent_path());
    if (*c.made) fs::create_directories(prefix / c.made);
    auto found = InstallPaths::DataDirBeside(prefix / c.exe);
    if (*c.found) {
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(*found, (prefix / c.found).lexically_normal());
    } else {
      EXPECT_FALSE(found.has_value()) << found->string();
    }
    fs::remove_all(prefix);
  }
}

TEST(InstallPathsTest, ABuildTreeReadsTheSourceLevels) {
  // The test binaries live in the build tree: no installed data beside them.
  EXPECT_FALSE(InstallPaths::DataDir().has_value());
  EXPECT_EQ(InstallPaths::LevelsDir(), fs::path(BRIMTIDE_SOURCE_LEVELS));
}
