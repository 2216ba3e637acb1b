// The chapter scenery behind the editing view, met as an author meets it:
// load a level by its key and look at the screen, tap the empty scenery,
// save, load a level of the other chapter, play it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "editor/EditorData.h"
#include "editor/EditorTransformBorder.h"
#include "engine/core/Json.h"
#include "engine/render/BakedLayer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "level/StageBackdrop.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/WindowShapes.h"
#include "windows/UIManager.h"

namespace bt::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBathroom = "Prefabs/Backdrop/Bathroom";
constexpr const char* kGarden = "Prefabs/Backdrop/Garden";

class EditorSceneryTest : public EditorTest {
 protected:
  /// Types the key into the file panel and taps "加载", as an author opens a level.
  void Load(const std::string& key) {
    Type(Window().levelNumIn, key);
    Tap(CentreOf(Window().LevelLoadBtn->node()));
    ASSERT_TRUE(OnScreen(key + "加载成功！")) << key << " did not load";
    engine().RunFrames(2);
  }
  static Image Draw() {
    RenderSystem::Get().RenderFrame();
    auto img = RenderSystem::Get().ReadScreen();
    EXPECT_TRUE(img) << img.error();
    return img ? *img : Image();
  }
  /// The sky the editor clears to where nothing is drawn.
  static bool IsSky(Rgba8 p) {
    return std::abs(p.r - 199) <= 3 && std::abs(p.g - 230) <= 3 && std::abs(p.b - 245) <= 3;
  }
  static bool Near(Rgba8 a, Rgba8 b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
  }
  Node* Scenery() { return Window().Scenery().node(); }
  EditorTransformBorder* Frame() { return UIManager::GetInst(false)->GetOpenWindow<EditorTransformBorder>(); }
};

// What an author sees after loading a level of each chapter: the chapter's
// scenery fills the empty parts of the view, every object is drawn over it,
// and it is the same scenery the level is played on.
TEST_F(EditorSceneryTest, EachChaptersLevelIsEditedOverItsOwnSceneryBehindTheObjects) {
  struct Case {
    const char* key;
    const char* scenery;
  } cases[] = {{"1001", kBathroom}, {"1011", kGarden}};
  const int objectsLayer = SortingLayers::IndexOf("Default");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    CopyBuiltInLevel(c.key);
    Load(c.key);
    EXPECT_EQ(Window().Scenery().Template(), c.scenery);
    ASSERT_NE(Scenery(), nullptr);
    ASSERT_TRUE(Scenery()->ActiveInHierarchy());
    for (SpriteRenderer* s : Scenery()->GetComponentsInChildren<SpriteRenderer>(true))
      EXPECT_LT(s->SortingLayerIndex(), objectsLayer) << s->node()->name;

    const Image with = Draw();
    Scenery()->SetActive(false);
    const Image without = Draw();
    Scenery()->SetActive(true);
    ASSERT_EQ(with.width(), without.width());

    // Where the view showed the bare sky it now shows the scenery...
    int sky = 0, covered = 0;
    for (int y = 0; y < with.height(); y += 4)
      for (int x = 0; x < with.width(); x += 4)
        if (IsSky(without.At(x, y))) {
          ++sky;
          covered += !Near(with.At(x, y), without.At(x, y));
        }
    ASSERT_GT(sky, 1000) << "the level left no sky to compare";
    EXPECT_GT(covered, sky * 9 / 10) << "of " << sky << " sky samples only " << covered << " show scenery";
    // ...and the duck is drawn over it as it was (its body is opaque; glass
    // and soft shadows let the scenery through, as they do in play).
    int ducks = 0;
    for (auto& ref : Stage()->loadedObj) {
      if (ref->KindName() != "Duck") continue;
      ++ducks;
      Vec2 at = ScreenOf(ref->node()->Position());
      int same = 0, body = 0;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          int x = static_cast<int>(at.x) + dx, y = static_cast<int>(at.y) + dy;
          Rgba8 bare = without.AtBottomUp(x, y);
          body += !IsSky(bare);
          same += Near(with.AtBottomUp(x, y), bare);
        }
      EXPECT_EQ(body, 25) << "the duck is not where its node is";
      EXPECT_GE(same, 23) << "the scenery covers the duck";
    }
    EXPECT_GT(ducks, 0);
  }
}

