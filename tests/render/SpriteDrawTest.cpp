// Sprites as the player sees them: sliced frames keep their corners, tiled
// sprites repeat, tints and flips apply, draw order follows layers.
#include <gtest/gtest.h>

#include "engine/render/ShapeSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Template.h"
#include "tests/render/RenderFixture.h"

namespace bt::test {
namespace {

// 30 × 30 texture: red 10 px corners, green edges, blue centre.
std::shared_ptr<Sprite> FrameSprite() {
  Image img(30, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      bool ex = x < 10 || x >= 20, ey = y < 10 || y >= 20;
      img.Set(x, y, ex && ey ? kRed : (ex || ey) ? kGreen : kBlue);
    }
  auto tex = std::make_shared<Texture>(std::move(img), "frame");
  tex->SetSmooth(false);
  return Sprite::FromTexture(tex, 10, {10, 10, 10, 10});
}

SpriteRenderer* AddSprite(std::shared_ptr<Sprite> s, Vec2 at, SpriteDrawMode mode, Vec2 size) {
  Node* n = Node::Create("Sprite");
  n->SetPosition({at.x, at.y, 0});
  auto* r = n->AddComponent<SpriteRenderer>();
  r->sprite = std::move(s);
  r->drawMode = mode;
  r->size = size;
  return r;
}

TEST_F(RenderTest, SlicedSpriteKeepsCornersUnscaledAtAnySize) {
  struct Case { Vec2 size; };
  for (Case c : {Case{{3, 3}}, Case{{8, 5}}, Case{{20, 4}}}) {
    SCOPED_TRACE("size " + std::to_string(c.size.x) + " x " + std::to_string(c.size.y));
    Camera* cam = MakeCamera(256, 128, 10);  // 10 px per unit, view centred on the origin
    auto* r = AddSprite(FrameSprite(), {}, SpriteDrawMode::Sliced, c.size);
    Image img = Shoot(cam);
    // The sprite's lower-left corner in pixels (bottom-up rows).
    int x0 = 128 - static_cast<int>(c.size.x * 5), y0 = 64 - static_cast<int>(c.size.y * 5);
    int x1 = x0 + static_cast<int>(c.size.x * 10) - 1, y1 = y0 + static_cast<int>(c.size.y * 10) - 1;
    for (auto [x, y] : {std::pair{x0 + 1, y0 + 1}, {x0 + 8, y0 + 8}, {x1 - 8, y1 - 8}, {x1 - 1, y0 + 1}})
      EXPECT_PIXEL(img, x, y, kRed);
    // Exactly 10 pixels of corner, then the stretched edge.
    EXPECT_PIXEL(img, x0 + 11, y0 + 2, kGreen);
    EXPECT_PIXEL(img, x0 + 2, y0 + 11, kGreen);
    EXPECT_PIXEL(img, (x0 + x1) / 2, (y0 + y1) / 2, kBlue);
    EXPECT_PIXEL(img, x0 - 2, y0 - 2, kBlack);  // nothing outside
    Engine::DestroyImmediate(r->node());
    Engine::DestroyImmediate(cam->node());
  }
}

TEST_F(RenderTest, SlicedSpriteSmallerThanItsBordersShrinksTheCorners) {
  Camera* cam = MakeCamera(64, 64, 10);
  AddSprite(FrameSprite(), {}, SpriteDrawMode::Sliced, {1, 1});  // 10 px for two 10 px borders
  Image img = Shoot(cam);
  // Each corner gets half the sprite: red everywhere inside, no centre left.
  EXPECT_PIXEL(img, 28, 28, kRed);
  EXPECT_PIXEL(img, 35, 35, kRed);
  EXPECT_PIXEL(img, 24, 32, kBlack);
}

TEST_F(RenderTest, SimpleSpriteUsesNaturalSizeAndNodeScale) {
  Camera* cam = MakeCamera(128, 128, 10);
  auto* r = AddSprite(FrameSprite(), {}, SpriteDrawMode::Simple, {9, 9});  // size ignored when simple
  r->node()->SetLocalScale({2, 1, 1});
  Image img = Shoot(cam);
  // 3 × 3 units natural, scaled to 6 × 3: corners are 20 px wide, 10 px tall.
  EXPECT_PIXEL(img, 64 - 30 + 18, 64 - 15 + 2, kRed);
  EXPECT_PIXEL(img, 64 - 30 + 22, 64 - 15 + 2, kGreen);
  EXPECT_PIXEL(img, 64 - 30 - 2, 64, kBlack);
}

TEST_F(RenderTest, TiledSpriteRepeatsAtNaturalSize) {
  Camera* cam = MakeCamera(128, 64, 10);
  AddSprite(FrameSprite(), {}, SpriteDrawMode::Tiled, {9, 3});  // three 3 × 3 tiles side by side
  Image img = Shoot(cam);
  for (int tile = 0; tile < 3; ++tile) {
    int left = 64 - 45 + tile * 30;
    EXPECT_PIXEL(img, left + 2, 32 - 15 + 2, kRed);
    EXPECT_PIXEL(img, left + 15, 32, kBlue);
  }
}

TEST_F(RenderTest, TintFlipAndSortingDecideWhatShows) {
  Camera* cam = MakeCamera(64, 64, 10);
  ShapeSpec white;
  white.kind = ShapeKind::Rect;
  white.width = white.height = 40;
  white.pixelsPerUnit = 10;
  auto back = AddSprite(ShapeSprite::Get(white), {}, SpriteDrawMode::Simple, {});
  back->color = {1, 0, 0, 1};
  back->sortingOrder = 5;
  auto front = AddSprite(ShapeSprite::Get(white), {}, SpriteDrawMode::Simple, {});
  front->color = {0, 0, 1, 1};
  front->sortingLayerName = "Background";  // earlier layer: behind, whatever its order
  front->sortingOrder = 100;
  EXPECT_PIXEL(Shoot(cam), 32, 32, kRed);
  front->sortingLayerName = "Default";
  front->sortingOrder = 5;  // same layer and order: hierarchy decides, later node on top
  EXPECT_PIXEL(Shoot(cam), 32, 32, kBlue);
  front->node()->layer = 5;  // a layer the camera does not draw
  cam->cullingMask = ~(1u << 5);
  EXPECT_PIXEL(Shoot(cam), 32, 32, kRed);
}

TEST_F(RenderTest, FartherRenderersDrawFirstWithinALayer) {
  Camera* cam = MakeCamera(64, 64, 10);
  ShapeSpec sq;
  sq.kind = ShapeKind::Rect;
  sq.width = sq.height = 40;
  sq.pixelsPerUnit = 10;
  auto* front = AddSprite(ShapeSprite::Get(sq), {}, SpriteDrawMode::Simple, {});
  front->color = {0, 1, 0, 1};
  auto* behind = AddSprite(ShapeSprite::Get(sq), {}, SpriteDrawMode::Simple, {});  // later in the hierarchy …
  behind->color = {1, 0, 0, 1};
  behind->node()->SetPosition({0, 0, 1});  // … but one unit behind the scene, like a track line
  EXPECT_PIXEL(Shoot(cam), 32, 32, kGreen);
}

TEST_F(RenderTest, EqualShapesShareOneTexture) {
  ShapeSprite::ClearCache();
  ShapeSpec a;
  a.kind = ShapeKind::Circle;
  a.fill = {1, 0, 0, 1};
  ShapeSpec b = a;
  EXPECT_EQ(ShapeSprite::Get(a), ShapeSprite::Get(b));
  b.outline = 2;
  EXPECT_NE(ShapeSprite::Get(a), ShapeSprite::Get(b));
  EXPECT_EQ(ShapeSprite::CacheSize(), 2u);
  // Gradient ends: vertical runs from "from" at the bottom to "to" at the top.
  ShapeSpec g;
  g.kind = ShapeKind::Rect;
  g.width = 4;
  g.height = 100;
  g.fill = {1, 0, 0, 1};
  g.gradient = GradientDirection::Vertical;
  g.gradientTo = {0, 0, 1, 1};
  Image img = ShapeSprite::Rasterize(g);
  EXPECT_PIXEL(img, 2, 0, kRed, 8);
  EXPECT_PIXEL(img, 2, 99, kBlue, 8);
}

// A piece of scenery laid beside another continues its marks when its
// pattern is shifted by the distance between their lower-left corners: the
// grain and tiles run on without a seam, the top highlight stays on the face.
TEST_F(RenderTest, AMarkOffsetContinuesTheNeighboursPattern) {
  ShapeSpec wide;
  wide.kind = ShapeKind::Rect;
  wide.width = 300;
  wide.height = 60;
  wide.fill = {0.5f, 0.8f, 0.4f, 1};
  ShapeMark grain;
  grain.kind = MarkKind::Grain;
  grain.color = {0, 0, 0, 0.6f};
  grain.spacing = 9;
  grain.width = 3;
  grain.length = 64;
  ShapeMark tiles;
  tiles.kind = MarkKind::Tiles;
  tiles.color = {1, 1, 1, 0.5f};
  tiles.spacing = 23;
  tiles.width = 2;
  ShapeMark light;
  light.kind = MarkKind::Highlight;
  light.color = {1, 1, 1, 0.4f};
  light.size = 0.2f;
  wide.marks = {grain, tiles, light};
  const Image whole = ShapeSprite::Rasterize(wide);

  ShapeSpec piece = wide;
  piece.width = 100;
  for (int i = 0; i < 2; ++i) piece.marks[i].offset = {170, 0};
  const Image right = ShapeSprite::Rasterize(piece);
  int differ = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) {
      const Rgba8 a = right.At(x, y), b = whole.At(170 + x, y);
      differ += std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1;
    }
  EXPECT_EQ(differ, 0) << "the piece does not continue the face beside it";

