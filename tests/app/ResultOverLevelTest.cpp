// The first level won the way its hint shows (hold at the finger for as long
// as it says), then the result window and the three-star offer looked at as
// the player sees them, on a portrait, a tall and a landscape screen with the
// ad banner up: the card leaves the Duck in its tub in view, the picture
// behind it is the level where the player saw it (not squeezed above the
// banner) and without the tutorial board, and every control is whole on the
// screen and apart from the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsCommon.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/LevelUIView.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "mechanisms/hints/HintObj.h"
#include "profile/UserModel.h"
#include "scene/GameScene.h"
#include "screens/LevelPicture.h"
#include "screens/ResultView.h"
#include "screens/ThreeStarView.h"
#include "tests/app/ShippedGame.h"
#include "water/Bathtub.h"
#include "water/Duck.h"
#include "windows/UIManager.h"

namespace bt::test {
namespace {

struct Shape {
  const char* name;
  int w, h;
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}
Rect Union(const Rect& a, const Rect& b) {
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}
std::string Describe(const Rect& r) {
  return "[" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
         std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + "]";
}

class ResultOverLevel : public ShippedGameTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    ShippedGameTest::SetUp();
    StartShippedGame(GetParam().w, GetParam().h);
  }

  static UIManager* Manager() { return UIManager::GetInst(false); }
  static Rect Px(Node* n) { return n->GetComponent<ui::RectTransform>()->ScreenRect(); }
  int FramesUntil(const std::function<bool()>& done, int max) {
    for (int f = 0; f < max; ++f) {
      if (done()) return f;
      engine().RunFrames(1);
    }
    return done() ? max : -1;
  }
  /// What a level object's shown sprites cover on the screen.
  static std::optional<Rect> OnScreen(Node* object) {
    std::optional<Rect> box;
    for (auto* sr : object->GetComponentsInChildren<SpriteRenderer>()) {
      Rect local = sr->LocalBounds();
      const Affine2& m = sr->node()->WorldMatrix();
      for (Vec2 c : {Vec2{local.x, local.y}, Vec2{local.xMax(), local.yMax()}, Vec2{local.x, local.yMax()},
                     Vec2{local.xMax(), local.y}}) {
        Vec2 w = m.Apply(c);
        Vec3 s = Camera::main()->WorldToScreenPoint({w.x, w.y, 0});
        Rect p{s.x, s.y, 0, 0};
        box = box ? Union(*box, p) : p;
      }
    }
    return box;
  }
  template <class T>
  static std::optional<Rect> Where() {
    std::optional<Rect> box;
    if (LevelStage* stage = LevelStage::CurStageInst)
      for (auto& ref : stage->loadedObj)
        if (auto* obj = dynamic_cast<T*>(ref.Get()))
          if (auto r = OnScreen(obj->node())) box = box ? Union(*box, *r) : *r;
    return box;
  }
  /// Dark text pixels (the board's letters) inside `r` of a bottom-up picture.
  static int DarkPixels(const Image& img, const Rect& r) {
    int dark = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(img.height(), static_cast<int>(r.yMax())); ++y)
      for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(img.width(), static_cast<int>(r.xMax())); ++x) {
        Rgba8 p = img.AtBottomUp(x, y);
        dark += p.r < 100 && p.g < 110 && p.b < 120;
      }
    return dark;
  }
  void ExpectWhole(Node* n, const std::string& what) {
    ASSERT_NE(n, nullptr) << what;
    EXPECT_TRUE(n->ActiveInHierarchy()) << what << " is hidden";
    Rect r = Px(n);
    EXPECT_GE(r.x, -1) << what << " " << Describe(r);
    EXPECT_LE(r.xMax(), GetParam().w + 1) << what << " " << Describe(r);
    EXPECT_LE(r.yMax(), GetParam().h + 1) << what << " " << Describe(r);
    EXPECT_GE(r.y, AdsCommon::GetAdsRealSize().y - 1) << what << " lies under the banner " << Describe(r);
  }
  void ExpectApart(BaseView* view, const std::vector<std::string>& paths) {
    for (size_t i = 0; i < paths.size(); ++i)
      for (size_t j = i + 1; j < paths.size(); ++j) {
        Rect a = Px(view->node()->Find(paths[i])), b = Px(view->node()->Find(paths[j]));
        EXPECT_FALSE(Overlap(a, b)) << paths[i] << " " << Describe(a) << " over " << paths[j] << " " << Describe(b);
      }
  }
  /// The card a window shows: its panel and the ribbon on top.
  static Rect Card(BaseView* view) {
    return Union(Px(view->node()->Find("Panel")), Px(view->node()->Find("Panel/Header")));
  }
};

