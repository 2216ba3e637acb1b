#include <gtest/gtest.h>

#include "app/game/GameSetup.h"
#include "engine/core/Log.h"
#include "level/SceneSetting.h"
#include "level/factory/EntitiesFactory.h"
#include "level/objects/EditObjData.h"
#include "level/objects/Primitives.h"
#include "level/objects/StandInObj.h"
#include "tests/level/LevelFixture.h"

using namespace bt;
using test::Document;
using test::Record;

namespace {

// A stand-in for a paired kind's class, to see the factory join the halves.
class TestGate : public Primitives {
 public:
  // Stays 0 until the join callback runs, so a 1 or 2 proves that the factory called it on this
  // half.
  int transferType = 0;
  TestGate* other = nullptr;
};

}  // namespace

class FactoryTest : public test::LevelTest {
 protected:
  Node* parent = nullptr;
  // The base SetUp runs first because it resets the game globals and starts the engine fixture;
  // the parent node must belong to that fresh state.
  void SetUp() override {
    LevelTest::SetUp();
    parent = Node::Create("GameObjParent");
  }
};

TEST_F(FactoryTest, EveryKindAndEveryVariantTheEditorOffersHasATemplate) {
  size_t count = 0;
  const ObjType* kinds = AllObjTypes(count);
  for (size_t i = 0; i < count; ++i) {
    const ObjType kind = kinds[i];
    // The empty variant is seeded by hand and rows with an empty ObjType are skipped, so the plain
    // template is tried once even when the list names it. For Spring, whose rows are "" and
    // "Double", this gives exactly those two variants.
    std::vector<std::string> variants{""};
    for (const ObjTypeEditData& offered : SceneSetting::inst().FindTypeDataListbyType(ObjTypeName(kind)))
      if (!offered.ObjType.empty()) variants.push_back(offered.ObjType);
    for (const std::string& variant : variants) {
      SCOPED_TRACE(ObjTypeName(kind) + variant);
      auto made = EntitiesFactory::Create(kind, parent, variant);
      ASSERT_TRUE(made) << made.error();
      // The node is named by kind plus variant, so Spring with "Double" must be called
      // "SpringDouble".
      EXPECT_EQ((*made)->node()->name, ObjTypeName(kind) + variant);
      EXPECT_EQ((*made)->prefabType, variant);
      EXPECT_EQ((*made)->node()->Parent(), parent);
      // Only the generic path lowers the resize floor; water, portals and triggers keep 1.
      bool generic = kind != ObjType::Water2D && kind != ObjType::Portal && kind != ObjType::TriggerObj;
      EXPECT_FLOAT_EQ((*made)->minScale, generic ? 0.2f : 1.0f);
      // A kind without its class yet keeps its name as the record's "type".
      EXPECT_EQ((*made)->KindName(), ObjTypeName(kind));
    }
  }
}

TEST_F(FactoryTest, TheGameRegistersEveryKindWithAClassOfItsOwnName) {
  // The fixture left the registry empty, so without this call each kind would be built as its
  // fallback.
  RegisterGameKinds();
  size_t count = 0;
  const ObjType* kinds = AllObjTypes(count);
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(ObjTypeName(kinds[i]));
    EXPECT_TRUE(EntitiesFactory::IsKindRegistered(kinds[i]));
    auto made = EntitiesFactory::Create(kinds[i], parent, "");
    ASSERT_TRUE(made) << made.error();
    // Create also succeeds for an unregistered kind, so success alone proves nothing; the cast
    // shows that a real class was built.
    EXPECT_EQ(dynamic_cast<StandInObj*>(*made), nullptr);
    // The class writes the kind's name as "type", so its records load as this kind again.
    EXPECT_EQ((*made)->TypeName(), ObjTypeName(kinds[i]));
  }
}

TEST_F(FactoryTest, UnknownNamesAndMissingTemplatesFailAndLeaveNothing) {
  auto byName = EntitiesFactory::Create("Dragon", parent, "");
  ASSERT_FALSE(byName);
  EXPECT_EQ(byName.error(), "unknown object type \"Dragon\"");
  EXPECT_FALSE(EntitiesFactory::Create("duck", parent, ""));  // names are case-sensitive

  // Duck is a known kind, so this gets past the name check and fails at the template. Its path
  // joins kind and variant, "Duck" + "Golden", and the error must carry that path.
  auto noTemplate = EntitiesFactory::Create(ObjType::Duck, parent, "Golden");
  ASSERT_FALSE(noTemplate);
  EXPECT_NE(noTemplate.error().find("Prefabs/GameObj/DuckGolden"), std::string::npos) << noTemplate.error();
  auto noGate = EntitiesFactory::Create(ObjType::Portal, parent, "Golden");
  EXPECT_FALSE(noGate);
  // One count covers the four failed calls above, including the portal, which normally adds two
  // nodes and must not leave half a pair.
  EXPECT_EQ(parent->ChildCount(), 0u);
}