  // Without the offset the same piece starts the pattern afresh: it would show a seam.
  for (auto& m : piece.marks) m.offset = {};
  const Image fresh = ShapeSprite::Rasterize(piece);
  differ = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) differ += fresh.At(x, y).r != whole.At(170 + x, y).r;
  EXPECT_GT(differ, 300);
  // The offset is part of the shape: equal shapes share a texture, shifted ones do not.
  piece.marks[0].offset = {170, 0};
  ShapeSpec same = piece;
  EXPECT_EQ(ShapeSprite::Get(piece), ShapeSprite::Get(same));
  same.marks[0].offset = {171, 0};
  EXPECT_NE(ShapeSprite::Get(piece), ShapeSprite::Get(same));
}

TEST_F(RenderTest, FlipXMirrorsAboutThePivot) {
  Camera* cam = MakeCamera(64, 64, 10);
  Image img(2, 1);
  img.Set(0, 0, kRed);
  img.Set(1, 0, kGreen);
  auto tex = std::make_shared<Texture>(std::move(img), "two");
  tex->SetSmooth(false);
  auto* r = AddSprite(Sprite::FromTexture(tex, 0.5f), {}, SpriteDrawMode::Simple, {});  // 4 × 2 units
  EXPECT_PIXEL(Shoot(cam), 22, 32, kRed);
  r->flipX = true;
  Image flipped = Shoot(cam);
  EXPECT_PIXEL(flipped, 22, 32, kGreen);
  EXPECT_PIXEL(flipped, 42, 32, kRed);
}

