// Water poured into a pool joins it: the drops leave play and the pool's
// surface rises by what they stood for, lifting the duck floating there,
// rather than the drops floating on the pool in a heap of their own.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/render/Mesh.h"
#include "level/factory/EntitiesFactory.h"
#include "level/factory/KindRegistration.h"
#include "tests/water/WaterPlay.h"
#include "water/Water2D.h"
#include "water/WaterPoolComponents.h"

namespace bt::test {
namespace {

class PoolFillTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    RegisterWaterPoolComponents();
    kinds::Register_Water2D();
  }
  void TearDown() override {
    PlayTest::TearDown();
    EntitiesFactory::ResetKinds();
  }
  /// A pool 4 wide and 2 deep (drawn top at y -3) in a walled basin, a duck
  /// floating on it.
  void PlayBasin() {
    Play(Doc({Rec("Primitives", 0, -5.25f, 4.6f, 0.5f), Rec("Primitives", -2.3f, -3, 0.6f, 5, 0, "Wall"),
              Rec("Primitives", 2.3f, -3, 0.6f, 5, 0, "Wall"), Rec("Water2D", 0, -4, 4, 2),
              Rec("Duck", 0.8f, -3, 1.5f, 1.5f)}));
    for (auto& obj : LevelStage::CurStageInst->loadedObj)
      if (auto* pool = dynamic_cast<Water2D*>(obj.Get())) pool_ = pool;
    duck_ = Find("Duck");
  }
  Water2D* pool_ = nullptr;
  Node* duck_ = nullptr;
};

TEST_F(PoolFillTest, PouredWaterJoinsThePoolAndLiftsTheDuck) {
  PlayBasin();
  ASSERT_TRUE(pool_);
  ASSERT_TRUE(duck_);
  Hold(Frames(2));
  const float duckBefore = duck_->Position().y;
  const float surfaceBefore = pool_->buoyancy->SurfaceWorldY();
  const float topBefore = pool_->proceduralMesh->vertices.back().y;

  Press({-1, 8});
  Hold(80);
  Release();
  Hold(Frames(4));

  const int poured = Emitter().WaterCount();
  ASSERT_GT(poured, 40);
  // Every drop went into the pool: none is left lying on it.
  EXPECT_EQ(Emitter().particleCount(), 0);
  // The surface rose by the poured water's area spread over the width.
  const float rise = static_cast<float>(poured) * Water2D::DropArea() / 4;
  EXPECT_NEAR(pool_->risen, rise, 1e-4f);
  EXPECT_GT(rise, 0.8f);
  EXPECT_NEAR(pool_->buoyancy->SurfaceWorldY(), surfaceBefore + rise, 1e-4f);
  EXPECT_NEAR(pool_->myCollider->Size().y, 2 + rise, 1e-4f);
  // What the player sees: the drawn surface is that much higher, and so is the duck.
  EXPECT_NEAR(pool_->proceduralMesh->vertices.back().y, topBefore + rise, 0.05f);
  EXPECT_GT(duck_->Position().y, duckBefore + 0.8f * rise);
  EXPECT_LT(duck_->Position().y, duckBefore + 1.2f * rise);
}

TEST_F(PoolFillTest, OnlyPouredWaterRaisesThePool) {
  PlayBasin();
  ASSERT_TRUE(pool_);
  const float surface = pool_->buoyancy->SurfaceWorldY();
  Hold(Frames(3));
  EXPECT_EQ(pool_->risen, 0);
  EXPECT_FLOAT_EQ(pool_->buoyancy->SurfaceWorldY(), surface);
  EXPECT_FLOAT_EQ(pool_->myCollider->Size().y, 2);
}

}  // namespace
}  // namespace bt::test
