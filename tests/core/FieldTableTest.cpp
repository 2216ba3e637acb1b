/*
 * Checks how a FieldTable fills an object from JSON: which keys are taken, what happens to absent
 * or mistyped ones, and how range rules refuse or clamp a value. The shared table kPool describes
 * Pool once, and the tests read small JSON texts through it into a fresh Pool, then look at the
 * members and the reported error.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/FieldTable.h"

namespace bt {
namespace {

struct Base {
  Color tint = Color::White();
};
struct Pool : Base {
  float width = 4;
  int subdivisions = 8;
  bool lit = true;
  std::string layer = "Water";
  Vec2 offset{1, 2};
  float alpha = 0.5f;
  float speed = 3;
  void SetSpeed(float s) { speed = s; }
};

// Entries differ in what an absent key does: lit and speed declare a default that is then applied,
// the others leave the member alone. Set goes through a member function instead of writing the
// field. AtLeast makes the read fail, ClampedTo pulls the value into range.
const FieldTable<Pool> kPool = FieldTable<Pool>("Pool")
                                   .Field("tint", &Pool::tint)
                                   .Field("width", &Pool::width)
                                   .Field("subdivisions", &Pool::subdivisions, AtLeast(1))
                                   .Field("lit", &Pool::lit, false)
                                   .Field("layer", &Pool::layer)
                                   .Field("offset", &Pool::offset)
                                   .Field("alpha", &Pool::alpha, ClampedTo(0, 1))
                                   .Set("speed", &Pool::SetSpeed, 1.0f);

TEST(FieldTable, FillsGivenKeysAndKeepsOrDefaultsTheRest) {
  Pool p;
  TemplateContext ctx("Prefabs/Pool");
  ASSERT_TRUE(kPool.Read(p, Json::parse(R"({"width": 6, "layer": 7, "offset": [3, 4], "tint": "#FF0000"})"), ctx));
  EXPECT_EQ(p.width, 6);
  EXPECT_EQ(p.offset.x, 3);
  EXPECT_EQ(p.offset.y, 4);
  // The tint starts out white, so a green of 0 shows that the inherited member was filled from the
  // text.
  EXPECT_EQ(p.tint.g, 0);
  // A value of another JSON type is passed over; the member keeps its value.
  EXPECT_EQ(p.layer, "Water");
  EXPECT_EQ(p.subdivisions, 8);
  // Declared defaults replace the member's own value when the key is absent.
  EXPECT_FALSE(p.lit);
  EXPECT_EQ(p.speed, 1);
  EXPECT_TRUE(ctx.Error().empty());
}

TEST(FieldTable, RangesRefuseOrClamp) {
  struct Case {
    const char* json;
    bool ok;
    float alpha;
  } cases[] = {
      {R"({"alpha": 1.5})", true, 1},
      {R"({"alpha": -2})", true, 0},
      {R"({"alpha": 0.25, "subdivisions": 1})", true, 0.25f},
      {R"({"subdivisions": 0, "alpha": 0.25})", false, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Pool p;
    TemplateContext ctx("Prefabs/Pool");
    EXPECT_EQ(kPool.Read(p, Json::parse(c.json), ctx), c.ok);
    // In the last case subdivisions, listed before alpha in the table, is refused, so alpha keeps
    // its initial 0.5 although the JSON gives 0.25.
    EXPECT_EQ(p.alpha, c.alpha);  // a refused value stops the reading there
    EXPECT_EQ(ctx.Error(), c.ok ? "" : "Prefabs/Pool: Pool subdivisions must be at least 1");
  }
  Pool p;
  std::string error;
  // The object has no width key, yet the rule still applies: the member's own 4 is not above 4.5,
  // so the read fails.
  EXPECT_FALSE(FieldTable<Pool>("Pool").Field("width", &Pool::width, Above(4.5)).Read(p, Json::object(), error));
  EXPECT_EQ(error, "Pool width must be above 4.5");
}

}  // namespace
}  // namespace bt