TEST_F(RenderTest, TemplateSpriteWithRoundedRectShapeDrawsSliced) {
  Json tree = Json::parse(R"({
    "name": "Panel",
    "components": [{
      "type": "SpriteRenderer", "drawMode": "sliced", "size": [4, 2], "sortingLayer": "UI",
      "sprite": {"shape": "roundedRect", "width": 40, "height": 40, "radius": 10, "pixelsPerUnit": 10,
                 "fill": "#ffffff", "outline": 3, "outlineColor": "#ff0000"}
    }]})");
  auto node = Templates::InstantiateJson(tree, nullptr, "panel");
  ASSERT_TRUE(node.ok()) << node.error();
  auto* r = (*node)->GetComponent<SpriteRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->drawMode, SpriteDrawMode::Sliced);
  EXPECT_EQ(r->sprite->border.left, 11);  // the corner radius and a pixel
  Camera* cam = MakeCamera(64, 64, 10);
  Image img = Shoot(cam);
  EXPECT_PIXEL(img, 32, 32, kWhite);            // centre
  EXPECT_PIXEL(img, 32, 32 - 10 + 1, kRed, 40);  // 3 px outline along the bottom edge
  EXPECT_PIXEL(img, 32 - 20, 32 - 10, kBlack);   // rounded-off corner stays clear
}

