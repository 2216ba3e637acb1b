// The editor's files when things go wrong: a full disk, symbolic links in the
// level folder, mistyped ranges. Driven through the main window as an author
// does, checked on the files and the on-screen message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor/EditorData.h"
#include "editor/EditorListWindow.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "mechanisms/hints/QuickHint.h"
#include "mechanisms/hints/QuickHintItem.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "windows/UIManager.h"

namespace bt::test {
namespace {

namespace fs = std::filesystem;

class EditorFileSafety : public EditorTest {
 protected:
  // Returns the raw bytes. A file that cannot be opened gives an empty string, which is why the
  // tests check for non-empty contents before comparing.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  /// The newest quick message on screen.
  static std::string Message() {
    // Either pointer may be null before the first message appears; the result is then empty text.
    return QuickHint::slef && QuickHint::slef->last ? QuickHint::slef->last->Text() : "";
  }
  // Waits until the thumbnail is done too. A save refused at once leaves the saving flag off, so
  // the loop ends without running a frame; the limit of 240 frames keeps a stuck save from hanging
  // the test.
  void SaveAs(const std::string& key) {
    Type(Window().levelNumIn, key);
    Window().SaveBtnClick();
    for (int i = 0; i < 240 && Window().IsSaving(); ++i) engine().RunFrames(1);
  }
};

TEST_F(EditorFileSafety, SavingOnAFullDiskKeepsTheOldDocumentAndThumbnail) {
  ASSERT_NE(PullOut("Duck", {0, 0, 0}), nullptr);
  SaveAs("1001");
  const fs::path doc = levelFolder + "/1001.json";
  const fs::path png = EditorData::GetSaveTexturePath() + "/1001.png";
  const std::string savedDoc = Read(doc);
  const std::string savedPng = Read(png);
  ASSERT_FALSE(savedDoc.empty());
  ASSERT_FALSE(savedPng.empty());

  ASSERT_NE(PullOut("Bathtub", {3, 0, 0}), nullptr);  // the new document is longer
  LogCapture log;
  {
    // The cap equals the length of the old document, so the longer one with the bathtub cannot
    // fit. It is lifted at the closing brace, which lets the last save of the test succeed.
    FileSizeLimit full(savedDoc.size());  // the disk fills part-way through the new one
    Window().SaveBtnClick();
    // Called directly, because a failed document save never gets as far as the thumbnail, and that
    // write has to be tried under the cap as well.
    EXPECT_FALSE(Window().SaveTex("1001", Image(64, 64, Rgba8{10, 200, 10, 255})));
  }
  EXPECT_EQ(Read(doc), savedDoc);
  EXPECT_EQ(Read(png), savedPng);
  EXPECT_FALSE(Window().IsSaving()) << "no thumbnail round after a failed save";
  EXPECT_NE(Message().find("保存失败"), std::string::npos) << Message();
  EXPECT_TRUE(log.Contains("<color=red>保存失败:</color>cannot write " + doc.string()));
  // The thumbnail folder is the reason directories are allowed; any other file, such as a partly
  // written one, counts as left behind.
  for (const auto& e : fs::directory_iterator(levelFolder))
    EXPECT_TRUE(e.path() == doc || e.is_directory()) << "left behind: " << e.path();

  SaveAs("1001");  // room again: the save goes through
  EXPECT_NE(Read(doc), savedDoc);
  EXPECT_NE(Read(doc).find("Bathtub"), std::string::npos);
}

TEST_F(EditorFileSafety, ASymbolicLinkInTheLevelFolderIsNeverWrittenThrough) {
  const fs::path outside = MakeTempDir("editor-outside");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // link is made.
  std::ofstream(outside / "target.json") << "someone else's file";
  fs::create_directories(levelFolder);
  fs::create_symlink(outside / "target.json", levelFolder + "/7001.json");
  const std::string textures = EditorData::GetSaveTexturePath();
  fs::create_directories(textures);
  // Its target does not exist, so a check that follows links would report the name as free, and a
  // plain write would then create the file outside the folder.
  fs::create_symlink(outside / "created.png", textures + "/7002.png");  // dangling

  ASSERT_NE(PullOut("Duck", {0, 0, 0}), nullptr);
  LogCapture log;
  SaveAs("7001");
  EXPECT_EQ(Read(outside / "target.json"), "someone else's file");
  // The link must survive as a link; replacing it with a regular file would spare the target but
  // still fail here.
  EXPECT_TRUE(fs::is_symlink(levelFolder + "/7001.json"));
  EXPECT_TRUE(log.Contains(levelFolder + "/7001.json is a symbolic link; not written through it"));
  EXPECT_NE(Message().find("保存失败"), std::string::npos) << Message();

  // 7002's document is written; its thumbnail's name is a dangling link.
  SaveAs("7002");
  // The two writes succeed or fail separately: the document is kept although its thumbnail is
  // refused, and the message names the thumbnail alone.
  EXPECT_TRUE(fs::is_regular_file(levelFolder + "/7002.json"));
  EXPECT_FALSE(fs::exists(outside / "created.png"));
  EXPECT_TRUE(fs::is_symlink(textures + "/7002.png"));
  EXPECT_NE(Message().find("缩略图保存失败"), std::string::npos) << Message();
  fs::remove_all(outside);
}

TEST_F(EditorFileSafety, RangesOfMoreThanTenThousandLevelsAreRefusedWithAMessage) {
  // The export to 3001000 froze the editor for a minute, logging every id.
  LogCapture log;
  Type(Window().saveAllIn, "3001000");
  Tap(CentreOf(Window().LevelSaveAllBtn->node()));
  EXPECT_FALSE(fs::exists(levelFolder + "/OfficialJson"));
  // Both ends count: 3001000 - 1001 + 1 = 3000000 ids.
  EXPECT_NE(Message().find("the range 1001..3001000 holds 3000000 level ids; at most 10000"), std::string::npos)
      << Message();
  // No id was reported missing, so the range was refused before any file was looked for.
  EXPECT_EQ(log.Count("备份文件不存在"), 0u);

  Type(Window().levelListStartIn, "1001");
  Type(Window().levelListEndIn, "3001000");
  Tap(CentreOf(Window().levelListBtn->node()));
  EXPECT_EQ(UIManager::GetInst(false)->GetOpenWindow<EditorListWindow>(), nullptr);
  EXPECT_NE(Message().find("the range 1001..3001000"), std::string::npos) << Message();
  // The loader refuses the range by itself as well, without relying on the window's check.
  EXPECT_TRUE(EditorData::LoadListData(1001, 3001000).empty());
  EXPECT_EQ(log.Count("备份文件不存在"), 0u);
  // Exactly at the limit: 11000 - 1001 + 1 = 10000 ids are accepted. Missing files still take a
  // place in the list, so its size is that of the range.
  EXPECT_EQ(EditorData::LoadListData(1001, 11000).size(), 10000u);
  EXPECT_EQ(log.Count("备份文件不存在"), 11u) << "ten missing ids one by one, then how many more";
}

}  // namespace
}  // namespace bt::test
