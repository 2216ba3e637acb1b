// The level browser and the export, used through the main window's fields
// and buttons as an author does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor/EditLevelItemView.h"
#include "editor/EditorData.h"
#include "editor/EditorLevelList.h"
#include "editor/EditorListWindow.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "format/LevelPack.h"
#include "tests/editor/EditorFixture.h"
#include "windows/UIManager.h"

namespace bt::test {
namespace {

namespace fs = std::filesystem;

// A level with no objects, for places where only the existence of the file matters.
const char* kDocA = "{\"tutorialHint\":\"\",\"root\":[]}";

class BrowserTest : public EditorTest {
 protected:
  // Looked up afresh on each call; a null result is how the tests see that the browser has closed.
  EditorListWindow* Browser() { return UIManager::GetInst(false)->GetOpenWindow<EditorListWindow>(); }

  // Each caller picks a different size, so the texture width later tells whose thumbnail an entry
  // shows. A failed ASSERT here leaves only this helper, not the calling test.
  static void Thumbnail(const std::string& folder, const std::string& key, int size) {
    fs::create_directories(folder + "/LevelTexture");
    ASSERT_TRUE(Image(size, size, Rgba8{200, 40, 40, 255}).SavePNG(folder + "/LevelTexture/" + key + ".png"));
  }

  /// The visible entry showing `number`, or null.
  EditLevelItemView* Entry(const std::string& number) {
    // The list can hold views that are not shown at the moment, hence the check for active ones.
    // The browser must be open, as its pointer is used unchecked.
    for (EditLevelItemView* v : Browser()->itemList)
      if (v->node()->ActiveInHierarchy() && v->levelNum->text == number) return v;
    return nullptr;
  }