TEST_P(ResultOverLevel, TheCardLeavesTheDuckInItsTubInViewOverThePictureOfTheLevelAsPlayed) {
  if (HasFatalFailure()) return;
  LevelData* data = UserModel::Inst().GetLevelData("1001");
  ASSERT_NE(data, nullptr);
  Manager()->CloseAllWindow();
  GameScene::scene->PlayLevel(*data, StartType::LevelList);
  ASSERT_GE(FramesUntil(
                [] {
                  return Manager()->GetOpenWindow<LevelUIView>() &&
                         !Manager()->transitionImage->node()->ActiveInHierarchy();
                },
                180),
            0);

  // The board over the level as the player reads it.
  std::optional<Rect> board = Where<HintObj>();
  ASSERT_TRUE(board);
  RenderSystem::Get().RenderFrame();
  auto before = RenderSystem::Get().ReadScreen();
  ASSERT_TRUE(before) << before.error();
  ASSERT_GT(DarkPixels(*before, *board), 50) << "the tutorial board shows its text while the level plays";

  // Hold where the hint's finger points (the ledge behind the Duck) as long as it says.
  Vec3 at = Camera::main()->WorldToScreenPoint({-8.5f, 9.5f, 0});
  Input::Get().Press({at.x, at.y});
  engine().RunFrames(374);
  Input::Get().Release({at.x, at.y});

  // Until the result opens, where the Duck and the tub are on the screen.
  std::optional<Rect> duckAndTub;
  ASSERT_GE(FramesUntil(
                [&] {
                  if (auto d = Where<Duck>(), t = Where<Bathtub>(); d && t) duckAndTub = Union(*d, *t);
                  return Manager()->GetOpenWindow<ResultView>() != nullptr;
                },
                900),
            0)
      << "level 1 was not won";
  ASSERT_TRUE(duckAndTub);
  ResultView* result = Manager()->GetOpenWindow<ResultView>();
  ASSERT_GE(FramesUntil([&] { return result->ButtonsShown(); }, 600), 0);
  engine().RunFrames(30);  // the buttons pop in

  // The moment the player earned: the Duck and its tub clear of the card.
  EXPECT_FALSE(Overlap(Card(result), *duckAndTub))
      << "the card " << Describe(Card(result)) << " covers the Duck and the tub " << Describe(*duckAndTub);
  for (const char* c : {"Panel/Button/btn_next", "Panel/Button/btn_restart", "Panel/Button/btn_List", "Top/btn_back",
                        "Top/StarNum", "Panel/tx_level", "Panel/StarControl"})
    ExpectWhole(result->node()->Find(c), c);
  ExpectApart(result, {"Panel/Button/btn_next", "Panel/Button/btn_restart", "Panel/Button/btn_List"});
  ExpectApart(result, {"Top/btn_back", "Top/StarNum", "Panel"});

  // The picture: the level where the player saw it, dimmed behind the card,
  // the tutorial board left out.
  std::shared_ptr<RenderTexture> picture = LevelPicture::Last();
  ASSERT_NE(picture, nullptr);
  auto pixels = picture->ReadPixels();
  ASSERT_TRUE(pixels) << pixels.error();
  EXPECT_LT(DarkPixels(*pixels, *board), 10) << "the tutorial board is in the picture";
  RenderSystem::Get().RenderFrame();
  auto shot = RenderSystem::Get().ReadScreen();
  ASSERT_TRUE(shot) << shot.error();
  const float a = 0x99 / 255.0f;
  const Color mask{10 / 255.0f, 31 / 255.0f, 58 / 255.0f, 1};
  int matched = 0, looked = 0;
  for (float fx : {0.3f, 0.5f, 0.7f})
    for (float fy : {0.3f, 0.5f, 0.7f}) {
      int x = static_cast<int>(duckAndTub->x + duckAndTub->width * fx),
          y = static_cast<int>(duckAndTub->y + duckAndTub->height * fy);
      Rgba8 was = pixels->AtBottomUp(x, y), now = shot->AtBottomUp(x, y);
      auto dim = [&](uint8_t v, float m) { return v * (1 - a) + m * 255 * a; };
      ++looked;
      matched += std::fabs(now.r - dim(was.r, mask.r)) < 14 && std::fabs(now.g - dim(was.g, mask.g)) < 14 &&
                 std::fabs(now.b - dim(was.b, mask.b)) < 14;
    }
  EXPECT_GE(matched, looked - 2) << "the Duck and the tub of the picture are not where they were played";

  // The offer of the missing stars keeps them in view too.
  data->starNum = 1;
  auto* offer = UIManager::OpenWindow<ThreeStarView>(data);
  engine().RunFrames(2);
  EXPECT_FALSE(Overlap(Card(offer), *duckAndTub))
      << "the offer's card " << Describe(Card(offer)) << " covers the Duck and the tub " << Describe(*duckAndTub);
  for (const char* c : {"collectBtn", "NoBtn", "StarControl"}) ExpectWhole(offer->node()->Find(c), c);
  ExpectApart(offer, {"collectBtn", "NoBtn", "StarControl"});
  offer->Close();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ResultOverLevel,
                         ::testing::Values(Shape{"Portrait3x4", 768, 1024}, Shape{"Portrait9x20", 450, 1000},
                                           Shape{"Landscape16x9", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt::test
