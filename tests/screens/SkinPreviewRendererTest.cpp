/*
 * Tests the off-screen previews: an object is placed under a rig with its own camera, which draws
 * into a texture that a RawImage shows. The manager hands each image a slot and a rig, and the
 * view component on the image's node ties rig, camera and texture together. That component also
 * bounds their lifetime, since destroying the image frees all of them. The tests cover slots,
 * sizes, camera placement and finally the drawn pixels.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShapeSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "screens/RenderTexManager.h"
#include "screens/RenderWeaponView.h"
#include "tests/screens/ScreensFixture.h"

namespace bt::test {
namespace {

class PreviewTest : public ScreensTest {
 protected:
  // The images need a canvas above them, so it is made once the base fixture has the engine
  // running.
  void SetUp() override {
    ScreensTest::SetUp();
    canvasNode = Node::Create("PreviewCanvas");
    canvasNode->AddComponent<ui::Canvas>();
  }
  ui::RawImage* NewImage(const char* name, Vec2 size) {
    Node* n = Node::Create(name, canvasNode);
    auto* rt = n->AddComponent<ui::RectTransform>();
    rt->sizeDelta = size;
    return n->AddComponent<ui::RawImage>();
  }
  Node* canvasNode = nullptr;
};

TEST_F(PreviewTest, SlotsAreHandedOutInOrderAndReusedOnceFreed) {
  RenderTexManager* m = RenderTexManager::GetInstance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->node()->Position(), (Vec3{100, 100, 0}));
  EXPECT_EQ(RenderTexManager::GetInstance(), m);

  ui::RawImage* a = NewImage("A", {64, 32});
  ui::RawImage* b = NewImage("B", {64, 32});
  Node* rigA = m->InitForView(a, 3);
  Node* rigB = m->InitForView(b, 3);
  ASSERT_NE(rigA, nullptr);
  ASSERT_NE(rigB, nullptr);
  // Slots start at 2 here, and a rig's x is its slot times 50: slot 2 stands at 100, slot 3 at
  // 150. The spacing keeps the rigs apart.
  EXPECT_EQ(a->node()->GetComponent<RenderWeaponView>()->pos, 2);
  EXPECT_EQ(b->node()->GetComponent<RenderWeaponView>()->pos, 3);
  EXPECT_FLOAT_EQ(rigA->LocalPosition().x, 100);
  EXPECT_FLOAT_EQ(rigB->LocalPosition().x, 150);

  // The first image goes away: its rig and texture go with it, its slot is free.
  WeakRef<Node> goneRig(rigA);
  // Held weakly on purpose: a shared pointer in the test would keep the texture alive and hide a
  // leak.
  std::weak_ptr<RenderTexture> goneTex = a->node()->GetComponent<RenderWeaponView>()->Texture();
  ASSERT_FALSE(goneTex.expired());
  Engine::Destroy(a->node());
  engine().RunFrames(2);
  EXPECT_FALSE(goneRig);
  EXPECT_TRUE(goneTex.expired());

  // The third image takes the freed slot 2 while B still holds 3, so the count stays at 3 instead
  // of growing.
  ui::RawImage* c = NewImage("C", {64, 32});
  Node* rigC = m->InitForView(c, 3);
  EXPECT_EQ(c->node()->GetComponent<RenderWeaponView>()->pos, 2);
  EXPECT_FLOAT_EQ(rigC->LocalPosition().x, 100);
  EXPECT_EQ(m->posCount, 3);
}

TEST_F(PreviewTest, TextureIsTwiceTheImageAndTheCameraTakesItsSize) {
  ui::RawImage* img = NewImage("Img", {120, 80});
  Node* rig = RenderTexManager::GetInstance()->InitForView(img, 2.5f);
  auto* view = img->node()->GetComponent<RenderWeaponView>();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->Texture(), nullptr);
  // Twice the image in each direction: 120 by 80 gives 240 by 160.
  EXPECT_EQ(view->Texture()->width(), 240);
  EXPECT_EQ(view->Texture()->height(), 160);
  EXPECT_EQ(img->texture, view->Texture());
  Camera* cam = view->RigCamera();
  ASSERT_NE(cam, nullptr);
  // The camera must draw into the very texture the image shows, or the preview would stay blank.
  EXPECT_EQ(cam->targetTexture, view->Texture());
  EXPECT_FLOAT_EQ(cam->orthographicSize, 2.5f);
  EXPECT_EQ(view->render.Get(), rig);
}

// The main-camera variant uses a fixed size of 9, while the shop variant takes its size, here 4,
// from the call. Both move the object under the rig at the given offset.
TEST_F(PreviewTest, CameraVariantsPlaceTheirCamera) {
  RenderTexManager* m = RenderTexManager::GetInstance();
  Node* objA = Node::Create("ObjA");
  Node* rig = m->InitForViewForMainCamera(objA, NewImage("A", {40, 40}), {1, 2, 0});
  Camera* cam = rig->GetComponentInChildren<Camera>(true);
  EXPECT_EQ(cam->node()->LocalPosition(), (Vec3{0, 8.45f, -20}));
  EXPECT_FLOAT_EQ(cam->orthographicSize, 9);
  EXPECT_EQ(objA->Parent(), rig);
  EXPECT_EQ(objA->LocalPosition(), (Vec3{1, 2, 0}));

  Node* objB = Node::Create("ObjB");
  Node* shop = m->InitForShowShop(objB, NewImage("B", {40, 40}), {0, 0, 0}, 4);
  Camera* shopCam = shop->GetComponentInChildren<Camera>(true);
  EXPECT_EQ(shopCam->node()->LocalPosition(), (Vec3{0, 0, 10}));
  EXPECT_FLOAT_EQ(shopCam->orthographicSize, 4);
}

TEST_F(PreviewTest, PreviewShowsTheObjectPlacedUnderTheRig) {
  Node* thing = Node::Create("Thing");
  auto* sr = thing->AddComponent<SpriteRenderer>();
  ShapeSpec shape;
  shape.kind = ShapeKind::Rect;
  shape.width = shape.height = 100;
  shape.fill = Color{1, 0, 0, 1};
  sr->sprite = ShapeSprite::Get(shape);
  ui::RawImage* img = NewImage("Img", {50, 50});
  RenderTexManager::GetInstance()->InitForView(thing, img, {0, 0, 0}, 1);
  // A frame runs before the explicit render, so the new nodes are set up when the picture is
  // drawn.
  engine().RunFrames(1);
  RenderSystem::Get().RenderFrame();
  auto pixels = img->node()->GetComponent<RenderWeaponView>()->Texture()->ReadPixels();
  ASSERT_TRUE(pixels) << pixels.error();
  // The 50 by 50 image has a 100 by 100 texture, so this pixel is its middle, where the red square
  // must be.
  Rgba8 centre = pixels->At(50, 50);
  EXPECT_GT(centre.r, 200);
  EXPECT_LT(centre.g, 50);
}

}  // namespace
}  // namespace bt::test
