// A duck bumping about in the water quacks and squashes in the middle of a
// physics step, again and again while the player pours: after the first bump
// (which loads the clip) a bump must not allocate. Counts every operator new
// of this test program while the counter is on.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "platform/sound/Common.h"
#include "tests/support/CountingNew.h"
#include "tests/water/WaterPlay.h"
#include "water/Duck.h"
#include "water/DuckAnimator.h"

namespace bt::test {
namespace {

class DuckBumpAllocations : public PlayTest {
 protected:
  Duck* DuckOf() { return Find("Duck")->GetComponent<Duck>(); }
  /// Throws the duck at the wall at 2 units a second, gravity off.
  void ThrowAtWall(Duck* duck) {
    duck->rigidbody2D->SetGravityScale(0);
    duck->rigidbody2D->SetAngularVelocity(0);
    duck->node()->SetRotation(0);
    duck->node()->SetPosition({1.6f, 5, 0});
    duck->rigidbody2D->SetVelocity({2, 0});
  }
  /// Plays frame by frame until the duck's animator plays a state (at most
  /// half a second); false if it never did.
  bool UntilItReacts(DuckAnimator* anim) {
    int plays = anim->PlayCount();
    for (int f = 0; f < Frames(0.5f); ++f) {
      Hold(1);
      if (anim->PlayCount() > plays) return true;
    }
    return false;
  }
};

TEST_F(DuckBumpAllocations, ABumpQuacksAndSquashesTheDuckWithoutAllocating) {
  Play(Doc({Rec("Primitives", 3, 0, 0.5f, 12, 0, "Wall"), Rec("Duck", 0, 0)}));
  Duck* duck = DuckOf();
  DuckAnimator* anim = duck->animator;
  ASSERT_NE(anim, nullptr);
  Node* body = duck->node()->FindChild("Body");
  if (!body) body = duck->node();

  ThrowAtWall(duck);  // the first quack loads its clip
  ASSERT_TRUE(UntilItReacts(anim));
  Hold(Frames(0.5f));
  EXPECT_FLOAT_EQ(body->LocalScale().x, 1) << "the squash is over";

  ASSERT_TRUE(Common::SoundIds().count("SFX:ga"));
  int firstQuack = Common::SoundIds()["SFX:ga"];
  ThrowAtWall(duck);
  Hold(1);  // the teleport's own frame
  gAllocations = 0;
  gCounting = true;
  bool reacted = UntilItReacts(anim);
  gCounting = false;
  ASSERT_TRUE(reacted);
  EXPECT_EQ(gAllocations.load(), 0);
  EXPECT_EQ(anim->CurrentState(), "DuckCollosion");
  EXPECT_NE(Common::SoundIds()["SFX:ga"], firstQuack) << "the second bump quacks too";

  // What the player sees: the body squashed wide and low, then whole again.
  Hold(2);
  EXPECT_GT(body->LocalScale().x, 1.02f);
  EXPECT_LT(body->LocalScale().y, 0.98f);
  Hold(Frames(0.5f));
  EXPECT_FLOAT_EQ(body->LocalScale().x, 1);
  EXPECT_FLOAT_EQ(body->LocalScale().y, 1);
}

}  // namespace
}  // namespace bt::test
