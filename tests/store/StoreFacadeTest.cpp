/*
 * Drives the process-wide store through its static calls: where its folder lies, how it behaves
 * once closed, and what happens when the file cannot be opened. Each test gets its own temporary
 * folder, and anything left open is closed in TearDown, so no test inherits another's store.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/store/EnvGuard.h"
#include "tests/support/TestEngine.h"

using namespace bt;
namespace fs = std::filesystem;

namespace {

using test::EnvGuard;

class StoreFacade : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::MakeTempDir("store-facade"); }
  void TearDown() override {
    // Close comes first, so the store has let go of its file before the folder is deleted.
    Store::Close();
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(StoreFacade, DataFolderFollowsTheEnvironment) {
  EnvGuard env;
  env.Set("HOME", "/home/player");
  env.Set("BRIMTIDE_DATA_DIR", nullptr);
  env.Set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(Store::DataDir(), fs::path("/home/player/.local/share/brimtide"));
  // A relative path is passed over, and the folder below HOME is used as if the variable were not
  // set.
  env.Set("XDG_DATA_HOME", "relative/ignored");
  EXPECT_EQ(Store::DataDir(), fs::path("/home/player/.local/share/brimtide"));
  env.Set("XDG_DATA_HOME", "/xdg/data");
  EXPECT_EQ(Store::DataDir(), fs::path("/xdg/data/brimtide"));
  // This wins over XDG_DATA_HOME, still set here, and is taken as it stands, with no "brimtide"
  // folder added.
  env.Set("BRIMTIDE_DATA_DIR", "/tmp/bt-data");
  EXPECT_EQ(Store::DataDir(), fs::path("/tmp/bt-data"));
  EXPECT_EQ(Store::DefaultPath(), fs::path("/tmp/bt-data/profile.db"));
}

TEST_F(StoreFacade, OpenDefaultUsesTheDataFolderAndAClosedStoreStaysClosed) {
  EnvGuard env;
  env.Set("BRIMTIDE_DATA_DIR", (dir_ / "data").c_str());
  ASSERT_TRUE(Store::OpenDefault().ok());
  Store::SetInt("Money", 5);
  EXPECT_TRUE(Store::IsDurable());
  EXPECT_TRUE(Store::Save());
  EXPECT_EQ(Store::Get().Path(), dir_ / "data" / "profile.db");
  Store::Close();

  // A write late in a teardown is refused and said; it does not open the file again.
  LogCapture log;
  EXPECT_TRUE(Store::IsClosed());
  Store::SetInt("Money", 9);
  EXPECT_TRUE(log.Contains("writing \"Money\" after the store was closed is refused"));
  EXPECT_EQ(Store::GetInt("Money", -1), -1);
  EXPECT_FALSE(Store::IsDurable());
  EXPECT_FALSE(Store::Save());

  ASSERT_TRUE(Store::OpenDefault().ok());
  EXPECT_FALSE(Store::IsClosed());
  // The saved 5 comes back, so the refused 9 was not kept for the next open either.
  EXPECT_EQ(Store::GetInt("Money"), 5);
}

TEST_F(StoreFacade, AFailedOpenIsReportedAndTheGameGoesOnInMemory) {
  LogCapture log;
  fs::path bad = dir_ / "profile.db";
  { std::ofstream(bad) << "garbage"; }
  auto r = Store::Open(bad);
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(Store::IsDurable());
  Store::SetString("LatelyLevelName", "1003");
  EXPECT_EQ(Store::GetString("LatelyLevelName"), "1003");
  EXPECT_FALSE(Store::Save());  // never reported as saved
  // Reading the file after the close shows that neither the writes, the failed save nor closing
  // replaced its contents.
  Store::Close();
  std::ifstream in(bad);
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "garbage");
}

}  // namespace
