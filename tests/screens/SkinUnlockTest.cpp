// The shipped skins as a player gets them: the store lists them, its watch
// button plays rewarded videos through the desktop ad host, enough of them
// unlock a skin with the new-skin dialog, and the skin put on is worn at home
// and in the next level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ads/ADSManager.h"
#include "ads/DesktopAdPresenter.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "screens/NewSkinView.h"
#include "screens/SkinStoreView.h"
#include "tests/screens/HomeFixture.h"
#include "water/DuckSkin.h"

namespace bt::test {
namespace {

class SkinVideoUnlock : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    RegisterLevelPlay();
    // The desktop ads' own windows, beside the screens' templates.
    std::filesystem::create_directory_symlink(std::filesystem::path(BRIMTIDE_SOURCE_ASSETS) / "UI" / "Ads",
                                              Resources::Root() / "UI" / "Ads");
    ADSManager::ResetState();
    ADSManager::useDesktopPresenter = true;
    ads = Node::Create("NimbusApplication")->AddComponent<ADSManager>();
    ASSERT_NE(ads->Presenter(), nullptr);
  }
  void TearDown() override {
    LevelStage::DestroyWorld(false);
    if (ads) Engine::DestroyImmediate(ads->node());
    ADSManager::ResetState();
    HomeTest::TearDown();
  }

  static std::string Label(SkinStoreView* store, const std::string& key) {
    auto* t = store->Find<ui::Text>("Panel/List/Content/Item" + key + "/Action/Label");
    return t ? t->text : "<none>";
  }
  void TapAction(SkinStoreView* store, const std::string& key) {
    TapNode(store->node()->Find("Panel/List/Content/Item" + key + "/Action"));
  }
  /// Sits through a whole rewarded video (its countdown plus a little).
  void WatchToTheEnd() {
    DesktopAdPresenter* p = ads->Presenter();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->VideoShown()) << "a video plays";
    engine().RunFrames(static_cast<int>((p->videoSeconds + 0.2f) * 60));
    ASSERT_FALSE(p->VideoShown());
  }
  static const std::string LookOn(Node* duck) {
    auto* skin = duck ? duck->GetComponent<DuckSkin>() : nullptr;
    return skin ? skin->LookName() : "<own>";
  }

  ADSManager* ads = nullptr;
};

TEST_F(SkinVideoUnlock, TheStoreListsEverySkinWithItsDuckNameAndVideos) {
  HomeView* home = OpenHome();
  TapNode(At(home, "SkinBtn"));
  auto* store = Manager().GetOpenWindow<SkinStoreView>();
  ASSERT_NE(store, nullptr);
  engine().RunFrames(2);
  EXPECT_FALSE(At(store, "Panel/Empty")->ActiveSelf());
  struct Row {
    const char *key, *name, *label;
  } rows[] = {{"101", "经典", "使用中"},      {"102", "薄荷", "观看视频0/1"}, {"103", "午夜", "观看视频0/2"},
              {"104", "玫瑰", "观看视频0/3"}, {"105", "雪花", "观看视频0/4"}, {"106", "皇家", "观看视频0/6"}};
  ASSERT_EQ(store->Items().size(), std::size(rows));
  for (const Row& r : rows) {
    std::string item = std::string("Panel/List/Content/Item") + r.key;
    EXPECT_EQ(TextAt(store, (item + "/Name").c_str()), r.name);
    EXPECT_EQ(Label(store, r.key), r.label);
    auto* preview = store->Find<ui::RawImage>(item + "/Icon/Duck");
    ASSERT_NE(preview, nullptr) << r.key;
    EXPECT_NE(preview->texture, nullptr) << r.key << ": the row shows its duck";
  }
  // Every row fits in the list (it has no scrolling): the last one is as
  // reachable as the first.
  Rect list = At(store, "Panel/List")->GetComponent<ui::RectTransform>()->WorldRect();
  for (const char* key : {"101", "106"}) {
    Rect item = At(store, (std::string("Panel/List/Content/Item") + key).c_str())->GetComponent<ui::RectTransform>()->WorldRect();
    EXPECT_GE(item.y, list.y) << key;
    EXPECT_LE(item.yMax(), list.yMax()) << key;
  }
}

