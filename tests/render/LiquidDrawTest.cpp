// The liquid layer: sprites on the sorting layer of a LiquidRenderer are drawn
// as one body. Drops that overlap or touch merge into one region, drops apart
// stay apart, a lone drop keeps about its drawn size and each drop's tint shows.
#include <gtest/gtest.h>

#include "engine/render/LiquidRenderer.h"
#include "engine/render/ShapeSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/PixelRegions.h"

namespace bt::test {
namespace {

constexpr float kPpu = 20;  // pixels per world unit

class LiquidDrawTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    cam_ = MakeCamera(240, 120, kPpu);
    Node* plane = Node::Create("MetaballPlane");
    liquid_ = plane->AddComponent<LiquidRenderer>();
    liquid_->sortingLayerName = "Water";
  }

  // A disc one unit across (10 px radius here), as the water template draws it.
  SpriteRenderer* Drop(Vec2 at, Color tint = {0.25f, 0.6f, 0.95f, 1}) {
    ShapeSpec disc;
    disc.kind = ShapeKind::Circle;
    disc.width = disc.height = 100;
    Node* n = Node::Create("Drop");
    n->SetPosition({at.x, at.y, 0});
    auto* r = n->AddComponent<SpriteRenderer>();
    r->sprite = ShapeSprite::Get(disc);
    r->sortingLayerName = "Water";
    r->color = tint;
    return r;
  }

  static bool Coloured(Rgba8 p) { return p.r + p.g + p.b > 60; }

  Camera* cam_ = nullptr;
  LiquidRenderer* liquid_ = nullptr;
};

TEST_F(LiquidDrawTest, DropsThatOverlapOrTouchMergeAndDropsApartStayApart) {
  struct Case {
    float gap;  // distance between the two centres, in drop diameters
    size_t regions;
  };
  for (Case c : {Case{0.6f, 1}, Case{1.0f, 1}, Case{1.2f, 1}, Case{3.0f, 2}, Case{5.0f, 2}}) {
    SCOPED_TRACE("centres " + std::to_string(c.gap) + " diameters apart");
    SpriteRenderer* a = Drop({-c.gap * 0.5f, 0});
    SpriteRenderer* b = Drop({c.gap * 0.5f, 0});
    Image img = Shoot(cam_);
    EXPECT_EQ(PixelRegions(img, Coloured).size(), c.regions);
    EXPECT_EQ(liquid_->DropCount(), 2);
    Engine::DestroyImmediate(a->node());
    Engine::DestroyImmediate(b->node());
  }
}

TEST_F(LiquidDrawTest, ALoneDropKeepsAboutItsDrawnSizeWithALighterRim) {
  Drop({0, 0});
  Image img = Shoot(cam_);
  auto regions = PixelRegions(img, Coloured);
  ASSERT_EQ(regions.size(), 1u);
  // Drawn 10 px in radius, shown 8.5 px (dropSize 0.85): about 227 pixels,
  // give or take the grid's corners.
  EXPECT_NEAR(regions[0], 227, 50);
  Rgba8 centre = img.AtBottomUp(120, 60), rim = img.AtBottomUp(120 + 7, 60);
  EXPECT_GT(rim.r, centre.r + 40) << Show(rim) << " against " << Show(centre);
  EXPECT_GT(centre.b, centre.r + 80) << Show(centre);
  EXPECT_PIXEL(img, 120 + 11, 60, kBlack);  // nothing outside the drawn radius
}

TEST_F(LiquidDrawTest, EachDropCarriesItsTintIntoTheBody) {
  Drop({-3, 0}, {0.25f, 0.6f, 0.95f, 1});  // water
  Drop({3, 0}, {1.0f, 0.35f, 0.1f, 1});    // lava
  Image img = Shoot(cam_);
  Rgba8 water = img.AtBottomUp(120 - 60, 60), lava = img.AtBottomUp(120 + 60, 60);
  EXPECT_GT(water.b, water.r + 80) << Show(water);
  EXPECT_GT(lava.r, lava.b + 80) << Show(lava);
}

TEST_F(LiquidDrawTest, DropsFarOffTheTargetAreLeftOut) {
  Drop({0, 0});
  Drop({3e8f, -2e9f});  // flung far away: no grid cell to fill
  Drop({-500, 0});      // off the picture but sane: drawn nowhere visible
  Image img = Shoot(cam_);
  EXPECT_EQ(liquid_->DropCount(), 2);
  EXPECT_EQ(PixelRegions(img, Coloured).size(), 1u);
}

TEST_F(LiquidDrawTest, WithoutALiquidOnTheirLayerSpritesDrawAsDiscs) {
  liquid_->sortingLayerName = "Background";
  Drop({-0.5f, 0});
  Drop({0.5f, 0});
  Image img = Shoot(cam_);
  EXPECT_EQ(liquid_->DropCount(), 0);
  // Two touching discs, each at full tint where it is drawn.
  EXPECT_PIXEL(img, 120 - 10, 60, (Rgba8{64, 153, 242, 255}), 24);
}

}  // namespace
}  // namespace bt::test