TEST_F(RenderTest, TemplateErrorsNameTheProblem) {
  struct Case { const char* json; const char* message; };
  const Case cases[] = {
      {R"({"components":[{"type":"SpriteRenderer","drawMode":"stretchy"}]})", "drawMode must be"},
      {R"({"components":[{"type":"SpriteRenderer","sprite":"Textures/NoSuchThing"}]})", "texture not found: Textures/NoSuchThing"},
      {R"({"components":[{"type":"SpriteRenderer","sprite":{"shape":"star"}}]})", "unknown shape \"star\""},
      {R"({"components":[{"type":"SpriteRenderer","sprite":{"shape":"polygon","points":[[0,0],[1,1]]}}]})", "at least 3 points"},
      {R"({"components":[{"type":"MeshFilter","vertices":[[0,0],[1,0]],"triangles":[0,1,2]}]})", "naming existing vertices"},
      {R"({"components":[{"type":"TextMesh","anchor":"Somewhere"}]})", "unknown text anchor"},
      {R"({"components":[{"type":"Camera","cullingMask":["NoLayer"]}]})", "unknown layer"},
  };
  for (auto& c : cases) {
    auto r = Templates::InstantiateJson(Json::parse(c.json), nullptr, "case");
    ASSERT_FALSE(r.ok()) << c.json;
    EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
  }
}

// A copy leaves its tint on the texture (SDL's colour and alpha modulation);
// triangles drawn with the same texture afterwards must not take it.
TEST_F(RenderTest, ACopysTintDoesNotLeakIntoTrianglesOfTheSameTexture) {
  auto sprite = FrameSprite();
  Image pictures[2];
  for (int fast = 0; fast < 2; ++fast) {
    RenderSystem::Get().SetSpriteFastPath(fast == 1);
    Camera* cam = MakeCamera(200, 120, 10);
    auto* tinted = AddSprite(sprite, {-5, 0}, SpriteDrawMode::Simple, {1, 1});
    tinted->color = {0.2f, 1, 1, 0.3f};
    auto* turned = AddSprite(sprite, {5, 0}, SpriteDrawMode::Simple, {1, 1});
    turned->node()->SetRotation(30);
    turned->sortingOrder = 1;
    pictures[fast] = Shoot(cam);
    Engine::DestroyImmediate(tinted->node());
    Engine::DestroyImmediate(turned->node());
    Engine::DestroyImmediate(cam->node());
  }
  RenderSystem::Get().SetSpriteFastPath(true);
  // The turned sprite's centre is blue, its corners red, untinted.
  EXPECT_PIXEL(pictures[1], 150, 60, kBlue);
  EXPECT_PIXEL(pictures[0], 150, 60, kBlue);
}

// A solid quad drawn straight through the drawing API (as UI images without a sprite are).
class SolidQuad : public Renderer {
 public:
  Color tint;
  void Draw(DrawContext& ctx) override { ctx.DrawQuad(nullptr, node()->WorldMatrix(), {-4.3f, -2.1f, 8.6f, 4.2f}, tint); }
};

