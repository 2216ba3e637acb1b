// The duck and the bathtub: buoyancy by counted water, rising through still
// water, winning in the tub, failing off screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Template.h"
#include "engine/render/ParticleSystem.h"
#include "platform/sound/Common.h"
#include "tests/water/WaterPlay.h"
#include "water/Bathtub.h"
#include "water/Duck.h"
#include "water/DuckAnimator.h"

namespace bt::test {
namespace {

// Plays tiny levels and reads the duck, tub and emitter state back after a chosen number of
// frames. A test calls Play first, because DuckOf and Ring both reach through the stage it
// creates. Water comes in two ways: Ring lays unmoving discs where the count must be exact, while
// Press, Hold and Release pour real water where only bounds can be checked. Hold is what advances
// the game, so expectations come after it.
class DuckTest : public PlayTest {
 protected:
  Duck* DuckOf() { return Find("Duck")->GetComponent<Duck>(); }
  /// Still water discs in a ring round a point (they do not fall).
  std::vector<Node*> Ring(Vec2 c, int n, float radius) {
    std::vector<Node*> out;
    for (int k = 0; k < n; ++k) {
      auto made = Templates::Instantiate(ParticleGenerator::kParticlePath, LevelStage::CurStageInst->WaterParent);
      EXPECT_TRUE(made) << made.error();
      Node* p = *made;
      // Splits a full turn into n equal angles: with n = 12 and radius 0.68, neighbours are 30
      // degrees apart and disc 3 sits straight above the centre. With n = 0 the loop never runs,
      // so nothing is divided by zero.
      float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(n);
      p->SetPosition({c.x + radius * std::cos(a), c.y + radius * std::sin(a), 0});
      // A kinematic body ignores gravity and contact forces, so the ring stays put even when the
      // duck presses on it.
      p->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
      out.push_back(p);
    }
    return out;
  }
};

TEST_F(DuckTest, CountsWaterAroundItUpToTenAndPushesUpByTheCount) {
  struct Case {
    int particles;
    // The last case lays more discs than the duck will count: 12 around it still read as 10, and
    // the lift is then 10 times waterForce, not 12.
    int counted;
  } cases[] = {{0, 0}, {3, 3}, {12, 10}};
  for (const Case& c : cases) {
    Play(Doc({Rec("Duck", 0, 0)}));
    Duck* duck = DuckOf();
    auto ring = Ring({0, 0}, c.particles, 0.68f);
    Hold(3);
    EXPECT_EQ(duck->colsCount, c.counted) << c.particles << " particles";
    if (c.counted > 0) {
      EXPECT_FLOAT_EQ(duck->forceVec.y, duck->waterForce * static_cast<float>(c.counted));
    }
    // At the cap the collider may already be off, which the next test covers, so solidity is
    // checked only below it.
    if (c.counted < Duck::kMaxWaterCols) {
      EXPECT_TRUE(duck->selfCol->Enabled());
    }
    // Each case plays a new level, so the old world goes first and a frame runs before the next
    // Play.
    LevelStage::DestroyWorld(false);
    Hold(1);
  }
}

TEST_F(DuckTest, BuriedInStillWaterItRisesThroughThenFallsBackToNormal) {
  Play(Doc({Rec("Duck", 0, 0)}));
  Duck* duck = DuckOf();
  duck->rigidbody2D->SetGravityScale(0);  // held still while the water is laid round it
  auto ring = Ring({0, 0}, 12, 0.68f);
  duck->rigidbody2D->SetGravityScale(1);
  float y0 = duck->node()->Position().y;
  Hold(6);  // 5 physics steps
  EXPECT_FALSE(duck->selfCol->Enabled());
  EXPECT_FLOAT_EQ(duck->rigidbody2D->GravityScale(), 0);
  // Six frames at 60 Hz last 0.1 s, or five steps of 0.02 s. Rising at 2 units a second gives 0.2
  // units. One step is worth 0.04, so the tolerance of 0.021 still catches a step too many or too
  // few.
  EXPECT_NEAR(duck->node()->Position().y - y0, 5 * 2 * Time::fixedDeltaTime(), 0.021f);

  for (Node* p : ring) p->SetActive(false);
  Hold(2);
  EXPECT_TRUE(duck->selfCol->Enabled()) << "out of the water the duck is solid again";
  EXPECT_FLOAT_EQ(duck->rigidbody2D->GravityScale(), 1);
}

TEST_F(DuckTest, TheDuckFloatsOnAPileOfWater) {
  // A cup: floor and two walls; the duck sits on the floor until water comes.
  Play(Doc({Rec("Primitives", 0, -10, 8, 0.5f), Rec("Primitives", -4, -7, 0.5f, 6, 0, "Wall"),
            Rec("Primitives", 4, -7, 0.5f, 6, 0, "Wall"), Rec("Duck", 0, -8)}));
  Duck* duck = DuckOf();
  Hold(Frames(1));
  // The resting height without water is the baseline that the floating height is compared with.
  float dry = duck->node()->Position().y;
  EXPECT_EQ(duck->colsCount, 0);
  EXPECT_FLOAT_EQ(duck->rigidbody2D->GravityScale(), 1) << "no water, no lift";

  Press({1.5f, 0});
  Hold(Frames(3));
  Release();
  Hold(Frames(2));  // the water spreads under the duck
  // Starts far above any real height so the first frame replaces it. Keeping the minimum over two
  // seconds means a brief bob upwards cannot pass for floating.
  float lowest = 1e9f;
  int counted = 0;
  for (int f = 0; f < Frames(2); ++f) {
    Hold(1);
    lowest = std::min(lowest, duck->node()->Position().y);
    counted = std::max(counted, duck->colsCount);
  }
  EXPECT_GT(lowest, dry + 1.0f) << "the duck rides on top of the water";
  EXPECT_GT(counted, 0);
  EXPECT_TRUE(duck->IsVisual());
  EXPECT_EQ(LevelStage::CurStageInst->gameState(), GameState::Starting);
}

TEST_F(DuckTest, WaterPouredIntoTheTubLeavesPlayButStillCounts) {
  Play(Doc({Rec("Bathtub", 0, -6)}));
  Press({0, 0});
  Hold(Frames(2.5f));
  Release();
  Hold(Frames(0.5f));
  int poured = Emitter().WaterCount();
  ASSERT_GT(poured, 30);
  EXPECT_GT(Emitter().DestroiedList.size(), 10u) << "the tub takes the water";
  // Particles the tub has taken stay as inactive children of the emitter, so live plus taken must
  // equal the children made.
  int made = static_cast<int>(Emitter().mTran->ChildCount());
  EXPECT_EQ(Emitter().particleCount() + static_cast<int>(Emitter().DestroiedList.size()), made);
  EXPECT_GT(poured, made) << "particles taken by the tub and poured again count twice";
  for (DynamicParticle* p : Emitter().DestroiedList) EXPECT_FALSE(p->node()->ActiveSelf());
}

TEST_F(DuckTest, AHardBumpQuacksButWaterNeverDoes) {
  Play(Doc({Rec("Primitives", 3, 0, 0.5f, 6, 0, "Wall"), Rec("Duck", 0, 0)}));
  Duck* duck = DuckOf();
  DuckAnimator* anim = duck->animator;
  ASSERT_NE(anim, nullptr);
  // Water falling on the duck: no quack.
  Press({0, 0});
  Hold(Frames(1.6f));
  Release();
  EXPECT_EQ(anim->PlayCount(), 0);
  // Thrown at the wall at 1.5 units a second.
  duck->rigidbody2D->SetGravityScale(0);
  duck->node()->SetPosition({1.5f, 5, 0});
  // Gravity is already off, so the throw stays horizontal.
  duck->rigidbody2D->SetVelocity({1.5f, 0});
  Hold(Frames(1));
  EXPECT_EQ(anim->CurrentState(), "DuckCollosion");
  EXPECT_TRUE(Common::SoundIds().count("SFX:ga"));
}

TEST_F(DuckTest, EffectsKeepMovingWhileTheGameIsPaused) {
  auto made = Templates::Instantiate(Bathtub::kSplashPath);
  ASSERT_TRUE(made) << made.error();
  auto* ps = (*made)->GetComponent<ParticleSystem>();
  // Lets the effect emit before the pause, so there is a particle to follow.
  Hold(2);
  ASSERT_GT(ps->particleCount(), 0);
  Vec2 before = ps->ParticleWorldPosition(0);
  // Left at zero on purpose: PlayTest::TearDown sets the scale back to 1.
  Time::setTimeScale(0);
  Hold(5);
  EXPECT_GT((ps->ParticleWorldPosition(0) - before).Length(), 0.05f);
}

}  // namespace
}  // namespace bt::test
