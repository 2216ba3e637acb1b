// The player's progress, with the game started as the binary starts it: a
// profile that cannot be saved is announced once on screen (and the damaged
// file left as it is), and a won level is on disk the moment it is won.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/game/GameSetup.h"
#include "app/windows/GameWindows.h"
#include "app/windows/ProfileStoreNotice.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/LevelStage.h"
#include "profile/UserModel.h"
#include "scene/GameScene.h"
#include "screens/HomeView.h"
#include "tests/store/EnvGuard.h"
#include "tests/support/GameGlobals.h"
#include "tests/support/TestEngine.h"
#include "tests/support/UiTap.h"
#include "windows/SaveProblemView.h"
#include "windows/UIManager.h"

namespace bt::test {
namespace {

namespace fs = std::filesystem;

class ProfileSafety : public EngineTest {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    EngineTest::SetUp();
    Screen::SetSize(768, 1024);
    env.Set("BRIMTIDE_DATA_DIR", TempDir().c_str());
  }
  void TearDown() override {
    LevelStage::DestroyWorld(false);
    EngineTest::TearDown();
    UserModel::DestroyInst();
    Store::Close();
    ResetGameGlobals();
  }
  fs::path ProfileFile() { return TempDir() / Store::kFileName; }

  // What the game binary does at start-up, up to its first screen.
  void StartTheGame() {
    RegisterGameComponents();
    RegisterGameKinds();
    RegisterGameWindows();
    storeSaves = OpenProfileStore();
    UserModel::DestroyInst();
    ASSERT_TRUE(UserModel::Inst().LoadLevelData());
    RegisterGameScene();
    engine().LoadScene("GameScene");
    engine().RunFrames(3);
    manager = UIManager::GetInst(true);
    ASSERT_NE(manager, nullptr);
  }
  std::vector<SaveProblemView*> Notices() const {
    std::vector<SaveProblemView*> out;
    for (auto& v : manager->viewList)
      if (auto* n = dynamic_cast<SaveProblemView*>(v.Get()); n && !n->IsClosed()) out.push_back(n);
    return out;
  }
  void Tap(Node* n) { TapAt(engine(), ScreenCentreOf(n)); }

  EnvGuard env;
  bool storeSaves = false;
  UIManager* manager = nullptr;
};

TEST_F(ProfileSafety, ADamagedProfileIsAnnouncedOnceAboveTheHomeWindowAndLeftUntouched) {
  // A profile whose pages were scribbled over: SQLite's header, then noise.
  const std::string damaged = std::string("SQLite format 3") + std::string(4000, '\xA5');
  {
    std::ofstream out(ProfileFile(), std::ios::binary);
    out << damaged;
  }
  StartTheGame();
  EXPECT_FALSE(storeSaves);
  ASSERT_NE(manager->GetOpenWindow<HomeView>(), nullptr);
  auto notices = Notices();
  ASSERT_EQ(notices.size(), 1u);
  SaveProblemView* notice = notices[0];
  // Above every other window, where the player sees it first.
  Node* root = manager->windowRoot;
  EXPECT_EQ(root->GetChild(root->ChildCount() - 1), notice->node());
  EXPECT_TRUE(notice->node()->ActiveInHierarchy());
  EXPECT_EQ(notice->Find<ui::Text>("Panel/Message")->text, "无法保存进度：存档文件已损坏");
  EXPECT_EQ(notice->Find<ui::Text>("Panel/@SaveProblemNote")->text,
            "本次游戏的进度不会被保存。\n存档文件保持原样，未被改动。");
  EXPECT_EQ(notice->Find<ui::Text>("Panel/Path")->text, ProfileFile().string());
  EXPECT_EQ(notice->Find<ui::Text>("Btn_ok/@GotIt")->text, "明白了");

  // Dismissed, it stays away, and the game plays on.
  Tap(notice->Find<ui::Button>("Btn_ok")->node());
  EXPECT_TRUE(Notices().empty());
  Tap(manager->GetOpenWindow<HomeView>()->node()->Find("Panel/btn_start"));
  engine().RunFrames(60);
  EXPECT_NE(LevelStage::CurStageInst, nullptr);
  EXPECT_TRUE(Notices().empty());

  // Nothing was written to the player's file, not even at the end.
  LevelStage::DestroyWorld(false);
  UserModel::DestroyInst();
  Store::Close();
  EXPECT_EQ(ReadFileBytes(ProfileFile()), damaged);
}

TEST_F(ProfileSafety, EachReasonReadsAsTheDialogSaysIt) {
  const std::pair<StoreProblem, const char*> reasons[] = {
      {StoreProblem::Damaged, "无法保存进度：存档文件已损坏"},
      {StoreProblem::Unwritable, "无法保存进度：存档文件无法写入"},
      {StoreProblem::Folder, "无法保存进度：无法创建存档文件夹"},
      {StoreProblem::NotAFile, "无法保存进度：存档位置不是一个文件"},
      {StoreProblem::Foreign, "无法保存进度：存档位置是其他程序的文件"},
      {StoreProblem::Other, "无法保存进度：无法打开存档文件"},
  };
  for (auto& [problem, text] : reasons) EXPECT_EQ(SaveProblemView::MessageFor(problem), text);
}

TEST_F(ProfileSafety, AGoodProfileShowsNoNotice) {
  StartTheGame();
  EXPECT_TRUE(storeSaves);
  EXPECT_TRUE(Notices().empty());
}

TEST_F(ProfileSafety, AWonLevelIsOnDiskBeforeTheResultWindowOpens) {
  StartTheGame();
  ASSERT_TRUE(storeSaves);
  Tap(manager->GetOpenWindow<HomeView>()->node()->Find("Panel/btn_start"));
  ASSERT_TRUE(engine().RunUntil([] { return LevelStage::CurStageInst != nullptr; }, 120));
  engine().RunFrames(30);
  // The finger behind the duck of the first level carries it into the tub.
  Input::Get().Press({282, 512});
  ASSERT_TRUE(engine().RunUntil(
      [] { return LevelStage::CurStageInst && LevelStage::CurStageInst->gameState() == GameState::Success; },
      60 * 12));
  Input::Get().Release();
  engine().RunFrames(1);
  // Another connection reads only what was committed: what a crash now would leave.
  auto disk = KeyValueStore::Open(ProfileFile());
  ASSERT_TRUE(disk.ok()) << disk.error();
  std::string passes = (*disk)->GetString("PassLevelName");
  EXPECT_EQ(passes.rfind("1001,", 0), 0u) << passes;
  EXPECT_NE(passes.rfind("1001,0", 0), 0u) << "the win is not on disk: " << passes;
  EXPECT_EQ((*disk)->GetString("MaxPassName"), "1002");
}

}  // namespace
}  // namespace bt::test
