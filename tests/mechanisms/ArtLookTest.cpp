// How the world is drawn, checked the way a player meets it: each chapter's
// scenery sits behind the level without a body, the saw and the portals stand
// out from either chapter's scenery at play size, the duck squashes on landing
// while its collider and mass stay as the levels were solved with, a
// breakable shows deeper cracks as water knocks it, and a conveyor's belt runs.
#include <gtest/gtest.h>

#include "app/game/EveryKind.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/BakedLayer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Template.h"
#include "level/StageBackdrop.h"
#include "mechanisms/BeltCleats.h"
#include "mechanisms/Conveyor.h"
#include "mechanisms/CrackStages.h"
#include "mechanisms/LevelObjectPicker.h"
#include "mechanisms/MechanismComponents.h"
#include "mechanisms/Portal.h"
#include "mechanisms/Serration.h"
#include "tests/water/WaterPlay.h"
#include "water/Duck.h"
#include "water/DuckFace.h"

namespace bt::test {
namespace {

class ArtLookTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    RegisterMechanismComponents();
    RegisterEveryKind();
    InstallLevelObjectPicker();  // as the game starts: taps reach breakable objects
  }
  /// A record with the object's own keys (`own` starts with ",").
  static std::string With(std::string record, const std::string& own) { return record.insert(record.size() - 1, own); }
  LevelStage* PlayAs(const std::string& key, const std::string& json) {
    data_ = std::make_unique<LevelData>(key, 0);
    data_->LevelJson = json;
    GameScene::scene->PlayLevel(*data_, StartType::Home);
    Hold(30);  // behind the black transition
    return LevelStage::CurStageInst;
  }
  std::unique_ptr<LevelData> data_;
};

TEST_F(ArtLookTest, EachChapterDrawsItsOwnSceneryBehindEveryObjectAndItHasNoBodies) {
  const std::string level = Doc({Rec("Primitives", 0, 0, 3, 0.5f), Rec("Duck", 0, 2)});
  struct Case {
    const char* key;
    const char* scenery;
  } cases[] = {{"1001", "Prefabs/Backdrop/Bathroom"}, {"1011", "Prefabs/Backdrop/Garden"}};
  for (const Case& c : cases) {
    LevelStage* stage = PlayAs(c.key, level);
    ASSERT_NE(stage, nullptr) << c.key;
    EXPECT_EQ(StageBackdrop::TemplateOf(*data_), c.scenery);
    Node* backdrop = stage->node()->FindChild(StageBackdrop::kNodeName);
    ASSERT_NE(backdrop, nullptr) << c.key << ": no scenery";
    auto sprites = backdrop->GetComponentsInChildren<SpriteRenderer>();
    EXPECT_GE(sprites.size(), 3u) << c.key;
    int objectsLayer = SortingLayers::IndexOf("Default");
    for (SpriteRenderer* s : sprites) EXPECT_LT(s->SortingLayerIndex(), objectsLayer) << c.key << " " << s->node()->name;
    EXPECT_TRUE(backdrop->GetComponentsInChildren<Collider2D>(true).empty()) << c.key;
    EXPECT_TRUE(backdrop->GetComponentsInChildren<Rigidbody2D>(true).empty()) << c.key;
    LevelStage::DestroyWorld(false);
    Hold(1);
  }
}

