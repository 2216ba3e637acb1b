// Every kind's declared editable properties against the record it saves: each
// key is one the record holds, and a value set through the declaration is the
// value read back from it and saved under that key.
#include <gtest/gtest.h>

#include "app/game/GameSetup.h"
#include "format/RecordReader.h"
#include "level/factory/EntitiesFactory.h"
#include "level/objects/Primitives.h"
#include "level/objects/PropertySheet.h"
#include "tests/level/LevelFixture.h"

using namespace bt;

namespace {

using Type = EditableProperty::Type;

// A value the property holds that differs from v (2 fits every range declared today).
float Other(const EditableProperty& p, float v) {
  for (float candidate : {2.0f, 3.0f, p.range.hi, p.range.lo})
    if (candidate != v && p.range.Holds(candidate)) return candidate;
  return v;
}

}  // namespace

class KindPropertiesTest : public test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    RegisterGameKinds();
    parent = Node::Create("GameObjParent");
  }
  Node* parent = nullptr;
};

TEST_F(KindPropertiesTest, EveryDeclaredPropertyIsSavedUnderItsKey) {
  size_t count = 0;
  const ObjType* kinds = AllObjTypes(count);
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(ObjTypeName(kinds[i]));
    auto made = EntitiesFactory::Create(kinds[i], parent, "");
    ASSERT_TRUE(made) << made.error();
    Primitives& obj = **made;
    const PropertySheet& sheet = obj.EditableProperties();
    std::vector<EditableProperty> all = sheet.properties;
    if (sheet.path) all.push_back(sheet.path->speed);
    for (const EditableProperty& p : all) {
      SCOPED_TRACE(p.key);
      const Json before = Json::parse(obj.GetJson());
      ASSERT_TRUE(before.contains(p.key));
      if (p.type == Type::Text) {
        p.setText(obj, "probe");
        EXPECT_EQ(p.getText(obj), "probe");
        EXPECT_EQ(Json::parse(obj.GetJson())[p.key], "probe");
        continue;
      }
      const float was = p.get(obj);
      const float now = p.type == Type::Toggle ? 1 - was : Other(p, was);
      p.set(obj, now);
      EXPECT_FLOAT_EQ(p.get(obj), now);
      const Json after = Json::parse(obj.GetJson());
      if (p.type == Type::Toggle) {
        EXPECT_NE(after[p.key], before[p.key]);  // a flag may be saved inverted ("isright")
      } else {
        auto saved = ReadRecordNumber(after, p.key);
        ASSERT_TRUE(saved) << saved.error();
        EXPECT_FLOAT_EQ(*saved, now);
      }
    }
    for (const CurvePoint& handle : sheet.handles) {
      EXPECT_TRUE(Json::parse(obj.GetJson()).contains(handle.key)) << handle.key;
      EXPECT_NE(handle.point(obj), nullptr) << "a handle needs its point on the template";
    }
    if (sheet.path) {
      EXPECT_TRUE(Json::parse(obj.GetJson()).contains(sheet.path->key)) << sheet.path->key;
    }
  }
}
