// The see-saw: its pivot placed from the plank's width, and the plank tipping
// about it under water.
#include <gtest/gtest.h>

#include "mechanisms/Teeterboard.h"
#include "tests/mechanisms/MechStageFixture.h"

namespace bt::test {
namespace {

// Loads planks with the pivot at either end or in the middle, then checks where the pivot is put
// and that the plank turns about it under load. BoardRecord writes the text and Load plays it,
// keeping the stage in the fixture. The physics tests compare the pivot or the plank's centre
// before and after, because a plank that simply fell would also have a low end.
class TeeterboardTest : public MechStageTest {
 protected:
  static std::string BoardRecord(float sx, int achor, float px = 0, float py = 0, float r = 0) {
    // The rotation comes last in this helper's parameters but before the position in Record, so
    // the order changes here.
    return Record("Teeterboard", sx, 0.3f, r, px, py, ",\"achor\":" + std::to_string(achor));
  }
  Teeterboard* Load(const std::string& record) {
    stage = Play(Document(record));
    return Obj<Teeterboard>(stage, 0);
  }
  LevelStage* stage = nullptr;
};

TEST_F(TeeterboardTest, RecordRoundTrips) {
  for (const std::string& record : {BoardRecord(4, 1), BoardRecord(6, 0, -2, 3, 30), BoardRecord(2.5f, 2, 1, 1)}) {
    EXPECT_EQ(RoundTrip(record), record);
  }
}

TEST_F(TeeterboardTest, PivotSitsAtTheEndOrMiddleTheRecordNames) {
  // The pivot's offset is half the width: for a plank 4 wide, 0 puts it at -2, 1 at the middle and
  // 2 at +2.
  struct Case { int achor; float x; } cases[] = {{0, -2}, {1, 0}, {2, 2}};
  for (auto c : cases) {
    Teeterboard* board = Load(BoardRecord(4, c.achor));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->achorTrans->LocalPosition(), (Vec3{c.x, 0, 0})) << c.achor;
    LevelStage::DestroyWorld(false);
    engine().RunFrames(1);
  }
  EXPECT_FALSE(LevelStage::Create(Document(Record("Teeterboard", 4, 0.3f, 0, 0, 0))).ok());  // "achor" required
}

TEST_F(TeeterboardTest, ChangingAchorInTheEditorMovesThePivotAtOnce) {
  LevelStage* edit = Edit(Document(BoardRecord(4, 1)));
  auto* board = Obj<Teeterboard>(edit, 0);
  ASSERT_NE(board, nullptr);
  board->SetAchorValue(Teeterboard::Achor::Right);
  EXPECT_EQ(board->achorTrans->LocalPosition(), (Vec3{2, 0, 0}));
  // The new choice is saved as its number, 2, and the rest of the record is unchanged.
  EXPECT_EQ(board->GetJson(), BoardRecord(4, 2));
}

TEST_F(TeeterboardTest, WaterPouredOnOneSideTipsThePlankThatWay) {
  Teeterboard* board = Load(BoardRecord(4, 1, 0, 0));
  ASSERT_NE(board, nullptr);
  // The water starts at x = 0.8, right of the central pivot, so its weight turns the right end
  // down.
  Pour({0.8f, 1}, 4, 3);
  Node* n = board->node();
  RunSeconds(1.5f);
  EXPECT_LT(n->TransformPoint({2, 0}).y, n->TransformPoint({-2, 0}).y - 0.5f);  // right end down
  EXPECT_NEAR(n->Position().x, 0, 0.05f);  // turned about its middle, not fallen
  EXPECT_NEAR(n->Position().y, 0, 0.05f);
}

TEST_F(TeeterboardTest, APlankPivotedAtItsLeftEndTurnsAboutThatEnd) {
  Teeterboard* board = Load(BoardRecord(4, 0, 1, 0));
  ASSERT_NE(board, nullptr);
  // The plank's centre is at x = 1 and it is 4 wide, so the pivot starts at x = -1. It is read
  // before the run to have something to compare with after the swing.
  Vec2 pivot = board->achorTrans->Position().xy();
  RunSeconds(1);  // its own weight swings the free end down
  Node* n = board->node();
  EXPECT_LT(n->TransformPoint({2, 0}).y, -1);
  Vec2 now = board->achorTrans->Position().xy();
  EXPECT_NEAR(now.x, pivot.x, 0.05f);
  EXPECT_NEAR(now.y, pivot.y, 0.05f);
}

}  // namespace
}  // namespace bt::test
