// The chapter scenery at every window shape a player may use, from a 9:21
// phone held upright to a 21:9 monitor: the scenery fills the whole view, so
// the baked picture is copied and no bare sky shows beside or above it, while
// the part inside the design view looks as it always did.
//
// The design-view references are tests/scene/scenery/<key>.png. After a
// deliberate change of the scenery inside the design view, write them again
// with BRIMTIDE_WRITE_SCENERY=1 and look at them before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Screen.h"
#include "engine/render/BakedLayer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "level/StageBackdrop.h"
#include "tests/support/WindowShapes.h"
#include "tests/water/WaterPlay.h"

namespace bt::test {
namespace {

namespace fs = std::filesystem;

const fs::path kReferences = fs::path(BRIMTIDE_SOURCE_LEVELS).parent_path() / "tests" / "scene" / "scenery";

// Bathroom and garden.
constexpr const char* kChapters[] = {"1001", "1011"};

class SceneryFillsTheViewTest : public PlayTest {
 protected:
  void TearDown() override {
    Screen::SetSize(768, 1024);
    PlayTest::TearDown();
  }
  /// Plays an empty level under the key's chapter and returns its scenery.
  BakedLayer* PlayEmpty(const std::string& key) {
    data_ = std::make_unique<LevelData>(key, 0);
    data_->LevelJson = Doc({});
    GameScene::scene->PlayLevel(*data_, StartType::Home);
    Hold(2);
    LevelStage* stage = LevelStage::CurStageInst;
    if (!stage) return nullptr;
    Node* backdrop = stage->node()->FindChild(StageBackdrop::kNodeName);
    return backdrop ? backdrop->GetComponent<BakedLayer>() : nullptr;
  }
  /// Resizes the window as a player does and lets the game fit its camera.
  void Resize(WindowShape s) {
    Screen::SetSize(s.w, s.h);
    Hold(2);
  }
  static Image Frame() {
    RenderSystem::Get().RenderFrame();
    auto img = RenderSystem::Get().ReadScreen();
    EXPECT_TRUE(img) << img.error();
    return img ? *img : Image();
  }
  std::unique_ptr<LevelData> data_;
};

TEST_F(SceneryFillsTheViewTest, EveryShapeFromUprightPhoneToWideMonitorShowsSceneryToTheEdges) {
  for (const char* key : kChapters) {
    BakedLayer* baked = PlayEmpty(key);
    ASSERT_NE(baked, nullptr) << key << ": no scenery";
    // The camera clears to a colour no scenery has, so every pixel it shows is bare.
    Camera::main()->backgroundColor = {1, 0, 1, 1};
    for (WindowShape s : WindowShapes()) {
      SCOPED_TRACE(std::string(key) + " at " + s.Name());
      Resize(s);
      const int bakes = baked->Bakes();
      const Image shot = Frame();
      ASSERT_EQ(shot.width(), s.w);
      EXPECT_EQ(baked->Bakes(), bakes + 1) << "the new shape was not baked afresh";
      EXPECT_TRUE(baked->Copying()) << "the scenery does not cover the view: drawn layer by layer";
      // What the player sees: no bare background anywhere, edges included.
      int bare = 0, firstX = -1, firstY = -1;
      for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
          const Rgba8 p = shot.At(x, y);
          if (p.r == 255 && p.g == 0 && p.b == 255) {
            if (bare++ == 0) firstX = x, firstY = y;
          }
        }
      EXPECT_EQ(bare, 0) << "bare pixels, the first at (" << firstX << ", " << firstY << ") from the top left";
      // The next frame copies the same picture.
      Frame();
      EXPECT_EQ(baked->Bakes(), bakes + 1);
    }
    Screen::SetSize(768, 1024);
    LevelStage::DestroyWorld(false);
    Hold(1);
  }
}

// The design view (768 x 1024, one texel a pixel) is what every level was
// laid out over: what was added for other shapes never reaches into it.
TEST_F(SceneryFillsTheViewTest, TheDesignViewLooksAsItAlwaysDid) {
  const bool write = std::getenv("BRIMTIDE_WRITE_SCENERY") != nullptr;
  for (const char* key : kChapters) {
    SCOPED_TRACE(key);
    ASSERT_NE(PlayEmpty(key), nullptr);
    const Image shot = Frame();
    const fs::path file = kReferences / (std::string(key) + ".png");
    if (write) {
      fs::create_directories(kReferences);
      auto saved = shot.SavePNG(file);
      ASSERT_TRUE(saved) << saved.error();
    }
    auto reference = Image::Load(file);
    ASSERT_TRUE(reference) << file << ": " << reference.error();
    ASSERT_EQ(reference->width(), shot.width());
    ASSERT_EQ(reference->height(), shot.height());
    int differ = 0, worst = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const Rgba8 a = shot.At(x, y), b = reference->At(x, y);
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        worst = std::max(worst, d);
        differ += d > 2;
      }
    EXPECT_LE(differ, shot.width() * shot.height() / 2000)
        << "pixels that differ from the reference by more than 2 (worst " << worst << ")";
    LevelStage::DestroyWorld(false);
    Hold(1);
  }
}

}  // namespace
}  // namespace bt::test
