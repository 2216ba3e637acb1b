// The interface language as an installation chooses it: the settings asset's
// Language, overridden by the settings file's "language". The texts and the
// reminder texts follow it; it is read once, when the first table is filled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/MessageTemplate.h"
#include "content/StringsTemplate.h"
#include "content/TableLanguage.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/resources/Resources.h"
#include "profile/Utils.h"
#include "tests/support/TestEngine.h"

using namespace bt;
namespace fs = std::filesystem;

namespace {

class LanguageSetting : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRoot = Resources::Root();
    dir = test::MakeTempDir("language");
    Resources::SetRoot(dir);
  }
  void TearDown() override {
    Resources::SetRoot(oldRoot);
    Settings::SetCurrent(Settings{});
    TableLanguage::SetName(std::string(TableLanguage::kDefault));
    StringsTemplate::Reset();
    MessageTemplate::Reset();
    fs::remove_all(dir);
  }
  /// An installation: its settings asset (none when empty) and its settings file; the game starts.
  void Install(const std::string& asset, const std::string& settings) {
    fs::remove(dir / "SettingAsset.json");
    if (!asset.empty()) std::ofstream(dir / "SettingAsset.json") << asset;
    Settings::SetCurrent(Settings::Parse(settings));
    TableLanguage::Restore();
    StringsTemplate::Reset();
    MessageTemplate::Reset();
  }
  fs::path oldRoot, dir;
};

TEST_F(LanguageSetting, TheSettingsFileOverridesTheAssetAndTheTextsFollow) {
  struct Case {
    const char* asset;
    const char* settings;
    bool chinese;
    bool warns;
  };
  const Case cases[] = {
      {R"({"Language": "Chinese"})", "", true, false},
      {R"({"Language": "English"})", "", false, false},
      {R"({"Language": "Chinese"})", "language = English", false, false},
      {R"({"Language": "English"})", "language = chinese", true, false},  // compared in lower case
      {R"({"Language": "ChineseSimplified"})", "", false, false},          // the name itself, not a prefix
      {R"({"Language": "English"})", "language = zh-CN", false, true},     // not a name: the asset decides
      {"", "", true, true},                                                 // no asset: Chinese, said
      {R"({"Language": 7})", "", true, true},
      {"not json", "", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.asset) + " / " + c.settings);
    LogCapture log;
    Install(c.asset, c.settings);
    // The four rows that differ, and the row only the other languages have.
    EXPECT_EQ(Utils::GetString("@Cancel"), c.chinese ? "退出" : "取消");
    EXPECT_EQ(Utils::GetString("@InSpin"), c.chinese ? "旋转中" : "在旋转中");
    EXPECT_EQ(StringsTemplate::Tem("@next") == nullptr, c.chinese);
    EXPECT_EQ(Utils::GetString("@level", 3), "关卡 3");
    // The reminders too.
    const MessageTemplate* nextDay = MessageTemplate::Tem("notify:nextday");
    ASSERT_NE(nextDay, nullptr);
    EXPECT_EQ(nextDay->Text.rfind(c.chinese ? "💞你的朋友" : "💞Time to challenge!", 0), 0u) << nextDay->Text;
    EXPECT_EQ(log.Count("language: "), c.warns ? 1u : 0u);
  }
}

TEST_F(LanguageSetting, TheChoiceIsReadOnceForTheRun) {
  Install(R"({"Language": "English"})", "");
  EXPECT_EQ(Utils::GetString("@Cancel"), "取消");
  // Changed under a running game: the tables filled again keep the language read.
  std::ofstream(dir / "SettingAsset.json", std::ios::trunc) << R"({"Language": "Chinese"})";
  Settings::SetCurrent(Settings::Parse("language = Chinese"));
  StringsTemplate::Reset();
  MessageTemplate::Reset();
  EXPECT_EQ(Utils::GetString("@Cancel"), "取消");
  EXPECT_EQ(TableLanguage::Name(), "English");
}

TEST(LanguageAsset, TheShippedAssetNamesChinese) {
  // The game's own asset, as the build ships it.
  Settings::SetCurrent(Settings{});
  TableLanguage::Restore();
  EXPECT_EQ(TableLanguage::Name(), "Chinese");
  TableLanguage::SetName(std::string(TableLanguage::kDefault));
}

}  // namespace
