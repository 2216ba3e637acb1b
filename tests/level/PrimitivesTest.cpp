/*
 * Checks how a placed object applies a record to its node, sprites and colliders, and how it
 * writes its state back. Build assembles a node with the parts a template would have, Record gives
 * the JSON text and Rec parses it for Deserialization. GetJson then has to describe the object as
 * it stands, including turns made by physics and sizes changed by dragging. The remaining tests
 * cover what the object looks up when it is added, and what Sleep does to its bodies.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/objects/EditObjData.h"
#include "level/objects/Primitives.h"
#include "tests/level/LevelFixture.h"

using namespace bt;
using test::Document;
using test::Record;

namespace {

enum class Shape { Box, Circle };

// Raw pointers into the node tree, which owns the parts. The shadow is null when Build was told to
// make none.
struct Built {
  Node* node;
  Primitives* obj;
  SpriteRenderer* sprite;
  SpriteRenderer* shadow;
};

// An object as a template would make it: a sprite in the given mode, a
// collider, optionally a "Shadow" child, and a template scale of 2.
Built Build(SpriteDrawMode mode, Shape shape, bool withShadow) {
  Node* n = Node::Create("Obj");
  n->SetLocalScale({2, 2, 1});
  auto* sprite = n->AddComponent<SpriteRenderer>();
  sprite->drawMode = mode;
  if (shape == Shape::Box) n->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  else n->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
  SpriteRenderer* shadow = nullptr;
  if (withShadow) shadow = Node::Create("Shadow", n)->AddComponent<SpriteRenderer>();
  // Added last, so that the parts it looks up are already on the node. The EditObjData test below
  // reads showTrans straight after this kind of call.
  auto* obj = n->AddComponent<Primitives>();
  return {n, obj, sprite, shadow};
}

Json Rec(const std::string& text) { return Json::parse(text); }

}  // namespace

class PrimitivesTest : public test::LevelTest {};

TEST_F(PrimitivesTest, SetTransformSizesSlicedSpritesButScalesSimpleOnes) {
  // The numbers are width, height, rotation, x and y, in that order.
  const Json record = Rec(Record("Primitives", 3, 1, 30, 1.5f, -2));
  struct Case {
    const char* name;
    SpriteDrawMode mode;
    Shape shape;
    bool shadow;
    Vec2 sprite;      // expected sprite size
    Vec2 shadowSize;  // expected shadow size (when there is one)
    Vec2 box;         // expected box size (box cases)
    float radius;     // expected radius (circle cases)
    Vec3 scale;       // expected node scale
  };
  // With a sized sprite the record's 3 by 1 goes into the sprite and the node keeps its template
  // scale of 2. The shadow is 0.16 larger each way, so 3 gives 3.16, and the box follows the
  // shadow, or the sprite where there is no shadow. The circle is expected to have the record's
  // width, 3, as its radius. In simple mode the sizes stay at 1 and the node scale itself becomes
  // 3 by 1.
  const Case cases[] = {
      {"sliced with shadow", SpriteDrawMode::Sliced, Shape::Box, true, {3, 1}, {3.16f, 1.16f}, {3.16f, 1.16f}, 0, {2, 2, 1}},
      {"tiled without shadow", SpriteDrawMode::Tiled, Shape::Box, false, {3, 1}, {}, {3, 1}, 0, {2, 2, 1}},
      {"sliced circle", SpriteDrawMode::Sliced, Shape::Circle, true, {3, 1}, {3.16f, 1.16f}, {}, 3, {2, 2, 1}},
      {"simple", SpriteDrawMode::Simple, Shape::Box, true, {1, 1}, {1, 1}, {1, 1}, 0, {3, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Built b = Build(c.mode, c.shape, c.shadow);
    // A fresh object is built for each case, so no size or scale carries over from the case
    // before.
    ASSERT_TRUE(b.obj->Deserialization(record));
    EXPECT_NEAR(b.sprite->size.x, c.sprite.x, 1e-5);
    EXPECT_NEAR(b.sprite->size.y, c.sprite.y, 1e-5);
    if (b.shadow) {
      EXPECT_NEAR(b.shadow->size.x, c.shadowSize.x, 1e-5);
      EXPECT_NEAR(b.shadow->size.y, c.shadowSize.y, 1e-5);
    }
    if (c.shape == Shape::Box) {
      Vec2 box = b.node->GetComponent<BoxCollider2D>()->Size();
      EXPECT_NEAR(box.x, c.box.x, 1e-5);
      EXPECT_NEAR(box.y, c.box.y, 1e-5);
    } else {
      EXPECT_FLOAT_EQ(b.node->GetComponent<CircleCollider2D>()->Radius(), c.radius);
    }
    EXPECT_EQ(b.node->LocalScale().x, c.scale.x);
    EXPECT_EQ(b.node->LocalScale().y, c.scale.y);
    EXPECT_FLOAT_EQ(b.node->LocalRotation(), 30);
    EXPECT_EQ(b.node->LocalPosition().x, 1.5f);
    EXPECT_EQ(b.node->LocalPosition().y, -2);
  }
}

TEST_F(PrimitivesTest, RecordsRoundTripAndBadOnesNameTheKey) {
  Built b = Build(SpriteDrawMode::Sliced, Shape::Box, true);
  ASSERT_TRUE(b.obj->Deserialization(Rec(Record("Primitives", 3, 1, -90, 1.5f, -2, "", "Wall"))));
  b.obj->prefabType = "Wall";
  // Sliced: the size written is the sprite's, not the node's scale of 2.
  EXPECT_EQ(b.obj->GetJson(), R"({"sx":3,"sy":1,"r":270,"px":1.5,"py":-2,"prefabType":"Wall","type":"Primitives"})");

  auto missing = b.obj->Deserialization(Rec(R"({"sx":1,"sy":1,"r":0,"px":0,"type":"Primitives"})"));
  ASSERT_FALSE(missing);
  // Searching for the name with its quotes makes sure the message names the key and does not just
  // happen to contain those letters.
  EXPECT_NE(missing.error().find("\"py\""), std::string::npos) << missing.error();
  auto notNumber = b.obj->Deserialization(Rec(R"({"sx":"wide","sy":1,"r":0,"px":0,"py":0,"type":"Primitives"})"));
  ASSERT_FALSE(notNumber);
  EXPECT_NE(notNumber.error().find("\"sx\""), std::string::npos) << notNumber.error();
}

TEST_F(PrimitivesTest, SerializeWritesWhatPhysicsDidToTheObject) {
  Node* n = Node::Create("Spinner");
  n->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  auto* rb = n->AddComponent<Rigidbody2D>();
  // Without gravity the body only spins, so the rotation is the one thing that changes.
  rb->SetGravityScale(0);
  auto* obj = n->AddComponent<Primitives>();
  ASSERT_TRUE(obj->Deserialization(Rec(Record("Primitives", 1, 1, 0, 0, 0))));
  rb->SetAngularVelocity(90);
  engine().RunFrames(30);

  float angle = n->LocalRotation();
  // An ASSERT, because for a body that never moved the comparisons below would match 0 with 0 and
  // prove nothing. The bound is far below what 90 degrees a second suggests, so the exact frame
  // time does not matter.
  ASSERT_GT(angle, 10);  // it really turned
  Json written = Json::parse(obj->GetJson());
  EXPECT_FLOAT_EQ(written["r"].get<float>(), angle);
  EXPECT_FLOAT_EQ(obj->OriginalRotation().z, angle);  // the placement follows the node
}

TEST_F(PrimitivesTest, SleepMakesEveryBodyOfTheObjectStatic) {
  Node* n = Node::Create("SeeSaw");
  auto* own = n->AddComponent<Rigidbody2D>();
  Node* child = Node::Create("Plank", n);
  auto* childBody = child->AddComponent<Rigidbody2D>();
  Node* hidden = Node::Create("Link", child);
  // A search that passes over inactive nodes would miss this body, and it would start to move once
  // its node was switched on.
  hidden->SetActive(false);
  auto* hiddenBody = hidden->AddComponent<Rigidbody2D>();
  auto* obj = n->AddComponent<Primitives>();
  // With bodies further down the tree as well, the field has to hold the one on the object's own
  // node.
  EXPECT_EQ(obj->rigidbody2D, own);

  obj->Sleep();
  EXPECT_TRUE(obj->isSleep);
  for (Rigidbody2D* rb : {own, childBody, hiddenBody}) EXPECT_EQ(rb->BodyType(), RigidbodyType2D::Static);
  engine().RunFrames(10);
  EXPECT_EQ(child->Position().y, 0);  // frozen: nothing falls
}

TEST_F(PrimitivesTest, EditObjDataGivesTheStartingSizeAndShadowIsFound) {
  Node* n = Node::Create("Obj");
  Node::Create("Shadow", n);
  // Set before the object is added, because the object takes its starting size from here without a
  // record having been loaded.
  n->AddComponent<EditObjData>()->DefaultScale = {4, 0.5f, 1};
  auto* obj = n->AddComponent<Primitives>();
  EXPECT_EQ(obj->OriginalScale().x, 4);
  EXPECT_EQ(obj->OriginalScale().y, 0.5f);
  // The child is found by its name alone; it carries no sprite here.
  EXPECT_EQ(obj->showTrans, n->FindChild("Shadow"));
  EXPECT_EQ(obj->mTrans, n);
  // Stays null for an object without a body, so users of this field have to check it.
  EXPECT_EQ(obj->rigidbody2D, nullptr);
}

TEST_F(PrimitivesTest, ResizingStopsAtTheLargestSizeALevelHolds) {
  // Beyond it the saved level would stop loading at this object.
  Built b = Build(SpriteDrawMode::Sliced, Shape::Box, false);
  ASSERT_TRUE(b.obj->Deserialization(Rec(Record("Primitives", 499, 1, 0, 0, 0))));
  // 499 plus 5 would be 504 and is cut to 500, so the width grows by 1 and the centre moves by
  // half of that, 0.5. The left edge is at -249.5 before and after. A centre moved by half of the
  // requested 5 would shift that edge.
  b.obj->DragRight(5);
  b.obj->DragUp(1000);
  EXPECT_FLOAT_EQ(b.obj->OriginalScale().x, 500);
  EXPECT_FLOAT_EQ(b.obj->OriginalScale().y, 500);
  EXPECT_FLOAT_EQ(b.obj->OriginalPos().x, 0.5f);  // the left edge stays where it was
  // The limit for dragging and the limit for loading have to agree, so the record of an object at
  // full size must load again.
  EXPECT_TRUE(b.obj->Deserialization(Rec(b.obj->GetJson())));
}
