// The bones of the home duck: keyed rotations on top of the rest pose.
#include <gtest/gtest.h>

#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "tests/support/TestEngine.h"

namespace bt::test {
namespace {

TEST(HomeDuckSkeleton, SampleEasesBetweenKeysAndHoldsOutside) {
  SkeletonTrack t{"b", {{0, 0}, {1, 10}, {2, -10}}};
  struct Case {
    float time, degrees;
  } cases[] = {{-1, 0}, {0, 0}, {0.5f, 5}, {1, 10}, {1.5f, 0}, {2, -10}, {3, -10}};
  for (const Case& c : cases) EXPECT_NEAR(SkeletonClip::Sample(t, c.time), c.degrees, 1e-4) << "t=" << c.time;
  // Ease in and out: a quarter of the way in time is less than a quarter of the way in angle.
  EXPECT_LT(SkeletonClip::Sample(t, 0.25f), 2.5f);
  EXPECT_EQ(SkeletonClip::Sample(SkeletonTrack{"b", {}}, 1), 0);
}

class SkeletonPlay : public EngineTest {};

TEST_F(SkeletonPlay, LoopTurnsBonesFromTheirRestPoseAndStopPutsThemBack) {
  Node* duck = Node::Create("mc");
  Node* bone = Node::Create("bone", Node::Create("root", Node::Create("SkeletonUtility-Root", duck)));
  bone->SetLocalRotation(30);
  auto* sk = duck->AddComponent<Skeleton>();
  sk->AddClip({"idle", 1, true, {{"root/bone", {{0, 0}, {0.5f, 20}, {1, 0}}}}});
  ASSERT_TRUE(sk->Play("idle"));
  engine().RunFrames(30);  // half a second
  EXPECT_NEAR(bone->LocalRotation(), 50, 0.5f);
  engine().RunFrames(45);  // 1.25 s: wrapped into the second loop
  EXPECT_NEAR(sk->ClipTime(), 0.25f, 0.02f);
  EXPECT_GT(bone->LocalRotation(), 30);
  sk->Stop();
  EXPECT_FLOAT_EQ(bone->LocalRotation(), 30);
}

TEST_F(SkeletonPlay, MissingBonesAndClipsAreReportedNotFatal) {
  Node* duck = Node::Create("mc");
  Node::Create("SkeletonUtility-Root", duck);
  auto* sk = duck->AddComponent<Skeleton>();
  LogCapture log;
  sk->AddClip({"idle", 1, true, {{"root/nowhere", {{0, 0}, {1, 10}}}}});
  EXPECT_TRUE(log.Contains("no bone at root/nowhere"));
  EXPECT_FALSE(sk->Play("dance"));
  EXPECT_TRUE(log.Contains("no clip named dance"));
  EXPECT_TRUE(sk->Play("idle"));
  engine().RunFrames(5);
}

}  // namespace
}  // namespace bt::test
