// The water as the player sees it: poured over a slope into a basin in the
// real game scene, with the real particle template, and drawn by the real
// renderer, it is one body of liquid with a continuous stream (a few large
// regions of water pixels), not a scatter of separate dots.
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "engine/render/LiquidRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/PixelRegions.h"
#include "tests/water/WaterPlay.h"

namespace bt::test {
namespace {

class LiquidLookTest : public PlayTest {};

// Water is clearly bluer than the sky behind it; the sky is (199, 230, 245).
bool WaterPixel(Rgba8 p) { return p.b > p.r + 80 && p.r < 170; }

TEST_F(LiquidLookTest, APourOverASlopeIntoABasinIsOneBodyOfWater) {
  Play(Doc({Rec("Primitives", 0, -8, 12, 0.6f), Rec("Primitives", -6, -4, 0.6f, 8, 0, "Wall"),
            Rec("Primitives", 6, -4, 0.6f, 8, 0, "Wall"), Rec("Primitives", -2, 0, 6, 0.6f, 20)}));
  engine().RunFrames(30);  // behind the black transition
  Press({-1, 6});
  Hold(Frames(3));  // the picture is taken mid-pour: stream, slope and basin all hold water
  ASSERT_GT(Emitter().particleCount(), 100);
  // The game scene's set-up put its liquid plane on the particles' layer.
  Node* plane = engine().FindWithTagFirst("MetaballPlane");
  ASSERT_NE(plane, nullptr);
  ASSERT_NE(plane->GetComponent<LiquidRenderer>(), nullptr);
  EXPECT_EQ(plane->GetComponent<LiquidRenderer>()->sortingLayerName, "Water");

  RenderSystem::Get().RenderFrame();
  auto shot = RenderSystem::Get().ReadScreen();
  ASSERT_TRUE(shot) << shot.error();
  std::vector<int> regions = PixelRegions(*shot, WaterPixel);
  ASSERT_FALSE(regions.empty());
  long all = 0, largest3 = 0;
  for (size_t i = 0; i < regions.size(); ++i) {
    all += regions[i];
    if (i < 3) largest3 += regions[i];
  }
  EXPECT_GT(all, 5000);  // enough water on screen for the share to mean something
  EXPECT_GE(largest3, all * 8 / 10) << regions.size() << " regions, the largest " << regions[0] << " of " << all;
  Release();
}

// Water that lands fast throws a few droplets: an effect beside the
// emitter that is not water (no collider, not counted, not a particle).
TEST_F(LiquidLookTest, FastWaterHittingTheGroundThrowsDropletsThatAreNotWater) {
  Play(Doc({Rec("Primitives", 0, -8, 12, 0.6f)}));
  engine().RunFrames(30);  // behind the black transition
  Press({0, 8});
  int most = 0;
  ParticleSystem* fx = nullptr;
  for (int f = 0; f < Frames(3.5f); ++f) {
    Hold(1);
    if (!fx)
      if (Node* n = Emitter().node()->Parent()->FindChild("WaterSplash")) fx = n->GetComponent<ParticleSystem>();
    if (fx) most = std::max(most, fx->particleCount());
  }
  Release();
  ASSERT_NE(fx, nullptr) << "no splash in 3.5 s of pouring from high up; " << Emitter().WaterCount() << " poured";
  EXPECT_GE(most, 3);
  EXPECT_EQ(fx->node()->GetComponentInChildren<Collider2D>(true), nullptr);
  EXPECT_NE(fx->node()->tag, "DynamicParticle");
  // Every child of the emitter is a counted particle; the effect is none of them.
  EXPECT_EQ(static_cast<int>(Emitter().node()->ChildCount()),
            Emitter().particleCount() + static_cast<int>(Emitter().DestroiedList.size()));
}

}  // namespace
}  // namespace bt::test