// The scenery is baked once and copied: an editing frame draws it as one
// picture and bakes again only when the view changes, as in play.
TEST_F(EditorSceneryTest, TheSceneryIsOneBakedPictureThatIsNotRedrawnFrameAfterFrame) {
  CopyBuiltInLevel("1001");
  Load("1001");
  ASSERT_NE(Scenery(), nullptr);
  auto* baked = Scenery()->GetComponent<BakedLayer>();
  ASSERT_NE(baked, nullptr);
  ASSERT_FALSE(baked->Layers().empty());
  Draw();
  const int bakes = baked->Bakes();
  EXPECT_TRUE(baked->Copying()) << "the bathroom does not cover the editing view";
  for (int i = 0; i < 5; ++i) {
    engine().RunFrames(1);
    Draw();
  }
  EXPECT_EQ(baked->Bakes(), bakes) << "baked again although the view stayed";
}

// The author's window may take any shape from an upright 9:21 phone to a
// 21:9 monitor; the widened editing view shows more than play does, and the
// scenery still reaches every edge of it, so the baked picture is copied.
TEST_F(EditorSceneryTest, TheSceneryFillsTheEditingViewAtEveryWindowShape) {
  struct Restore {
    ~Restore() { Screen::SetSize(768, 1024); }
  } restore;
  for (const char* key : {"1001", "1011"}) {
    CopyBuiltInLevel(key);
    Load(key);
    ASSERT_NE(Scenery(), nullptr) << key;
    auto* baked = Scenery()->GetComponent<BakedLayer>();
    ASSERT_NE(baked, nullptr);
    ASSERT_TRUE(EditorScene::Inst->showWidenedArea);
    // A clear colour no scenery has: every pixel of it on screen is bare.
    Camera::main()->backgroundColor = {1, 0, 1, 1};
    for (WindowShape s : WindowShapes()) {
      SCOPED_TRACE(std::string(key) + " at " + s.Name());
      Screen::SetSize(s.w, s.h);
      engine().RunFrames(2);
      const Image shot = Draw();
      ASSERT_EQ(shot.width(), s.w);
      EXPECT_TRUE(baked->Copying()) << "the scenery does not cover the editing view";
      int bare = 0;
      for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
          const Rgba8 p = shot.At(x, y);
          bare += p.r == 255 && p.g == 0 && p.b == 255;
        }
      EXPECT_EQ(bare, 0) << "bare pixels in the editing view";
    }
    Screen::SetSize(768, 1024);
    engine().RunFrames(2);
  }
}

// The scenery is no part of the level: a tap on it selects nothing, the
// saved document and the export hold the level's own records only, and undo
// keeps the same scenery.
TEST_F(EditorSceneryTest, TheSceneryIsNeverSelectedSavedOrExported) {
  CopyBuiltInLevel("1001");
  Load("1001");
  Node* scenery = Scenery();
  ASSERT_NE(scenery, nullptr);
  const int objects = LiveCount();

  // A tap on a bit of view that only the scenery covers.
  Scenery()->SetActive(false);
  const Image bare = Draw();
  Scenery()->SetActive(true);
  Vec2 empty{-1, -1};
  for (int y = bare.height() / 3; y < bare.height() * 2 / 3 && empty.x < 0; y += 8)
    for (int x = bare.width() / 4; x < bare.width() * 3 / 4 && empty.x < 0; x += 8) {
      bool clear = true;
      for (int dy = -12; dy <= 12 && clear; dy += 4)
        for (int dx = -12; dx <= 12 && clear; dx += 4) clear = IsSky(bare.AtBottomUp(x + dx, y + dy));
      if (clear) empty = {static_cast<float>(x), static_cast<float>(y)};
    }
  ASSERT_GE(empty.x, 0) << "no empty bit of view in the level";
  Tap(empty);
  EXPECT_EQ(Frame(), nullptr) << "the tap on the scenery selected something";
  EXPECT_TRUE(Window().scrollTrans->ActiveSelf()) << "the palette went away";
  Drag(empty, empty + Vec2{120, 80});
  EXPECT_EQ(LiveCount(), objects);
  EXPECT_FALSE(Window().HasUnsavedChanges()) << "a drag on the scenery changed the level";
  EXPECT_EQ(Scenery(), scenery);

  // Save and export: the level's own records, as it was loaded.
  Json original = Json::parse(EditorData::ReadText(std::string(BRIMTIDE_SOURCE_LEVELS) + "/1001.json").value_or("{}"));
  Tap(CentreOf(Window().LevelSaveBtn->node()));
  engine().RunFrames(30);
  ASSERT_FALSE(Window().IsSaving());
  Json saved = Json::parse(EditorData::ReadText(levelFolder + "/1001.json").value_or("{}"));
  EXPECT_EQ(saved["root"], original["root"]);
  EXPECT_EQ(saved.dump().find("Backdrop"), std::string::npos);
  Type(Window().saveAllIn, "1001");
  Tap(CentreOf(Window().LevelSaveAllBtn->node()));
  bool packed = false;
  for (auto& entry : fs::directory_iterator(levelFolder + "/OfficialJson")) {
    auto text = EditorData::ReadText(entry.path());
    ASSERT_TRUE(text);
    packed = true;
    EXPECT_EQ(text->find("Backdrop"), std::string::npos) << entry.path();
  }
  EXPECT_TRUE(packed) << "nothing exported";

  // A move and its undo rebuild the editing stage; the scenery stays as it is.
  Primitives* first = Stage()->loadedObj.front().Get();
  Vec2 at = ScreenOf(first->node()->Position());
  Drag(at, at + Vec2{40, 0});
  Window().Undo();
  engine().RunFrames(2);
  EXPECT_EQ(Scenery(), scenery);
  EXPECT_TRUE(scenery->ActiveInHierarchy());
}

