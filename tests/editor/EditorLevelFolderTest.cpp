// Where the editor's files go: the folder named on the command line, else the
// stored "levelFilePath", else "levels" in the player's data folder (never the
// source checkout). Each case saves through the file panel as an author does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "editor/EditorData.h"
#include "engine/resources/Resources.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "tests/editor/EditorFixture.h"

namespace bt::test {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one scope.
class EnvVar {
 public:
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~EnvVar() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class LevelFolderTest : public EditorTest {
 protected:
  void TearDown() override {
    EditorScene::commandLineFolder.clear();
    EditorTest::TearDown();
  }
  // The editor started afresh, as `brimtide --editor [--levels DIR]` does.
  void Restart(const std::string& commandLine) {
    EditorScene::commandLineFolder = commandLine;
    engine().LoadScene(EditorScene::kSceneName);
    engine().RunFrames(3);
  }
  void SaveThroughThePanel(const std::string& key) {
    ASSERT_NE(PullOut("Duck", {0, 1, 0}), nullptr);
    Type(Window().levelNumIn, key);
    Tap(CentreOf(Window().LevelSaveBtn->node()));
    engine().RunFrames(20);
    ASSERT_FALSE(Window().IsSaving());
  }
};

TEST_F(LevelFolderTest, CommandLineThenStoredThenTheDataFolder) {
  const std::string data = (TempDir() / "data").generic_string();
  const std::string xdg = (TempDir() / "xdg").generic_string();
  const std::string stored = (TempDir() / "stored").generic_string();
  const std::string named = (TempDir() / "named").generic_string();
  struct Case {
    const char* what;
    std::optional<std::string> dataDir, xdgHome, storedFolder;
    std::string commandLine, expected;
  };
  const Case cases[] = {
      {"the data folder", data, xdg, std::nullopt, "", data + "/levels"},
      {"XDG data without BRIMTIDE_DATA_DIR", std::nullopt, xdg, std::nullopt, "", xdg + "/brimtide/levels"},
      {"the stored folder", data, xdg, stored, "", stored},
      {"the command line over the stored folder", data, xdg, stored, named, named},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnvVar dataEnv("BRIMTIDE_DATA_DIR", c.dataDir);
    EnvVar xdgEnv("XDG_DATA_HOME", c.xdgHome);
    if (c.storedFolder) Store::SetString(EditorScene::kLevelPathKey, *c.storedFolder);
    else Store::DeleteKey(EditorScene::kLevelPathKey);
    Restart(c.commandLine);
    std::string key = std::to_string(4001 + n++);
    SaveThroughThePanel(key);
    EXPECT_TRUE(fs::is_regular_file(c.expected + "/" + key + ".json"));
    EXPECT_TRUE(fs::is_regular_file(c.expected + "/LevelTexture/" + key + ".png"));
    // What was saved loads back from the same folder.
    Window().LoadWorld("");
    Type(Window().levelNumIn, key);
    Tap(CentreOf(Window().LevelLoadBtn->node()));
    EXPECT_EQ(LiveCount(), 1);
  }
  EXPECT_FALSE(fs::exists(fs::path(BRIMTIDE_SOURCE_LEVELS) / "4001.json")) << "nothing goes into the checkout";
}

TEST_F(LevelFolderTest, TheBuiltInLevelsKeepTheirThumbnailsWhereTheGameReadsThem) {
  Restart(BRIMTIDE_SOURCE_LEVELS);
  EXPECT_EQ(EditorData::GetPath(true), BRIMTIDE_SOURCE_LEVELS);
  EXPECT_TRUE(fs::equivalent(EditorData::GetSaveTexturePath(), Resources::Root() / "LevelConfig" / "LevelTexture"));
  // A folder chosen in the browser replaces the command line's for the rest of the run.
  EditorScene::Inst->SetLevelFilePath(levelFolder);
  EXPECT_EQ(EditorData::GetSaveTexturePath(), levelFolder + "/LevelTexture");
}

}  // namespace
}  // namespace bt::test