// The scenery is drawn once into one picture and copied each frame; what the
// player sees is the same as drawing every layer, and it is drawn afresh when
// the window changes shape, not before.
TEST_F(ArtLookTest, BakedSceneryLooksTheSameAsItsLayersAndIsRedrawnOnlyWhenTheViewChanges) {
  LevelStage* stage = PlayAs("1011", Doc({Rec("Primitives", 0, -3, 3, 0.5f), Rec("Duck", 0, -1)}));
  ASSERT_NE(stage, nullptr);
  Node* backdrop = stage->node()->FindChild(StageBackdrop::kNodeName);
  ASSERT_NE(backdrop, nullptr);
  auto* baked = backdrop->GetComponent<BakedLayer>();
  ASSERT_NE(baked, nullptr);
  ASSERT_GE(baked->Layers().size(), 3u);
  for (Renderer* r : baked->Layers()) EXPECT_FALSE(r->Enabled()) << r->node()->name << " still drawn on its own";

  RenderSystem& rs = RenderSystem::Get();
  auto frame = [&] {
    rs.RenderFrame();
    auto img = rs.ReadScreen();
    EXPECT_TRUE(img) << img.error();
    return img ? *img : Image();
  };
  frame();
  const int bakes = baked->Bakes();
  EXPECT_TRUE(baked->Copying()) << "the garden does not cover the portrait screen";
  Hold(5);
  const Image copied = frame();
  EXPECT_EQ(baked->Bakes(), bakes) << "redrawn although nothing changed";

  // The same frame with every layer drawn on its own.
  for (Renderer* r : baked->Layers()) r->SetEnabled(true);
  baked->SetEnabled(false);
  const Image layered = frame();
  ASSERT_EQ(copied.width(), layered.width());
  int differ = 0;
  for (int y = 0; y < copied.height(); ++y)
    for (int x = 0; x < copied.width(); ++x) {
      Rgba8 a = copied.At(x, y), b = layered.At(x, y);
      differ += std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2;
    }
  EXPECT_LT(differ, copied.width() * copied.height() / 1000) << "pixels that differ from the layers drawn one by one";
  for (Renderer* r : baked->Layers()) r->SetEnabled(false);
  baked->SetEnabled(true);

  // A camera drawing into a small picture of its own (a thumbnail) gets the
  // layers themselves; the screen's picture stays as it was.
  {
    auto thumb = RenderTexture::Create(96, 128);
    Camera* cam = Camera::main();
    cam->targetTexture = thumb;
    cam->Render();
    cam->targetTexture = nullptr;
    auto pixels = thumb->ReadPixels();
    ASSERT_TRUE(pixels);
    const Rgba8 grass = pixels->At(48, 124), sky = Rgba8::From(cam->backgroundColor);
    EXPECT_GT(std::abs(grass.r - sky.r) + std::abs(grass.g - sky.g) + std::abs(grass.b - sky.b), 40)
        << "the thumbnail has no garden at its foot";
    frame();
    EXPECT_EQ(baked->Bakes(), bakes);
  }

  // A new window shape is a new view: one fresh picture, then copies again.
  Screen::SetSize(600, 800);
  Hold(2);
  frame();
  frame();
  EXPECT_EQ(baked->Bakes(), bakes + 1);
  EXPECT_TRUE(baked->Copying());
  // A window far wider than 21:9 is wider than the scenery: the layers are drawn one by one.
  Screen::SetSize(4000, 800);
  Hold(2);
  frame();
  EXPECT_FALSE(baked->Copying());
  Screen::SetSize(768, 1024);
}

// Small things must read at the size the player sees them: inside the colliders'
// box of the saw and of each portal gate, at least two pixels in five differ
// plainly from the scenery drawn without the object. A faint, tiny or
// see-through look (a grey blade on a pale wall, a swirl with no ring) fails.
TEST_F(ArtLookTest, TheSawAndThePortalsStandOutFromTheSceneryAtPlaySize) {
  const std::string level = Doc(
      {With(Rec("Serration", -4, 0), ",\"width\":2,\"bind\":0"), Rec("Primitives", 0, -8, 16, 0.5f), Rec("Duck", 6, -6),
       R"({"r1":0,"px1":3,"py1":0,"r2":90,"px2":-3,"py2":-5,"prefabType":"","type":"Portal"})"});
  for (const char* key : {"1001", "1011"}) {  // the pale bathroom wall, the garden's sky
    SCOPED_TRACE(key);
    LevelStage* stage = PlayAs(key, level);
    ASSERT_NE(stage, nullptr);
    std::vector<Node*> objects;
    for (size_t i = 0; i < stage->GameObjParent->ChildCount(); ++i) {
      Node* n = stage->GameObjParent->GetChild(i);
      if (n->GetComponent<Serration>() || n->GetComponent<Portal>()) objects.push_back(n);
    }
    ASSERT_EQ(objects.size(), 3u) << "a saw and two gates";
    RenderSystem& rs = RenderSystem::Get();
    rs.RenderFrame();
    auto seen = rs.ReadScreen();
    ASSERT_TRUE(seen) << seen.error();
    for (Node* n : objects)
      for (SpriteRenderer* r : n->GetComponentsInChildren<SpriteRenderer>()) r->SetEnabled(false);
    rs.RenderFrame();
    auto behind = rs.ReadScreen();
    ASSERT_TRUE(behind) << behind.error();
    const Camera* cam = Camera::main();
    for (Node* n : objects) {
      SCOPED_TRACE(n->name);
      Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
      for (Collider2D* c : n->GetComponentsInChildren<Collider2D>(true)) {
        Bounds2D b = c->GetBounds();
        lo = {std::min(lo.x, b.Min().x), std::min(lo.y, b.Min().y)};
        hi = {std::max(hi.x, b.Max().x), std::max(hi.y, b.Max().y)};
      }
      Vec3 a = cam->WorldToScreenPoint({lo.x, lo.y, 0}), b = cam->WorldToScreenPoint({hi.x, hi.y, 0});
      int pixels = 0, standOut = 0;
      for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
          Rgba8 p = seen->AtBottomUp(x, y), q = behind->AtBottomUp(x, y);
          ++pixels;
          standOut += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 120;
        }
      ASSERT_GT(pixels, 40) << "the footprint is too small to judge on screen";
      EXPECT_GT(standOut * 5, pixels * 2) << standOut << " of " << pixels << " pixels stand out from the scenery";
    }
    LevelStage::DestroyWorld(false);
    Hold(1);
  }
}

