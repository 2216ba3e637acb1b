// The back key, the quit dialog and its two buttons.
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/screens/ScreensFixture.h"
#include "windows/QuitView.h"

namespace bt::test {
namespace {

// What the game scene does every frame.
class BackKeyWatcher : public Component {
 public:
  void Update() override { QuitView::OpenOnBackKey(); }
};

int OpenQuitViews(UIManager& m) {
  int n = 0;
  for (auto& v : m.viewList) n += v && dynamic_cast<QuitView*>(v.Get()) ? 1 : 0;
  return n;
}

TEST_F(ScreensTest, BackTwiceOpensOneQuitDialogAndCancelClosesIt) {
  UIManager& m = Manager();
  Node::Create("GameScene")->AddComponent<BackKeyWatcher>();
  PressKey(Key::Back);
  PressKey(Key::Back);
  EXPECT_EQ(OpenQuitViews(m), 1);
  auto* quit = m.GetOpenWindow<QuitView>();
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(quit->Find<ui::Text>("Panel/@GameQuit")->text, "你确定要退出吗?");
  EXPECT_EQ(quit->Find<ui::Text>("Btn_ok/@Ok")->text, "好的");
  // The Chinese text table's "@Cancel" reads "quit"; on the button that
  // keeps the game running it would tell the player the opposite.
  auto* cancelLabel = quit->Find<ui::Button>("Btn_Cancel")->node()->GetComponentInChildren<ui::Text>();
  ASSERT_NE(cancelLabel, nullptr);
  EXPECT_EQ(cancelLabel->text, "取消");

  TapNode(quit->Find<ui::Button>("Btn_Cancel")->node());
  EXPECT_EQ(m.GetOpenWindow<QuitView>(), nullptr);
  EXPECT_FALSE(engine().QuitRequested());
  // Back again opens a new one; its OK button quits.
  PressKey(Key::Back);
  quit = m.GetOpenWindow<QuitView>();
  ASSERT_NE(quit, nullptr);
  TapNode(quit->Find<ui::Button>("Btn_ok")->node());
  EXPECT_TRUE(engine().QuitRequested());
}

TEST_F(ScreensTest, QuitDialogDrawsItsPanelAndButtonsInTheGamesColours) {
  Screen::SetSize(768, 1024);
  auto* quit = UIManager::OpenWindow<QuitView>();
  ASSERT_NE(quit, nullptr);
  engine().RunFrames(1);
  RenderSystem::Get().RenderFrame();
  auto shot = RenderSystem::Get().ReadScreen();
  ASSERT_TRUE(shot) << shot.error();
  if (const char* out = std::getenv("BRIMTIDE_SCREENSHOT_DIR")) (void)shot->SavePNG(std::string(out) + "/QuitView.png");
  auto at = [&](const char* path) {
    Vec2 p = ScreenCentre(quit->node()->Find(path));
    return shot->AtBottomUp(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  // Sky-blue panel (just above its centre, off the text), yellow OK button, pale cancel button.
  Vec2 panel = ScreenCentre(quit->node()->Find("Panel"));
  auto sky = shot->AtBottomUp(static_cast<int>(panel.x) - 200, static_cast<int>(panel.y));
  EXPECT_GT(sky.b, sky.r + 40);
  auto ok = at("Btn_ok");
  EXPECT_GT(ok.r, 200);
  EXPECT_GT(ok.g, 120);
  EXPECT_LT(ok.b, 120);
  auto cancel = at("Btn_Cancel");
  EXPECT_GT(cancel.b, 200);
  // Outside the panel the dim backdrop darkens the screen.
  auto dim = shot->AtBottomUp(10, 10);
  EXPECT_LT(dim.r + dim.g + dim.b, 150);
}

}  // namespace
}  // namespace bt::test