TEST_F(SkinVideoUnlock, WatchingVideosUnlocksASkinThatIsWornAtHomeAndInPlay) {
  HomeView* home = OpenHome();
  TapNode(At(home, "SkinBtn"));
  auto* store = Manager().GetOpenWindow<SkinStoreView>();
  ASSERT_NE(store, nullptr);

  // A video given up counts for nothing.
  TapAction(store, "103");
  engine().Frame();
  ASSERT_TRUE(ads->Presenter()->VideoShown());
  TapNode(ads->Presenter()->node()->Find("Video/Cancel"));
  EXPECT_EQ(UserModel::WatchVideoCount(), 0);
  EXPECT_EQ(Label(store, "103"), "观看视频0/2");

  // One of two: no skin yet, but the one-video skin is paid for now.
  TapAction(store, "103");
  engine().Frame();
  WatchToTheEnd();
  EXPECT_EQ(UserModel::WatchVideoCount(), 1);
  EXPECT_EQ(Manager().GetOpenWindow<NewSkinView>(), nullptr);
  EXPECT_EQ(Label(store, "103"), "观看视频1/2");
  EXPECT_EQ(Label(store, "102"), "解锁");

  // Two of two: the skin is the player's and the dialog offers it.
  TapAction(store, "103");
  engine().Frame();
  WatchToTheEnd();
  EXPECT_EQ(UserModel::WatchVideoCount(), 2);
  EXPECT_TRUE(UserModel::IsOwnGoods("103"));
  auto* dialog = Manager().GetOpenWindow<NewSkinView>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->skin, SkinTemplate::Tem("103"));
  EXPECT_EQ(LookOn(dialog->node()->Find("mc")), "Midnight");
  EXPECT_EQ(TextAt(dialog, "Panel/Name"), "午夜") << "the dialog names the skin it offers";
  TapNode(At(dialog, "Btn/Use"));
  EXPECT_EQ(UserModel::UsedSkinKey(), "103");
  EXPECT_EQ(Label(store, "103"), "使用中");

  // The skin already paid for is taken with one tap, no video; declining keeps the skin worn.
  TapAction(store, "102");
  engine().Frame();
  EXPECT_FALSE(ads->Presenter()->VideoShown());
  dialog = Manager().GetOpenWindow<NewSkinView>();
  ASSERT_NE(dialog, nullptr);
  TapNode(At(dialog, "Btn/NoUse"));
  EXPECT_TRUE(UserModel::IsOwnGoods("102"));
  EXPECT_EQ(UserModel::UsedSkinKey(), "103");
  EXPECT_EQ(Label(store, "102"), "使用");
  EXPECT_EQ(UserModel::WatchVideoCount(), 2);

  TapNode(At(store, "Panel/Close"));
  ASSERT_TRUE(home->node()->ActiveSelf());
  EXPECT_EQ(LookOn(At(home, "Panel/mc")), "Midnight");
  EXPECT_NE(At(home, "Panel/mc")->GetComponentInChildren<DuckSkin>(), nullptr);

  TapNode(At(home, "Panel/btn_start"));
  engine().RunFrames(40);
  ASSERT_NE(LevelStage::CurStageInst, nullptr);
  EXPECT_EQ(LookOn(LevelStage::CurStageInst->GameObjParent->Find("Duck")), "Midnight");
}

// The store as drawn, over the home's sky and sea: every duck, accessory and all, sits inside its round
// frame with a margin, and nothing of it reaches past the ring onto the row
// or its name. The rows' ducks once spilled out: heads cut at the top, beaks
// over the ring, tails over the rows' left borders.
TEST_F(SkinVideoUnlock, EveryDuckSitsInsideItsFrame) {
  HomeView* home = OpenHome();
  TapNode(At(home, "SkinBtn"));
  auto* store = Manager().GetOpenWindow<SkinStoreView>();
  ASSERT_NE(store, nullptr);
  engine().RunFrames(3);
  RenderSystem::Get().RenderFrame();
  auto shot = RenderSystem::Get().ReadScreen();
  ASSERT_TRUE(shot) << shot.error();
  std::string file = (MakeTempDir("skin-store") / "store.png").string();
  ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(file));
  std::printf("skin store: %s\n", file.c_str());
  if (const char* keep = std::getenv("BRIMTIDE_KEEP_SHOTS")) {
    EXPECT_TRUE(RenderSystem::Get().SaveScreenshot((std::filesystem::path(keep) / "skin-store.png").string()));
  }
  auto pixel = [&](Vec2 at) { return shot->AtBottomUp(static_cast<int>(at.x), static_cast<int>(at.y)); };
  // The frame's and the row's own pale blue-white; a duck colour is not.
  auto pale = [](Rgba8 c) { return c.r > 185 && c.g > 205 && c.b > 225; };
  // Around the panel the home's sky and sea show, dimmed, not a flat slate.
  for (Vec2 corner : {Vec2{20, 1004}, Vec2{20, 150}}) {
    Rgba8 c = pixel(corner);
    EXPECT_TRUE(c.b > 140 && c.b > c.r + 60) << "no sky or sea behind the store at " << corner.x << "," << corner.y;
  }
  for (const SkinTemplate& skin : SkinTemplate::Dic()) {
    if (skin.key == "105") continue;  // the snow-white duck is as pale as its frame
    SCOPED_TRACE(skin.key);
    Node* icon = At(store, ("Panel/List/Content/Item" + skin.key + "/Icon").c_str());
    ASSERT_NE(icon, nullptr);
    Rect r = icon->GetComponent<ui::RectTransform>()->ScreenRect();
    Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    float radius = r.width * 0.5f;
    for (int a = 0; a < 16; ++a) {
      Vec2 dir{std::cos(a * 3.14159265f / 8), std::sin(a * 3.14159265f / 8)};
      EXPECT_TRUE(pale(pixel(c + dir * (radius * 0.88f)))) << "the duck reaches the ring at " << a * 22.5f << "°";
      EXPECT_TRUE(pale(pixel(c + dir * (radius * 1.06f)))) << "the duck spills past the ring at " << a * 22.5f << "°";
    }
    EXPECT_FALSE(pale(pixel(c))) << "the frame shows its duck";
    Rect name = At(store, ("Panel/List/Content/Item" + skin.key + "/Name").c_str())
                    ->GetComponent<ui::RectTransform>()
                    ->ScreenRect();
    EXPECT_GT(name.x, r.xMax() + 5) << "the name starts clear of the frame";
  }
}

}  // namespace
}  // namespace bt::test