TEST_F(ArtLookTest, TheDuckSquashesOnLandingWhileItsColliderAndMassStayTheSame) {
  PlayAs("1001", Doc({Rec("Primitives", 0, 0, 6, 0.5f), Rec("Duck", 0, 4)}));
  Node* duck = Find("Duck");
  ASSERT_NE(duck, nullptr);
  auto* circle = duck->GetComponent<CircleCollider2D>();
  auto* body = duck->GetComponent<Rigidbody2D>();
  ASSERT_NE(circle, nullptr);
  const float radius = circle->Radius(), mass = body->Mass();
  Node* look = duck->FindChild("Body");
  ASSERT_NE(look, nullptr);
  bool squashed = false;
  for (int f = 0; f < Frames(2) && !squashed; ++f) {
    Hold(1);
    Vec3 s = look->LocalScale();
    squashed = s.x > 1.05f && s.y < 0.95f;
  }
  EXPECT_TRUE(squashed) << "no squash seen on landing";
  EXPECT_FLOAT_EQ(circle->Radius(), radius);
  EXPECT_FLOAT_EQ(body->Mass(), mass);
  EXPECT_EQ(duck->LocalScale().x, 1);
  EXPECT_EQ(duck->LocalScale().y, 1);

  // It blinks within a few seconds, and looks toward the stream while the player pours.
  auto* face = duck->GetComponent<DuckFace>();
  ASSERT_NE(face, nullptr);
  bool blinked = false;
  for (int f = 0; f < Frames(face->blinkEvery + 0.5f) && !blinked; ++f) {
    Hold(1);
    blinked = face->Blinking();
  }
  EXPECT_TRUE(blinked);
  Press({-8, 6});
  Hold(Frames(1));
  EXPECT_LT(face->LookOffset().x, -0.3f) << "the duck does not look toward the water on its left";
  Release();
  EXPECT_FLOAT_EQ(circle->Radius(), radius);
}

// Both breakable templates step through their crack pictures.
TEST_F(ArtLookTest, ABreakableShowsDeeperCracksAsItTakesKnocks) {
  for (const char* path : {"Prefabs/GameObj/InteractObj", "Prefabs/GameObj/InteractObjFixed"}) {
    auto made = Templates::Instantiate(path);
    ASSERT_TRUE(made) << path << ": " << made.error();
    auto* cracks = (*made)->GetComponent<CrackStages>();
    ASSERT_NE(cracks, nullptr) << path;
    ASSERT_EQ(cracks->stages.size(), 2u) << path;
    auto* picture = (*made)->FindChild("Cracks")->GetComponent<SpriteRenderer>();
    EXPECT_FALSE(picture->Enabled()) << path << ": cracks before any knock";
    for (int k = 1; k < cracks->hitsPerStage; ++k) cracks->Hit();
    EXPECT_EQ(cracks->Stage(), 0) << path;
    cracks->Hit();
    EXPECT_EQ(cracks->Stage(), 1) << path;
    EXPECT_TRUE(picture->Enabled()) << path;
    EXPECT_EQ(picture->sprite, cracks->stages[0]) << path;
    for (int k = 0; k < 10 * cracks->hitsPerStage; ++k) cracks->Hit();
    EXPECT_EQ(cracks->Stage(), 2) << path << ": the deepest stage is the last";
    EXPECT_EQ(picture->sprite, cracks->stages[1]) << path;
    Engine::Destroy(*made);
  }
}