TEST_F(FactoryTest, ValuesWithoutANameArePlainPrimitivesNamedByTheirNumber) {
  auto made = EntitiesFactory::Create(static_cast<ObjType>(42), parent, "");
  // The template "Prefabs/GameObj/42" does not ship, so this fails by path.
  ASSERT_FALSE(made);
  EXPECT_NE(made.error().find("Prefabs/GameObj/42"), std::string::npos);
  EXPECT_EQ(ObjTypeName(static_cast<ObjType>(42)), "42");
  // The number is a name for output only: 42 prints as "42", but that text doesn't parse back to a
  // kind.
  EXPECT_FALSE(ParseObjType("42"));
}

TEST_F(FactoryTest, PortalMakesTwoGatesAndRegisteredClassesArePaired) {
  auto plain = EntitiesFactory::Create(ObjType::Portal, parent, "");
  ASSERT_TRUE(plain) << plain.error();
  ASSERT_EQ(parent->ChildCount(), 2u);
  EXPECT_EQ(parent->GetChild(0)->name, "Portal");
  EXPECT_EQ(parent->GetChild(1)->name, "PortalGate");  // the partner keeps its template's name
  EXPECT_EQ((*plain)->node(), parent->GetChild(0));

  // The callback receives the half that Create returns first and its partner second. The casts
  // rely on both halves being built as the class registered here.
  EntitiesFactory::RegisterKind<TestGate>(ObjType::Portal, [](Primitives& a, Primitives& b) {
    auto& first = static_cast<TestGate&>(a);
    auto& second = static_cast<TestGate&>(b);
    first.transferType = 1;
    second.transferType = 2;
    first.other = &second;
    second.other = &first;
  });
  // The parent still holds the two plain gates from above, so the new pair is reached through its
  // own pointers instead of by child index.
  auto gate = EntitiesFactory::Create(ObjType::Portal, parent, "");
  ASSERT_TRUE(gate) << gate.error();
  auto* first = dynamic_cast<TestGate*>(*gate);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->other, nullptr);
  EXPECT_EQ(first->transferType, 1);
  EXPECT_EQ(first->other->transferType, 2);
  EXPECT_EQ(first->other->other, first);
  EXPECT_EQ(first->other->node()->Parent(), parent);
  EXPECT_EQ(first->prefabType, "");
  EXPECT_EQ(first->other->prefabType, "");  // only the first carries the variant

  // The two gates point at each other, and destroying the parent must still work with both linked.
  // The lookup waits for a frame, so the check holds even if removal is deferred until then.
  Engine::Destroy(parent);
  engine().Frame();
  EXPECT_EQ(engine().Find("GameObjParent"), nullptr);
}

TEST_F(FactoryTest, TriggerComesWithAPlainPrimitivesCompanion) {
  auto trigger = EntitiesFactory::Create(ObjType::TriggerObj, parent, "");
  ASSERT_TRUE(trigger) << trigger.error();
  ASSERT_EQ(parent->ChildCount(), 2u);
  EXPECT_EQ((*trigger)->node()->name, "TriggerObj");
  // The companion is found by position: the trigger is child 0 and its companion child 1.
  Primitives* companion = parent->GetChild(1)->GetComponent<Primitives>();
  ASSERT_NE(companion, nullptr);
  EXPECT_EQ(companion->TypeName(), "Primitives");
  EXPECT_EQ(companion->prefabType, "");
}

