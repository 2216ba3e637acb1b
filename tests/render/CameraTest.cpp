// Cameras: world <-> screen conversion, several cameras in depth order,
// render textures read back and written as PNG.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/render/ShapeSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/render/RenderFixture.h"

namespace bt::test {
namespace {

// Builds a solid square `side` world units wide from an 8 by 8 pixel shape by varying only the
// pixels per unit: side 2 gives 8 / 2 = 4 pixels per unit, and 8 pixels at that density span 2
// units. `side` must not be zero. The renderer is returned so that a test can reach the node
// behind it, for instance to change its layer.
SpriteRenderer* Square(Vec2 at, float side, Color color) {
  ShapeSpec s;
  s.kind = ShapeKind::Rect;
  s.width = s.height = 8;
  s.pixelsPerUnit = 8 / side;
  Node* n = Node::Create("Square");
  n->SetPosition({at.x, at.y, 0});
  auto* r = n->AddComponent<SpriteRenderer>();
  r->sprite = ShapeSprite::Get(s);
  r->color = color;
  return r;
}

TEST_F(RenderTest, WorldAndScreenPointsRoundTripAtSeveralAspectRatios) {
  struct Case { int w, h; float size; Vec2 pos; float rot; };
  const Case cases[] = {{768, 1024, 5, {0, 0}, 0},   {1080, 2340, 9.6f, {3, -2}, 0},
                        {1024, 768, 5, {-1, 4}, 0},  {512, 512, 3.5f, {0.5f, 0.5f}, 0},
                        {600, 800, 6, {2, 1}, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    // These cameras have no target texture, so the expected pixels follow from the screen size set
    // here.
    Screen::SetSize(c.w, c.h);
    Node* n = Node::Create("Main");
    n->SetPosition({c.pos.x, c.pos.y, -10});
    n->SetRotation(c.rot);
    auto* cam = n->AddComponent<Camera>();
    cam->orthographicSize = c.size;
    // The camera's position is the centre of the screen; the top edge is orthographicSize above it.
    Vec3 centre = cam->WorldToScreenPoint({c.pos.x, c.pos.y, 0});
    EXPECT_NEAR(centre.x, c.w / 2.0f, 1e-3);
    EXPECT_NEAR(centre.y, c.h / 2.0f, 1e-3);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    // Straight up and straight left in the world lead to the screen's edges only while the camera
    // is not rotated, so the 30 degree case skips these two checks.
    if (c.rot == 0) {
      EXPECT_NEAR(cam->WorldToScreenPoint({c.pos.x, c.pos.y + c.size, 0}).y, c.h, 1e-2);
      // Half the visible width is size times aspect: 768 x 1024 at size 5 gives 5 * 0.75 = 3.75
      // units from the centre to x = 0.
      EXPECT_NEAR(cam->WorldToScreenPoint({c.pos.x - c.size * cam->aspect(), c.pos.y, 0}).x, 0, 1e-2);
    }
    // Some of these points lie outside the view, such as (-7, 11) at size 5 around the origin, so
    // the conversion must not clamp to the screen.
    for (Vec2 p : {Vec2{0, 0}, Vec2{1.25f, -3.5f}, Vec2{-7, 11}}) {
      Vec3 s = cam->WorldToScreenPoint({p.x, p.y, 0});
      // The z passed in is the distance from the camera: 10 in front of z = -10 lands back on the
      // plane z = 0.
      Vec3 back = cam->ScreenToWorldPoint({s.x, s.y, 10});
      EXPECT_NEAR(back.x, p.x, 1e-3);
      EXPECT_NEAR(back.y, p.y, 1e-3);
      EXPECT_NEAR(back.z, 0, 1e-4);
    }
    Engine::DestroyImmediate(n);
  }
}

TEST_F(RenderTest, WhatConversionSaysIsWhereThingsAreDrawn) {
  Camera* cam = MakeCamera(300, 400, 20, {1, 2});
  Square({3, -1}, 1, Color::White());
  // The square is 2 units right of and 3 below the camera, so at 20 pixels per unit this is (150 +
  // 40, 200 - 60) = (190, 140), counted from the bottom-left as EXPECT_PIXEL does.
  Vec3 s = cam->WorldToScreenPoint({3, -1, 0});
  Image img = Shoot(cam);
  EXPECT_PIXEL(img, static_cast<int>(s.x), static_cast<int>(s.y), kWhite);
  EXPECT_PIXEL(img, static_cast<int>(s.x) + 12, static_cast<int>(s.y), kBlack);  // half a unit is 10 px
}

TEST_F(RenderTest, CamerasDrawInDepthOrderAndUiCameraDoesNotClear) {
  Screen::SetSize(64, 64);
  Node* worldNode = Node::Create("Main");
  worldNode->SetPosition({0, 0, -10});
  auto* world = worldNode->AddComponent<Camera>();
  world->backgroundColor = {0, 1, 0, 1};
  world->cullingMask = 1u << 0;
  world->depth = 0;
  Node* uiNode = Node::Create("UICamera");
  uiNode->SetPosition({100, 0, -10});
  auto* ui = uiNode->AddComponent<Camera>();
  // Clearing depth alone keeps the colours the world camera has already drawn; a colour clear here
  // would wipe out the green checked at (5, 5).
  ui->clearFlags = CameraClearFlags::Depth;
  ui->cullingMask = 1u << 5;
  ui->depth = 10;
  auto* panel = Square({100, 0}, 2, {0, 0, 1, 1});
  panel->node()->layer = 5;
  Square({0, 0}, 2, {1, 0, 0, 1})->node()->layer = 5;  // UI layer at the world camera's centre: not drawn by it
  ASSERT_EQ(Camera::allCameras().front(), world);
  // Both cameras draw to the screen, so the whole frame is rendered and read back from there;
  // Shoot needs a target texture.
  auto& rs = RenderSystem::Get();
  rs.RenderFrame();
  auto img = rs.ReadScreen();
  ASSERT_TRUE(img.ok()) << img.error();
  EXPECT_PIXEL(*img, 32, 32, kBlue);   // the UI panel on top
  EXPECT_PIXEL(*img, 5, 5, kGreen);    // the world camera's background shows around it
}

TEST_F(RenderTest, RenderTextureReadsBackAndPngDecodesToTheSamePixels) {
  Camera* cam = MakeCamera(512, 512, 32, {}, {0.2f, 0.4f, 0.6f, 1});
  Square({-3, 3}, 2, {1, 0, 0, 1});
  Square({3, -3}, 1.5f, {0, 1, 0, 0.5f});  // half transparent over the background
  ShapeSpec disc;
  disc.kind = ShapeKind::Circle;
  // 64 pixels at 16 per unit make a disc 4 units across, 64 pixels in radius in this view, which
  // stops short of the square centres sampled below. Its gradient gives the PNG comparison many
  // different colours.
  disc.width = disc.height = 64;
  disc.pixelsPerUnit = 16;
  disc.gradient = GradientDirection::Vertical;
  disc.fill = {1, 1, 0, 1};
  disc.gradientTo = {1, 0, 1, 1};
  Node::Create("Disc")->AddComponent<SpriteRenderer>()->sprite = ShapeSprite::Get(disc);
  Image img = Shoot(cam);
  ASSERT_EQ(img.width(), 512);
  ASSERT_EQ(img.height(), 512);
  EXPECT_PIXEL(img, 256 - 96, 256 + 96, kRed);
  EXPECT_PIXEL(img, 10, 10, (Rgba8{51, 102, 153, 255}), 2);
  // Half of the green over half of the background: red 51 / 2, green (255 + 102) / 2, blue 153 /
  // 2, with some slack for rounding.
  EXPECT_PIXEL(img, 256 + 96, 256 - 96, (Rgba8{25, 178, 76, 255}), 6);

  auto file = TempDir() / "thumb.png";
  auto saved = img.SavePNG(file);
  ASSERT_TRUE(saved.ok()) << saved.error();
  auto loaded = Image::Load(file);
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  ASSERT_EQ(loaded->width(), 512);
  ASSERT_EQ(loaded->height(), 512);
  // PNG is lossless, so the bytes must match exactly. The byte count comes from `img`, which is
  // why the sizes are asserted first.
  EXPECT_EQ(0, std::memcmp(loaded->data(), img.data(), img.pitch() * img.height()));

  // And a PNG of another size loads into a texture that draws.
  Image small(3, 5, kBlue);
  ASSERT_TRUE(small.SavePNG(TempDir() / "small.png").ok());
  auto tex = Texture::LoadFile((TempDir() / "small.png").string());
  ASSERT_TRUE(tex.ok()) << tex.error();
  EXPECT_EQ((*tex)->width(), 3);
  EXPECT_EQ((*tex)->height(), 5);
}

TEST_F(RenderTest, ImageFilesReportFailures) {
  EXPECT_FALSE(Image::Load(TempDir() / "missing.png").ok());
  // A default image has no pixels to write, so saving it must report an error even though the
  // folder exists.
  EXPECT_FALSE(Image().SavePNG(TempDir() / "empty.png").ok());
  auto r = Image(2, 2).SavePNG(TempDir() / "no-such-folder" / "x.png");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("x.png"), std::string::npos);
  EXPECT_FALSE(Texture::Load("Textures/NotThere").ok());
}

}  // namespace
}  // namespace bt::test
