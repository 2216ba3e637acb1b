// Hint labels in a level: their record, their text and their upright label.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/TextMesh.h"
#include "mechanisms/hints/HintObj.h"
#include "tests/mechanisms/HintFixture.h"

namespace bt::test {
namespace {

// Checks hint labels placed in a level: what their record must contain, what is saved back, and
// how the text is placed. Label builds the record from a rotation and the keys under test, and the
// tests either round-trip it, load it for play or editing, or expect the load to fail.
class HintObjTest : public HintStageTest {
 protected:
  static std::string Label(float r, const std::string& own) { return Record("HintObj", 1, 1, r, 1, 2, own); }
};

TEST_F(HintObjTest, RecordRoundTripsWithItsKeyAndLabelPoint) {
  std::string rec = Label(0, ",\"hintStrKey\":\"tutorial_2\",\"point\":\"0.5|-1.25\"");
  EXPECT_EQ(RoundTrip(rec),
            "{\"sx\":1,\"sy\":1,\"r\":0,\"px\":1,\"py\":2,\"prefabType\":\"\",\"type\":\"HintObj\","
            "\"hintStrKey\":\"tutorial_2\",\"point\":\"0.5|-1.25\"}");
  // A record without a point still saves one, 0|0 here, and the completed text must then
  // round-trip unchanged.
  std::string once = RoundTrip(Label(0, ",\"hintStrKey\":\"tutorial_1\""));
  EXPECT_NE(once.find("\"point\":\"0|0\""), std::string::npos) << "absent keeps the template's label place: " << once;
  EXPECT_EQ(RoundTrip(once), once);
}

TEST_F(HintObjTest, ShowsItsTextUprightInARotatedObject) {
  LevelStage* stage = Play(Document(Label(90, ",\"hintStrKey\":\"tutorial_2\",\"point\":\"1|0\"")));
  auto* hint = Obj<HintObj>(stage, 0);
  ASSERT_TRUE(hint && hint->textMesh);
  EXPECT_EQ(hint->textMesh->text, "尝试溅起球.");
  EXPECT_NEAR(hint->node()->Rotation(), 90, 1e-3);
  EXPECT_NEAR(Mathf::NormalizeAngle(hint->textTrans->Rotation()), 0, 1e-3) << "the text stays upright";
  // The point is in the object's own frame, so the local x stays 1 although the object is turned
  // by 90 degrees; the text's rotation alone is cancelled.
  EXPECT_EQ(hint->textTrans->LocalPosition().x, 1);
  hint->originalRotation = {0, 0, 45};
  // SetTransform must cancel the new 45 degrees afresh; reusing the correction for 90 would leave
  // the text tilted.
  hint->SetTransform();
  EXPECT_NEAR(Mathf::NormalizeAngle(hint->textTrans->Rotation()), 0, 1e-3);
}

TEST_F(HintObjTest, BadRecordsFailTheLoad) {
  // In turn: no text key, a point with one number, a point that is not numeric, and a key that is
  // a number instead of a string.
  for (const std::string& own :
       {std::string(""), std::string(",\"hintStrKey\":\"hint\",\"point\":\"3\""),
        std::string(",\"hintStrKey\":\"hint\",\"point\":\"a|1\""), std::string(",\"hintStrKey\":7")}) {
    SCOPED_TRACE(own);
    EXPECT_FALSE(LevelStage::Create(Document(Label(0, own))).ok());
    LevelStage::DestroyWorld(false);
    engine().Frame();
  }
}

TEST_F(HintObjTest, AsleepInTheEditorItCanBePicked) {
  LevelStage* stage = Edit(Document(Label(0, ",\"hintStrKey\":\"hint\"")));
  auto* hint = Obj<HintObj>(stage, 0);
  ASSERT_NE(hint, nullptr);
  auto* box = hint->node()->GetComponent<BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  // Without a collider of some width there would be nothing for a pick in the editor to hit.
  EXPECT_GT(box->Size().x, 0.5f);
  LevelStage::DestroyWorld(true);
}

}  // namespace
}  // namespace bt::test
