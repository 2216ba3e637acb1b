// Breakable objects: their record, who may tap them, and what a tap leaves.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/EventData.h"
#include "mechanisms/InteractObj.h"
#include "mechanisms/ObjClickReceiver.h"
#include "tests/mechanisms/TapStageFixture.h"

namespace bt::test {
namespace {

class InteractObjTest : public TapStageTest {
 protected:
  // The own text is spliced into the record as raw JSON, so it must bring its leading comma, as in
  // ,"mass":2.5; left empty, the record has no mass key at all.
  static std::string Breakable(float px, float py, const std::string& own = "", const std::string& variant = "") {
    return Record("InteractObj", 1, 1, 0, px, py, own, variant);
  }
};

TEST_F(InteractObjTest, RecordRoundTripsWithItsMass) {
  for (const std::string& rec : {Breakable(1, 2, ",\"mass\":2.5"), Breakable(-3, 0.5, "", "Fixed")}) {
    std::string once = RoundTrip(rec);
    // The first output, not the input, is the reference: saving may write keys the input left out,
    // such as the mass, but a second pass must then change nothing.
    EXPECT_EQ(RoundTrip(once), once) << rec;
  }
  EXPECT_EQ(RoundTrip(Breakable(1, 2, ",\"mass\":2.5")),
            "{\"sx\":1,\"sy\":1,\"r\":0,\"px\":1,\"py\":2,\"prefabType\":\"\",\"type\":\"InteractObj\",\"mass\":2.5}");
}

// The mass must agree in two places, the object's field and its physics body. Object 0 takes 3
// from its record, while object 1 has no mass key and keeps the 1 of its template.
TEST_F(InteractObjTest, MassFromRecordOrTemplate) {
  LevelStage* stage = Play(Document(Breakable(0, 0, ",\"mass\":3") + "," + Breakable(3, 0)));
  auto* heavy = Obj<InteractObj>(stage, 0);
  auto* plain = Obj<InteractObj>(stage, 1);
  ASSERT_TRUE(heavy && plain);
  EXPECT_FLOAT_EQ(heavy->mass, 3);
  EXPECT_FLOAT_EQ(heavy->rigidbody2D->Mass(), 3);
  EXPECT_FLOAT_EQ(plain->mass, 1);  // the template's body
  EXPECT_EQ(stage->InteractObjs.size(), 2u);
}

TEST_F(InteractObjTest, BadMassFailsTheLoad) {
  // Create is called directly because Play() would itself report the failed load as a test
  // failure. A mass of the wrong type rejects the whole document instead of falling back to the
  // template's value.
  LevelLoad load = LevelStage::Create(Document(Breakable(0, 0, ",\"mass\":\"heavy\"")));
  EXPECT_FALSE(load.ok());
}

TEST_F(InteractObjTest, TapBreaksItWithAnEffectWhereItWas) {
  LevelStage* stage = Play(Document(Breakable(2, 3, "", "Fixed")));
  auto* obj = Obj<InteractObj>(stage, 0);
  ASSERT_TRUE(obj && obj->CanInteract());
  std::vector<Vec2> told;
  obj->ObjClickEvent.Add([&](Vec2 p) { told.push_back(p); });
  WeakRef<Node> objNode(obj->node());

  // The tap lands 0.1 off the centre on both axes but still on the object. The event and the burst
  // must both report (2, 3), which shows that they use the object's position and not the tap
  // point.
  Tap({2.1f, 3.1f});

  EXPECT_FALSE(objNode) << "a tapped breakable object is gone";
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NEAR(told[0].x, 2, 1e-4);
  EXPECT_NEAR(told[0].y, 3, 1e-4);
  EXPECT_EQ(CountLive<InteractObj>(stage), 0);
  EXPECT_TRUE(stage->loadedObj.empty()) << "left the stage's object list";
  Node* effect = stage->GameObjParent->FindChild("dianji");
  ASSERT_NE(effect, nullptr);
  EXPECT_NEAR(effect->LocalPosition().x, 2, 1e-4);
  EXPECT_NEAR(effect->LocalPosition().y, 3, 1e-4);
  WeakRef<Node> fx(effect);
  // The extra 0.1 s, 6 frames, keeps the check clear of the exact frame on which the burst's life
  // ends.
  RunSeconds(InteractObj::kBreakEffectLife + 0.1f);
  EXPECT_FALSE(fx) << "the burst clears itself away";
}

TEST_F(InteractObjTest, TapsElsewhereOrDuringAHintDoNothing) {
  LevelStage* stage = Play(Document(Breakable(0, 0, "", "Fixed")));
  auto* obj = Obj<InteractObj>(stage, 0);
  ASSERT_TRUE(obj);
  Tap({4, 4});
  EXPECT_EQ(CountLive<InteractObj>(stage), 1) << "a tap beside the object";
  obj->hintClick = true;
  Tap({0, 0});
  EXPECT_EQ(CountLive<InteractObj>(stage), 1) << "the hint points elsewhere";
  obj->hintClick = false;
  // This repeats the tap that was ignored two steps earlier. With only hintClick changed, its
  // success proves that the flag, not the position, blocked the first one.
  Tap({0, 0});
  EXPECT_EQ(CountLive<InteractObj>(stage), 0);
}

// Objects in an editing stage are asleep, so even a tap on the exact centre must leave the object
// in place for the editor.
TEST_F(InteractObjTest, AsleepInTheEditorItIsNotTappable) {
  LevelStage* stage = Edit(Document(Breakable(0, 0)));
  auto* obj = Obj<InteractObj>(stage, 0);
  ASSERT_TRUE(obj);
  EXPECT_FALSE(obj->CanInteract());
  Tap({0, 0});
  EXPECT_EQ(CountLive<InteractObj>(stage), 1);
}

TEST_F(InteractObjTest, WindowManagerRelayTakesTheTapWhenPresent) {
  Node* relayed = nullptr;
  Seams::Pointer::ClickHandler handler;
  // The relay must be set before Play, because the object hooks up its click listener while the
  // stage loads. The lambda keeps the handler so that the test can fire the click itself, without
  // a screen tap.
  Seams::Get().pointer.attachPointerRelay.Set([&](Node& n, Seams::Pointer::ClickHandler onClick) {
    relayed = &n;
    handler = std::move(onClick);
  });
  LevelStage* stage = Play(Document(Breakable(2, 3, "", "Fixed")));
  auto* obj = Obj<InteractObj>(stage, 0);
  ASSERT_TRUE(obj && handler);
  EXPECT_EQ(relayed, obj->node());
  EXPECT_EQ(obj->node()->GetComponent<ObjClickReceiver>(), nullptr) << "one listener, not two";
  // Called between frames, where a destroy happens at once: the burst must
  // still appear where the object was.
  ui::PointerEventData e;
  handler(e, nullptr);
  EXPECT_EQ(CountLive<InteractObj>(stage), 0);
  EXPECT_TRUE(stage->loadedObj.empty());
  Node* effect = stage->GameObjParent->FindChild("dianji");
  ASSERT_NE(effect, nullptr);
  EXPECT_NEAR(effect->LocalPosition().x, 2, 1e-4);
  EXPECT_NEAR(effect->LocalPosition().y, 3, 1e-4);
}

// Break() is called directly, past the CanInteract() check that stops taps here. In an editing
// stage it still destroys the object but leaves no burst behind.
TEST_F(InteractObjTest, BreakWithoutAPlayStageOnlyDestroys) {
  LevelStage* stage = Edit(Document(Breakable(0, 0)));
  auto* obj = Obj<InteractObj>(stage, 0);
  ASSERT_TRUE(obj);
  WeakRef<Node> n(obj->node());
  obj->Break();
  engine().Frame();
  EXPECT_FALSE(n);
  EXPECT_EQ(stage->GameObjParent->FindChild("dianji"), nullptr);
}

}  // namespace
}  // namespace bt::test