// Played: the water poured on a breakable knocks cracks into it, which the
// player sees deepen, and a tap still breaks it at once.
TEST_F(ArtLookTest, WaterPouredOnABreakableCracksItAndATapStillBreaksIt) {
  PlayAs("1001", Doc({Rec("InteractObj", 0, -2, 1.5f, 1.5f, 0, "Fixed"), Rec("Duck", 6, -6),
                      Rec("Primitives", 0, -8, 16, 0.5f)}));
  Node* obj = Find("InteractObjFixed");  // a level object's node bears its template's name
  ASSERT_NE(obj, nullptr);
  auto* cracks = obj->GetComponent<CrackStages>();
  ASSERT_NE(cracks, nullptr);
  ASSERT_EQ(cracks->stages.size(), 2u);
  auto* picture = obj->FindChild("Cracks")->GetComponent<SpriteRenderer>();
  EXPECT_FALSE(picture->Enabled()) << "cracks before any knock";

  Press({0, 3});
  for (int f = 0; f < Frames(8) && cracks->Stage() < 2; ++f) Hold(1);
  Release();
  EXPECT_EQ(cracks->Stage(), 2) << "the pour did not crack it through (" << cracks->Hits() << " knocks)";
  EXPECT_TRUE(picture->Enabled());
  EXPECT_EQ(picture->sprite, cracks->stages.back()) << "the deepest crack picture is the last";

  WeakRef<Node> alive(obj);
  Hold(Frames(1));
  Press({0, -2});
  Hold(2);
  Release();
  Hold(2);
  EXPECT_FALSE(alive) << "a tap no longer breaks a cracked breakable";
}

// The belt's cleats run the way the belt carries a box laid on it, at the
// speed its wheels turn, both ways round.
TEST_F(ArtLookTest, ConveyorCleatsRunTheWayTheBeltCarries) {
  for (int isRight : {0, 1}) {
    SCOPED_TRACE(isRight ? "leftward" : "rightward");
    PlayAs("1001", Doc({With(Rec("Conveyor", 0, -3, 8, 0.5f), ",\"power\":1,\"isright\":" + std::to_string(isRight)),
                        Rec("Primitives", 0, -2.4f, 0.6f, 0.6f, 0, "Box"), Rec("Duck", 6, -6),
                        Rec("Primitives", 0, -8, 16, 0.5f)}));
    Node* belt = Find("Conveyor");
    ASSERT_NE(belt, nullptr);
    auto* cleats = belt->GetComponent<BeltCleats>();
    ASSERT_NE(cleats, nullptr);
    ASSERT_GE(cleats->Cleats().size(), 10u);
    Node* box = Find("PrimitivesBox");
    ASSERT_NE(box, nullptr);
    // A cleat on the top run, away from its ends.
    auto topCleat = [&] {
      for (Node* c : cleats->Cleats())
        if (c->LocalPosition().y > 0 && std::abs(c->LocalPosition().x) < 2) return c;
      return static_cast<Node*>(nullptr);
    };
    Node* cleat = topCleat();
    ASSERT_NE(cleat, nullptr);
    const float cleatX = cleat->Position().x, boxX = box->Position().x;
    Hold(20);
    const float cleatMoved = cleat->Position().x - cleatX, boxMoved = box->Position().x - boxX;
    const float sign = isRight ? -1.0f : 1.0f;
    EXPECT_GT(boxMoved * sign, 0.05f) << "the box is not carried";
    EXPECT_GT(cleatMoved * sign, 0.05f) << "the top run's cleats do not run the box's way";
    // The wheel's rim at the cleats' radius covers the same ground.
    auto* conveyor = belt->GetComponent<Conveyor>();
    EXPECT_NEAR(std::abs(cleatMoved), 20 * std::abs(conveyor->circleSpeed()) * kDeg2Rad * cleats->radius, 0.02f);
    LevelStage::DestroyWorld(false);
    Hold(1);
  }
}

}  // namespace
}  // namespace bt::test