  // The key is typed before the tap because the browser reads it on opening: a key inside the
  // range decides where the list is scrolled to, while one outside it opens the list at the start.
  void OpenBrowser(const std::string& start, const std::string& end, const std::string& key) {
    Type(Window().levelListStartIn, start);
    Type(Window().levelListEndIn, end);
    Type(Window().levelNumIn, key);
    Tap(CentreOf(Window().levelListBtn->node()));
  }
};

TEST_F(BrowserTest, ShowsTheRangeWithThumbnailsAndOpensTheTappedLevel) {
  ASSERT_TRUE(EditorData::SaveJsonData("1001", kDocA));
  // Written exactly as the stage serialises it, field order and number format included, since the
  // test ends by comparing the two as plain strings.
  std::string doc3 =
      "{\"tutorialHint\":\"three\",\"root\":[{\"sx\":1,\"sy\":1,\"r\":0,\"px\":2,\"py\":1,"
      "\"prefabType\":\"\",\"type\":\"Duck\"}]}";
  ASSERT_TRUE(EditorData::SaveJsonData("1003", doc3));
  Thumbnail(levelFolder, "1001", 64);
  Thumbnail(levelFolder, "1003", 32);

  OpenBrowser("1001", "1100", "");
  ASSERT_NE(Browser(), nullptr);
  // The range includes both ends: 1100 - 1001 + 1 = 100. Ids without a file count too, and the
  // number is that of the entries in the list, not of the views made for them.
  EXPECT_EQ(Browser()->scrollList->Count(), 100);
  EXPECT_EQ(Browser()->pathIn->text(), levelFolder);
  // The first entries in order, each with its own thumbnail or none.
  ASSERT_NE(Entry("1001"), nullptr);
  ASSERT_NE(Entry("1002"), nullptr);
  ASSERT_NE(Entry("1003"), nullptr);
  // Fatal on failure, because the next line reads through the texture.
  ASSERT_TRUE(Entry("1001")->rawImage->texture);
  EXPECT_EQ(Entry("1001")->rawImage->texture->width(), 64);
  EXPECT_FALSE(Entry("1002")->rawImage->texture) << "no thumbnail: number only";
  EXPECT_EQ(Entry("1003")->rawImage->texture->width(), 32);
  EXPECT_EQ(Entry("1100"), nullptr) << "only the visible entries exist as views";

  // A thumbnail saved while the browser is open shows on the next binding.
  Thumbnail(levelFolder, "1002", 16);
  // Binds the visible entries again without reopening the window; the entry is then looked up anew
  // rather than kept from before.
  Browser()->scrollList->UpdateShow();
  ASSERT_TRUE(Entry("1002")->rawImage->texture);

  Tap(CentreOf(Entry("1003")->node()));
  // One tap does three things: it closes the browser, puts the key in the main window's field and
  // loads the level.
  EXPECT_EQ(Browser(), nullptr);
  EXPECT_EQ(Window().levelNumIn->text(), "1003");
  EXPECT_EQ(Stage()->GetJson(), doc3);
}

TEST_F(BrowserTest, OpensScrolledToTheLevelInHandOrAtTheStart) {
  OpenBrowser("1001", "1100", "1061");
  ASSERT_NE(Browser(), nullptr);
  // A positive y means the content has moved up from its start. 1061 is the 61st of 100 entries,
  // far enough down for 1001 to have left the view.
  EXPECT_GT(Browser()->scrollList->node()->GetComponent<ui::RectTransform>()->anchoredPosition.y, 0);
  EXPECT_NE(Entry("1061"), nullptr);
  EXPECT_EQ(Entry("1001"), nullptr);
  Tap(CentreOf(Browser()->close->node()));
  ASSERT_EQ(Browser(), nullptr);

  // A key outside the range opens at the start; choosing a level whose file
  // is missing gives an empty stage.
  ASSERT_NE(PullOut("Duck", {0, 0, 0}), nullptr);
  // The range fields still hold 1001 to 1100 from the first opening, so 5000 lies outside them.
  Type(Window().levelNumIn, "5000");
  Tap(CentreOf(Window().levelListBtn->node()));  // warns about the unsaved duck
  // The first tap only gave the warning; repeating it goes ahead and opens the browser.
  Tap(CentreOf(Window().levelListBtn->node()));
  ASSERT_NE(Browser(), nullptr);
  ASSERT_NE(Entry("1001"), nullptr);
  Tap(CentreOf(Entry("1002")->node()));
  // The unsaved duck is gone as well: a missing file chosen here clears the stage, whereas the
  // main window's load button refuses it and keeps the level in hand.
  EXPECT_EQ(Stage()->GetJson(), "");
  EXPECT_EQ(LiveCount(), 0);
}

TEST_F(BrowserTest, ChangingTheFolderRefreshesThumbnailsAtOnce) {
  Thumbnail(levelFolder, "1001", 64);
  // Forward slashes on every platform, because this text is typed into the field and later
  // compared as a string.
  std::string other = (TempDir() / "other").generic_string();
  Thumbnail(other, "1002", 48);
  OpenBrowser("1001", "1010", "");
  ASSERT_NE(Browser(), nullptr);
  ASSERT_TRUE(Entry("1001")->rawImage->texture);

  // Empty text and the unchanged folder do nothing.
  Type(Browser()->pathIn, "");
  Tap(CentreOf(Browser()->sureBtn->node()));
  EXPECT_EQ(EditorScene::Inst->levelFilePath(), levelFolder);
  Type(Browser()->pathIn, levelFolder);
  Tap(CentreOf(Browser()->sureBtn->node()));
  EXPECT_EQ(EditorScene::Inst->levelFilePath(), levelFolder);

  Type(Browser()->pathIn, other);
  Tap(CentreOf(Browser()->sureBtn->node()));
  ASSERT_NE(Browser(), nullptr) << "the browser stays open";
  EXPECT_EQ(EditorScene::Inst->levelFilePath(), other);
  // The two folders hold thumbnails for different keys, so a proper refresh must both remove the
  // picture of 1001 and bring in that of 1002. Checking only one of them would miss a stale or an
  // unread folder.
  EXPECT_FALSE(Entry("1001")->rawImage->texture);
  ASSERT_TRUE(Entry("1002")->rawImage->texture);
  EXPECT_EQ(Entry("1002")->rawImage->texture->width(), 48);
  EXPECT_EQ(EditorData::GetPath(true), other) << "later file operations use the new folder";
}

TEST_F(BrowserTest, ExportThroughTheWindowWritesAPackTheReaderLoads) {
  std::string doc1 = "{\"tutorialHint\":\"a\",\"root\":[]}";
  std::string doc3 = "{\"tutorialHint\":\"c\",\"root\":[]}";
  ASSERT_TRUE(EditorData::SaveJsonData("1001", doc1));
  ASSERT_TRUE(EditorData::SaveJsonData("1003", doc3));
  // An empty field only says what is missing.
  Tap(CentreOf(Window().LevelSaveAllBtn->node()));
  // Also shows that no output folder exists yet, so the single pack found below comes from the
  // second tap.
  EXPECT_FALSE(fs::exists(levelFolder + "/OfficialJson"));

  // Only the end is typed; the export begins at 1001, so the range is 1001 to 1003.
  Type(Window().saveAllIn, "1003");
  Tap(CentreOf(Window().LevelSaveAllBtn->node()));
  std::vector<fs::path> packs;
  // The pack is found by listing the folder, so the test depends on its extension and not on its
  // file name.
  for (auto& e : fs::directory_iterator(levelFolder + "/OfficialJson")) packs.push_back(e.path());
  ASSERT_EQ(packs.size(), 1u);
  EXPECT_EQ(packs[0].extension(), ".bytes");
  std::ifstream in(packs[0], std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LevelPackContents pack = LevelPack::Read(bytes);
  // The count and the number of entries may differ: three ids in the range, two with a file. A
  // reader must not use the count to index the entries.
  EXPECT_EQ(pack.count, 3);  // the size of the range, 1002 missing
  ASSERT_EQ(pack.entries.size(), 2u);
  EXPECT_EQ(pack.entries[0].key, "1001");
  EXPECT_EQ(pack.entries[0].json, doc1);
  EXPECT_EQ(pack.entries[1].key, "1003");
  EXPECT_EQ(pack.entries[1].json, doc3);
}

}  // namespace
}  // namespace bt::test