TEST_F(FactoryTest, CopyObjKeepsOrResetsTheSizeByInheritScale) {
  // The plank template says InheritScale false with DefaultScale 3 x 0.5.
  auto made = EntitiesFactory::Create(ObjType::Primitives, parent, "");
  ASSERT_TRUE(made) << made.error();
  Primitives* old = *made;
  // Gives the original a size of 5 x 0.8, unlike the template's 3 x 0.5, so the size of a copy
  // tells which of the two it was taken from.
  ASSERT_TRUE(old->Deserialization(Json::parse(test::Record("Primitives", 5, 0.8f, 45, 2, 3))));

  struct Case {
    bool isCopy;
    Vec3 size;
  };
  // A true copy keeps 5 x 0.8, while a variant change falls back to the template's 3 x 0.5.
  // Position and rotation must carry over in both cases.
  for (const Case& c : {Case{true, {5, 0.8f, 1}}, Case{false, {3, 0.5f, 1}}}) {
    SCOPED_TRACE(c.isCopy ? "copy" : "variant change");
    auto copied = EntitiesFactory::CopyObj(*old, c.isCopy);
    ASSERT_TRUE(copied) << copied.error();
    Primitives* copy = *copied;
    EXPECT_NE(copy, old);
    EXPECT_TRUE(copy->isSleep);
    EXPECT_EQ(copy->node()->Parent(), parent);
    EXPECT_EQ(copy->node()->name, "Primitives");
    EXPECT_EQ(copy->OriginalScale().x, c.size.x);
    EXPECT_EQ(copy->OriginalScale().y, c.size.y);
    EXPECT_EQ(copy->node()->LocalPosition().x, 2);  // exactly on top of the original
    EXPECT_EQ(copy->node()->LocalPosition().y, 3);
    EXPECT_FLOAT_EQ(copy->node()->LocalRotation(), 45);
    EXPECT_EQ(copy->Json["type"], "Primitives");
  }
}

TEST_F(FactoryTest, CopyOfAStandInKeepsItsOwnKeys) {
  const std::string record = Record("Fan", 1, 1, 0, 1, 2, R"(,"height":4,"width":2,"MaxForce":30,"MinForce":5)");
  LevelStage* stage = LevelStage::LoadAllObjToEditing(Document(record)).stage;
  ASSERT_EQ(stage->loadedObj.size(), 1u);
  auto copy = EntitiesFactory::CopyObj(*stage->loadedObj[0], true);
  ASSERT_TRUE(copy) << copy.error();
  // The whole text is compared, so the order of the keys and the way numbers are written must
  // survive as well as the values.
  EXPECT_EQ((*copy)->GetJson(), record);
}

TEST_F(FactoryTest, SceneSettingFindsVariantsInListOrderAndFallsBackToDefaults) {
  SceneSetting& s = SceneSetting::inst();
  EXPECT_EQ(&s, &SceneSetting::inst());
  EXPECT_EQ(s.FristLevelId, "1001");
  auto springs = s.FindTypeDataListbyType("Spring");
  ASSERT_EQ(springs.size(), 2u);
  EXPECT_EQ(springs[0].ObjType, "");
  EXPECT_EQ(springs[1].ObjType, "Double");
  EXPECT_TRUE(s.FindTypeDataListbyType("Nothing").empty());

  // The capture has to exist before FromJson runs, or the warnings checked below would be missed.
  LogCapture log;
  // A bad value costs only itself, not the whole document: "tall" leaves Height at its default of
  // 2048, and absent fields take theirs. The row whose key is the number 9 counts as a Fan row, so
  // Fan lists "Big" and then "Small".
  SceneSetting odd = SceneSetting::FromJson(Json::parse(R"({"Height":"tall","ObjTypeDic":[{"key":"Fan","ObjType":"Big"},
      {"key":"Dragon"},{"key":9,"ObjType":"Small"},{"key":"Duck"}]})"));
  EXPECT_EQ(odd.Height, 2048);
  EXPECT_EQ(odd.Width, 1536);
  EXPECT_FLOAT_EQ(odd.CameraAdjust, 20);
  EXPECT_EQ(odd.WaterMaxCount, 500);
  EXPECT_FLOAT_EQ(odd.WaterSpawnInterval, 0.025f);
  auto fans = odd.FindTypeDataListbyType("Fan");
  ASSERT_EQ(fans.size(), 2u);
  EXPECT_EQ(fans[0].ObjType, "Big");
  EXPECT_EQ(fans[1].ObjType, "Small");
  EXPECT_TRUE(log.Contains("Height is not an integer"));
  EXPECT_TRUE(log.Contains("\"Dragon\""));
}

TEST_F(FactoryTest, EditObjDataAuthoringRuleHoldsForSymmetricalTemplates) {
  auto ball = EntitiesFactory::Create(ObjType::Primitives, parent, "Ball");
  ASSERT_TRUE(ball);
  auto* edit = (*ball)->node()->GetComponent<EditObjData>();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->sizeTransform, SizeTransform::Symmetrical);
  // The constraints are stored as a plain integer, hence the cast. A symmetrical template must
  // constrain exactly ScaleY, and another flag set beside it would fail here.
  EXPECT_EQ(edit->transformConstraints, static_cast<int32_t>(TransformConstraints::ScaleY));
  auto spring = EntitiesFactory::Create(ObjType::Spring, parent, "Double");
  ASSERT_TRUE(spring);
  EXPECT_EQ((*spring)->node()->GetComponent<EditObjData>()->ObjData, "Double");
}