// Loading a level of the other chapter swaps the scenery; the old one is gone
// from the screen at once. A level no chapter holds is edited on the plain
// sky, as it would be played.
TEST_F(EditorSceneryTest, LoadingAnotherChaptersLevelSwapsTheScenery) {
  EXPECT_EQ(Scenery(), nullptr) << "scenery before any level is loaded";
  CopyBuiltInLevel("1001");
  CopyBuiltInLevel("1011");
  Load("1001");
  Node* bathroom = Scenery();
  ASSERT_NE(bathroom, nullptr);
  const Image first = Draw();

  Load("1011");
  EXPECT_EQ(Window().Scenery().Template(), kGarden);
  ASSERT_NE(Scenery(), nullptr);
  EXPECT_NE(Scenery(), bathroom);
  int shown = 0;
  for (auto& root : engine().Roots())
    shown += root->name == StageBackdrop::kNodeName && root->ActiveInHierarchy() && !root->IsDestroyPending();
  EXPECT_EQ(shown, 1) << "two sceneries at once";
  const Image second = Draw();
  int differ = 0, samples = 0;
  for (int y = 0; y < first.height(); y += 8)
    for (int x = 0; x < first.width(); x += 8) {
      ++samples;
      differ += !Near(first.At(x, y), second.At(x, y));
    }
  EXPECT_GT(differ, samples / 2) << "the garden looks like the bathroom";

  // Loading the same chapter again keeps the garden as built.
  Node* garden = Scenery();
  Load("1011");
  EXPECT_EQ(Scenery(), garden);

  // A level outside every chapter: the plain sky.
  fs::copy_file(levelFolder + "/1001.json", levelFolder + "/1021.json");
  Load("1021");
  EXPECT_EQ(Window().Scenery().Template(), "");
  EXPECT_EQ(Scenery(), nullptr);
}

// The play-test plays on the scenery as play does: the play stage carries it
// (the editor's own is hidden meanwhile), and so does the saved thumbnail.
TEST_F(EditorSceneryTest, PlayTestAndThumbnailShowTheLevelsScenery) {
  CopyBuiltInLevel("1001");
  Load("1001");
  Tap(CentreOf(Window().editorOrPlay->node()));
  ASSERT_TRUE(Window().IsPlaying());
  LevelStage* play = LevelStage::CurStageInst;
  ASSERT_NE(play, nullptr);
  Node* backdrop = play->node()->FindChild(StageBackdrop::kNodeName);
  ASSERT_NE(backdrop, nullptr) << "the play-test has no scenery";
  EXPECT_NE(backdrop->GetComponent<BakedLayer>(), nullptr);
  EXPECT_FALSE(Scenery()->ActiveInHierarchy()) << "the editor's scenery is drawn under the play stage's";
  const Image played = Draw();
  int sky = 0;
  for (int y = 0; y < played.height(); y += 4)
    for (int x = 0; x < played.width(); x += 4) sky += IsSky(played.At(x, y));
  EXPECT_LT(sky, (played.width() / 4) * (played.height() / 4) / 20) << "the play-test shows bare sky";

  Tap(CentreOf(Window().editorOrPlay->node()));
  ASSERT_FALSE(Window().IsPlaying());
  EXPECT_TRUE(Scenery()->ActiveInHierarchy());
  EXPECT_EQ(LevelStage::CurStageInst, nullptr);

  Tap(CentreOf(Window().LevelSaveBtn->node()));
  engine().RunFrames(30);
  ASSERT_FALSE(Window().IsSaving());
  auto thumb = Image::Load(levelFolder + "/LevelTexture/1001.png");
  ASSERT_TRUE(thumb);
  int thumbSky = 0;
  for (int y = 0; y < thumb->height(); y += 4)
    for (int x = 0; x < thumb->width(); x += 4) thumbSky += IsSky(thumb->At(x, y));
  EXPECT_LT(thumbSky, (thumb->width() / 4) * (thumb->height() / 4) / 20) << "the thumbnail shows bare sky";
}

}  // namespace
}  // namespace bt::test
