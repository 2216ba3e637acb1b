// The trigger object: a one-shot switch whose companion shrinks away and goes,
// with the trigger, when anything enters the trigger area.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "level/factory/EntitiesFactory.h"
#include "mechanisms/TriggerObj.h"
#include "tests/mechanisms/MechStageFixture.h"

namespace bt::test {
namespace {

// Loads a trigger whose record carries a second object inside it, sends water into the area and
// follows both nodes until they are gone. TriggerRecord nests the wall's full record under
// "Other", and Load plays it and keeps the stage for later checks on its list. Firing hides the
// trigger first, then shrinks the wall, and both are destroyed at the end. A trigger whose wall is
// already gone doesn't fire.
class TriggerObjTest : public MechStageTest {
 protected:
  // A trigger at (0, 0) whose companion wall stands at (3, 1), 0.5 x 3.
  static std::string TriggerRecord() {
    return Record("TriggerObj", 1, 1, 0, 0, 0, ",\"Other\":" + Record("Primitives", 0.5f, 3, 0, 3, 1));
  }
  TriggerObj* Load() {
    stage = Play(Document(TriggerRecord()));
    return Obj<TriggerObj>(stage, 0);
  }
  LevelStage* stage = nullptr;
};

TEST_F(TriggerObjTest, RecordRoundTripsWithTheCompanionInside) {
  std::string record = TriggerRecord();
  EXPECT_EQ(RoundTrip(record), record);
  EXPECT_EQ(RoundTrip(RoundTrip(record)), record);
}

TEST_F(TriggerObjTest, RecordWithoutOtherOrWithoutItsPlacementFailsTheLoad) {
  // In turn: no companion, a companion without its position and other placement keys, and a
  // companion that is not an object.
  for (const std::string& own :
       {std::string(""), std::string(",\"Other\":{\"sx\":1,\"type\":\"Primitives\"}"), std::string(",\"Other\":5")}) {
    LevelLoad load = LevelStage::Create(Document(Record("TriggerObj", 1, 1, 0, 0, 0, own)));
    EXPECT_FALSE(load.ok()) << own;
    LevelStage::DestroyWorld(false);
    engine().RunFrames(1);
  }
}

TEST_F(TriggerObjTest, WaterEnteringShrinksTheCompanionAwayThenRemovesBoth) {
  TriggerObj* trigger = Load();
  ASSERT_NE(trigger, nullptr);
  Primitives* wall = trigger->needTriggerObj.Get();
  ASSERT_NE(wall, nullptr);
  // Both nodes are destroyed during the test, so they are held weakly and can still be asked about
  // afterwards.
  WeakRef<Node> triggerNode = trigger->node(), wallNode = wall->node();
  ASSERT_EQ(stage->loadedObj.size(), 1u);  // only the trigger is listed

  Drop({0, 1.2f});
  // The trigger is switched off before it is destroyed, so its node can still be read when this
  // condition turns true.
  ASSERT_TRUE(engine().RunUntil([&] { return !triggerNode->ActiveSelf(); }, 60));
  EXPECT_FALSE(triggerNode->ActiveInHierarchy());  // gone from view at once
  RunSeconds(0.15f);
  ASSERT_TRUE(wallNode);
  float midway = wallNode->LocalScale().x;
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 1);  // shrinking

  // The wall was still there 0.15 s after the trigger vanished, and by 0.45 s in total both must
  // be gone.
  RunSeconds(0.3f);
  EXPECT_FALSE(triggerNode);
  EXPECT_FALSE(wallNode);
  EXPECT_EQ(stage->GetJson(), "");  // nothing left to save
}

TEST_F(TriggerObjTest, FiresOnceWhateverEntersAfterTheFirst) {
  TriggerObj* trigger = Load();
  ASSERT_NE(trigger, nullptr);
  WeakRef<Node> wallNode = trigger->needTriggerObj->node();
  Pour({-0.3f, 1}, 3, 2);  // several drops enter within the same step
  // The wait ends on the first frame that reports firing, while the trigger still exists; the raw
  // pointer is not used after that.
  ASSERT_TRUE(engine().RunUntil([&] { return trigger->HasFired(); }, 60));
  RunSeconds(0.5f);
  EXPECT_FALSE(wallNode);
}

TEST_F(TriggerObjTest, ACompanionDestroyedEarlierLeavesTheTriggerArmedAndInert) {
  TriggerObj* trigger = Load();
  ASSERT_NE(trigger, nullptr);
  WeakRef<Node> triggerNode = trigger->node();
  // The frame that follows completes the destruction, so the wall is already gone when the drop
  // arrives.
  Engine::Destroy(trigger->needTriggerObj->node());
  engine().RunFrames(1);

  Drop({0, 1.2f});
  RunSeconds(1);
  ASSERT_TRUE(triggerNode);
  EXPECT_TRUE(triggerNode->ActiveSelf());
  EXPECT_FALSE(trigger->HasFired());
  // Still saved as a loadable record.
  EXPECT_TRUE(LevelStage::Create(stage->GetJson()).ok());
}

TEST_F(TriggerObjTest, AMovedCompanionIsSavedWhereItIsAndDeleOtherRemovesIt) {
  LevelStage* edit = Edit(Document(TriggerRecord()));
  auto* trigger = Obj<TriggerObj>(edit, 0);
  ASSERT_NE(trigger, nullptr);
  // Only the companion's px and py change in the saved text; its size and the trigger's own
  // placement stay as loaded.
  trigger->needTriggerObj->SetOriginalPos({-2, 4, 0});
  EXPECT_EQ(trigger->GetJson(),
            Record("TriggerObj", 1, 1, 0, 0, 0, ",\"Other\":" + Record("Primitives", 0.5f, 3, 0, -2, 4)));

  WeakRef<Node> wallNode = trigger->needTriggerObj->node();
  // The companion goes after the next frame and the trigger's reference then reads as empty, while
  // the trigger itself remains.
  trigger->DeleOther();
  engine().RunFrames(1);
  EXPECT_FALSE(wallNode);
  EXPECT_FALSE(trigger->needTriggerObj);
}

}  // namespace
}  // namespace bt::test
