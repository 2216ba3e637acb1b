// Duck skins on the duck of a level: the skin in use is worn from the first
// frame, only its sprites change, and looks replace each other cleanly.
#include <gtest/gtest.h>

#include "content/SkinTemplate.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/water/WaterPlay.h"
#include "water/DuckSkin.h"
#include "water/DuckSkinLook.h"

namespace bt::test {
namespace {

// The average colour of a sprite's solid pixels.
Color AverageOf(const Sprite& s) {
  const Image& px = s.texture->pixels();
  double r = 0, g = 0, b = 0;
  int n = 0;
  // Pixels below half alpha are skipped, so that clear corners and soft edges do not pull the
  // average towards their own colour.
  for (int y = 0; y < px.height(); ++y)
    for (int x = 0; x < px.width(); ++x)
      if (Rgba8 p = px.At(x, y); p.a >= 128) r += p.r, g += p.g, b += p.b, ++n;
  // Sums become a mean and then a 0 to 1 channel: reds of 200 and 100 give 300 / 2 / 255, about
  // 0.59. The sprite needs at least one solid pixel, as n is the divisor.
  return {float(r / n / 255), float(g / n / 255), float(b / n / 255), 1};
}

class DuckSkinTest : public PlayTest {
 protected:
  // Starts a level that holds just a duck and plays one frame, so the tests see it as it looks
  // from the start. A test that calls this twice ends the first world in between.
  Node* PlayDuck() {
    Play(Doc({Rec("Duck", 0, 0)}));
    Hold(1);
    return Find("Duck");
  }
  // Paths count from the duck's own node. Null means that the node is missing or has no
  // SpriteRenderer.
  static SpriteRenderer* Part(Node* duck, const char* path) {
    Node* n = duck->Find(path);
    return n ? n->GetComponent<SpriteRenderer>() : nullptr;
  }
};

TEST_F(DuckSkinTest, TheLevelsDuckWearsTheSkinInUseAndKeepsItsBody) {
  Node* own = PlayDuck();
  ASSERT_NE(own, nullptr);
  // These values are taken from an undressed duck before its world is destroyed; the dressed duck
  // further down is measured against them.
  auto ownBody = Part(own, "Body")->sprite;
  auto ownEye = Part(own, "Body/Eye")->sprite;
  float ownRadius = own->GetComponent<CircleCollider2D>()->Radius();
  float ownMass = own->GetComponent<Rigidbody2D>()->Mass();
  EXPECT_EQ(own->GetComponent<DuckSkin>(), nullptr) << "the default skin is the duck's own look";
  LevelStage::DestroyWorld(false);
  Hold(1);

  // The skin has to be chosen before the level starts, because the test never calls Apply itself.
  UserModel::SetUsedSkinKey("106");
  Node* duck = PlayDuck();
  auto* skin = duck->GetComponent<DuckSkin>();
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->LookName(), "Royal");
  SpriteRenderer* body = Part(duck, "Body");
  EXPECT_NE(body->sprite, ownBody);
  Color c = AverageOf(*body->sprite);
  // Purple has both blue and red above green, whereas in yellow blue is the lowest channel, so
  // this line fails if the body was not recoloured.
  EXPECT_GT(c.b, c.g) << "a purple body, not a yellow one";
  EXPECT_GT(c.r, c.g);
  EXPECT_EQ(Part(duck, "Body/Eye")->sprite, ownEye) << "parts the look names no colour for keep theirs";
  Node* crown = duck->Find("Body/Head/Skin_Crown");
  ASSERT_NE(crown, nullptr);
  // The accessory's node only groups its shapes; the renderer sits on the child.
  auto* crownShape = crown->GetChild(0)->GetComponent<SpriteRenderer>();
  EXPECT_GT(crownShape->sortingOrder, Part(duck, "Body/Head")->sortingOrder) << "drawn over the head";
  EXPECT_FLOAT_EQ(duck->GetComponent<CircleCollider2D>()->Radius(), ownRadius);
  EXPECT_FLOAT_EQ(duck->GetComponent<Rigidbody2D>()->Mass(), ownMass);
  // A collider here would change how the duck bumps into things, although radius and mass still
  // matched.
  EXPECT_EQ(crown->GetComponentInChildren<Collider2D>(true), nullptr) << "an accessory has no collider";
}

TEST_F(DuckSkinTest, LooksReplaceEachOtherAndNoneGivesTheOwnLookBack) {
  Node* duck = PlayDuck();
  auto ownBody = Part(duck, "Body")->sprite;
  auto mint = DuckSkinLook::Of(*SkinTemplate::Tem("102"));
  auto night = DuckSkinLook::Of(*SkinTemplate::Tem("103"));
  ASSERT_TRUE(mint) << mint.error();
  ASSERT_TRUE(night) << night.error();

  // The pointer returned here is read after each later Apply, so the test also requires that one
  // DuckSkin component is kept and reused.
  DuckSkin* skin = DuckSkin::Apply(duck, &*mint);
  DuckSkin::Apply(duck, &*mint);
  EXPECT_EQ(skin->Accessories().size(), 1u) << "applying twice does not stack";
  auto mintBody = Part(duck, "Body")->sprite;
  DuckSkin::Apply(duck, &*night);
  EXPECT_EQ(skin->LookName(), "Midnight");
  ASSERT_EQ(skin->Accessories().size(), 1u);
  EXPECT_EQ(skin->Accessories()[0]->name, "Skin_Shades");
  EXPECT_EQ(skin->Accessories()[0]->Parent()->name, "Eye");
  EXPECT_NE(Part(duck, "Body")->sprite, mintBody);
  Hold(1);
  EXPECT_EQ(duck->Find("Body/Head/Skin_Scarf"), nullptr) << "the last look's accessory is gone";

  // A null look undresses the duck. The body must return to the sprite seen before the first look,
  // so changing from mint to night must not have recorded mint's sprite as the duck's own.
  DuckSkin::Apply(duck, nullptr);
  EXPECT_EQ(Part(duck, "Body")->sprite, ownBody);
  EXPECT_TRUE(skin->Accessories().empty());
  EXPECT_EQ(skin->LookName(), "");
}

// Every shipped skin's look loads and dresses the level's duck.
TEST_F(DuckSkinTest, EveryShippedLookLoadsAndFitsTheLevelsDuck) {
  Node* duck = PlayDuck();
  for (const SkinTemplate& row : SkinTemplate::Dic()) {
    // A row without aniIcon names no look to load.
    if (row.aniIcon.empty()) continue;
    auto look = DuckSkinLook::Of(row);
    ASSERT_TRUE(look) << row.key << ": " << look.error();
    EXPECT_FALSE(look->name.empty()) << row.key;
    EXPECT_FALSE(look->colors.empty()) << row.key;
    // All looks go onto the same duck in turn, so the count below is also wrong if the previous
    // look's accessories remain in the list.
    DuckSkin* skin = DuckSkin::Apply(duck, &*look);
    EXPECT_EQ(skin->Accessories().size(), look->accessories.size()) << row.key << ": an accessory found no part";
  }
}

TEST(DuckSkinLookTest, MalformedLooksAreRefusedWithTheReason) {
  struct Case {
    const char* json;
    const char* says;
  } cases[] = {
      {R"([1])", "JSON object"},
      {R"({"colors": {"Body": "yellow"}})", "Body"},
      {R"({"colors": ["#ffffff"]})", "colors"},
      {R"({"accessories": [{"name": "Hat", "shapes": [{"shape": "rect"}]}]})", "anchor"},
      {R"({"accessories": [{"name": "Hat", "anchor": "Head", "shapes": []}]})", "shapes"},
      {R"({"accessories": [{"name": "Hat", "anchor": "Head", "shapes": [{"shape": "star"}]}]})", "star"},
      {R"({"accessories": [{"name": "Hat", "anchor": "Head", "shapes": [{"shape": "rect", "size": [0, 1]}]}]})",
       "size"},
  };
  // Every entry parses as JSON, so the refusal comes from FromJson, and its message must contain
  // the word that points to the faulty part.
  for (const Case& c : cases) {
    auto look = DuckSkinLook::FromJson(Json::parse(c.json), "look");
    ASSERT_FALSE(look) << c.json;
    EXPECT_NE(look.error().find(c.says), std::string::npos) << c.json << " -> " << look.error();
  }
  EXPECT_FALSE(DuckSkinLook::Load("Skins/none/mc"));
}

// Recolouring keeps a part's shading: the outline stays darker than the
// fill, clear pixels stay clear.
TEST(DuckSkinLookTest, RecolouringKeepsShadingAndShape) {
  ShapeSpec part;
  part.kind = ShapeKind::Circle;
  part.width = part.height = 40;
  Color::FromHex("#f5b800", part.fill);
  part.outline = 4;
  Color::FromHex("#b07a00", part.outlineColor);
  auto own = ShapeSprite::Get(part);
  auto blue = DuckSkin::Recolour(own, {0.2f, 0.4f, 0.9f, 1});
  ASSERT_NE(blue, own);
  EXPECT_EQ(DuckSkin::Recolour(own, {0.2f, 0.4f, 0.9f, 1}), blue) << "made once per colour";
  // In the 40 by 40 circle, (20, 20) lies in the fill, (20, 1) within the 4 pixel outline at the
  // edge, and (0, 0) outside the circle.
  const Image& px = blue->texture->pixels();
  Rgba8 centre = px.At(20, 20), rim = px.At(20, 1), corner = px.At(0, 0);
  EXPECT_GT(centre.b, centre.r);
  EXPECT_GT(centre.b, centre.g);
  // The sum of the three channels stands for brightness, so the rim must stay darker whatever its
  // hue.
  EXPECT_LT(int(rim.r) + rim.g + rim.b, int(centre.r) + centre.g + centre.b);
  EXPECT_EQ(corner.a, own->texture->pixels().At(0, 0).a);
  EXPECT_EQ(blue->rect, own->rect);
}

}  // namespace
}  // namespace bt::test