// Unrotated sprites go to SDL as rectangle copies; the picture must be the one
// the two-triangle path draws (edges may differ by the rasterisers' rounding).
TEST_F(RenderTest, RectangleCopiesDrawWhatTrianglesDraw) {
  ShapeSpec pill;
  pill.kind = ShapeKind::RoundedRect;
  pill.width = 46;
  pill.height = 46;
  pill.radius = 30;  // the borders meet in the middle: the centre has no width
  pill.fill = {0.9f, 0.5f, 0.1f, 1};
  pill.outline = 3;
  pill.outlineColor = {1, 1, 1, 0.7f};
  struct Case {
    const char* name;
    std::shared_ptr<Sprite> sprite;
    SpriteDrawMode mode;
    Vec2 size, scale;
    float rotation;
    Color tint;
  };
  const Case cases[] = {
      {"simple", FrameSprite(), SpriteDrawMode::Simple, {1, 1}, {1, 1}, 0, Color::White()},
      {"simple scaled and tinted", FrameSprite(), SpriteDrawMode::Simple, {1, 1}, {2.5f, 1.5f}, 0, {1, 1, 1, 0.5f}},
      {"sliced", FrameSprite(), SpriteDrawMode::Sliced, {9, 5}, {1, 1}, 0, Color::White()},
      {"sliced pill", ShapeSprite::Get(pill), SpriteDrawMode::Sliced, {12, 6}, {1, 1}, 0, {1, 1, 1, 0.8f}},
      {"tiled, the last row and column cut", FrameSprite(), SpriteDrawMode::Tiled, {7.5f, 4.2f}, {1, 1}, 0, Color::White()},
      {"solid fill (no texture)", nullptr, SpriteDrawMode::Simple, {1, 1}, {1, 1}, 0, {0.9f, 0.2f, 0.3f, 0.6f}},
      {"rotated (triangles both ways)", FrameSprite(), SpriteDrawMode::Sliced, {6, 4}, {1, 1}, 30, Color::White()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image pictures[2];
    for (int fast = 0; fast < 2; ++fast) {
      Camera* cam = MakeCamera(200, 120, 10, {}, {0.2f, 0.3f, 0.4f, 1});
      RenderSystem::Get().SetSpriteFastPath(fast == 1);
      Node* n = nullptr;
      if (c.sprite) {
        auto* r = AddSprite(c.sprite, {0.35f, -0.2f}, c.mode, c.size);  // off the pixel grid on purpose
        r->node()->SetLocalScale({c.scale.x, c.scale.y, 1});
        r->node()->SetRotation(c.rotation);
        r->color = c.tint;
        n = r->node();
      } else {
        n = Node::Create("Fill");
        n->SetPosition({0.35f, -0.2f, 0});
        n->AddComponent<SolidQuad>()->tint = c.tint;
      }
      pictures[fast] = Shoot(cam);
      Engine::DestroyImmediate(n);
      Engine::DestroyImmediate(cam->node());
    }
    RenderSystem::Get().SetSpriteFastPath(true);
    // Each pixel of the triangles' picture shows in the copies' picture at
    // most one pixel away (the two round fractional edges differently).
    int differing = 0, covered = 0;
    for (int y = 1; y < 119; ++y)
      for (int x = 1; x < 199; ++x) {
        Rgba8 a = pictures[0].At(x, y);
        if (!Near(a, {51, 77, 102, 255}, 2)) ++covered;
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
          for (int dx = -1; dx <= 1 && !found; ++dx) found = Near(a, pictures[1].At(x + dx, y + dy), 24);
        if (!found) ++differing;
      }
    EXPECT_GT(covered, 300);
    EXPECT_LT(differing, covered / 50 + 2) << differing << " of " << covered << " pixels differ";
  }
}

}  // namespace
}  // namespace bt::test
