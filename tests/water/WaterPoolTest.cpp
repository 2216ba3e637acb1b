// The water pool: its record, its surface mesh and columns, the push of a
// body crossing the surface, idle waves, and a Duck floating on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "level/LevelStage.h"
#include "level/SceneSetting.h"
#include "level/factory/EntitiesFactory.h"
#include "level/factory/KindRegistration.h"
#include "level/objects/LevelComponents.h"
#include "tests/support/GameGlobals.h"
#include "tests/support/LevelText.h"
#include "tests/support/TestEngine.h"
#include "water/Water2D.h"
#include "water/WaterPoolComponents.h"

namespace bt::test {
namespace {

// Loads a pool from a one-record level, disturbs its surface and checks how it reacts. The columns
// are the state everything turns on: Splash sets their speeds, running frames turns speed into
// height, and the upper row of mesh vertices follows those heights. Tests that need exact figures
// call Tune after Load to fix the column spacing, then call Splash directly. The last test lets a
// falling body disturb the water instead.
class WaterPoolTest : public EngineTest {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    EngineTest::SetUp();
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    // Kinds are cleared before they are registered; the other way round the pool's own kind would
    // be lost and its records could not load.
    EntitiesFactory::ResetKinds();
    RegisterLevelComponents();
    RegisterWaterPoolComponents();
    kinds::Register_Water2D();
    SceneSetting::Reload();
  }
  void TearDown() override {
    // Tests build stages both with Create and with LoadAllObjToEditing, so both values of the flag
    // are used, and this happens while the engine is still running.
    LevelStage::DestroyWorld(false);
    LevelStage::DestroyWorld(true);
    EngineTest::TearDown();
    EntitiesFactory::ResetKinds();
    ResetGameGlobals();
  }

  // Size comes first here and position second, the reverse of Rec in the play tests.
  static std::string Pool(float sx, float sy, float px, float py, const std::string& variant = "") {
    return Record("Water2D", sx, sy, 0, px, py, "", variant);
  }
  Water2D* Load(const std::string& record) {
    LevelLoad load = LevelStage::Create(Document(record));
    EXPECT_TRUE(load.ok()) << load.error;
    // Null when loading fails or the first object is not a pool, so callers assert the result
    // before using it.
    return load.ok() ? dynamic_cast<Water2D*>(load.stage->loadedObj.at(0).Get()) : nullptr;
  }
  /// A stand-in for the Duck: a dynamic ball tagged "Player", mass 1, radius 0.45.
  static Rigidbody2D* Duck(Vec2 at) {
    Node* n = Node::Create("Duck");
    n->tag = "Player";
    n->layer = Layers::NameToLayer("Player");
    n->SetPosition({at.x, at.y, 0});
    auto* body = n->AddComponent<Rigidbody2D>();
    body->SetBullet(true);
    n->AddComponent<CircleCollider2D>()->SetRadius(0.45f);
    return body;
  }
  // The largest distance of a column from its rest height, 0 for a flat surface. The sign is lost,
  // so a dip and a crest look alike.
  static float MaxDeviation(const Water2D& pool) {
    float d = 0;
    for (const WaterColumn& c : pool.columns) d = std::max(d, std::fabs(c.Height - c.TargetHeight));
    return d;
  }
  /// A pool with a hand-set tuning (the template's own values vary).
  static void Tune(Water2D& pool, int subdivisions, float width = 4) {
    // Both values must be set before the mesh is rebuilt, and the columns are made anew after it.
    // Eight subdivisions over a width of 4 give nine columns 0.5 apart from x = -2 to 2, with
    // column 4 at x = 0. The default width matches the pools 4 wide that the tests load.
    pool.waterSubdivisions = subdivisions;
    pool.width = width;
    pool.GenerateMesh();
    pool.InitColumns();
  }
};

TEST_F(WaterPoolTest, RecordRoundTripsWithNoKeysOfItsOwn) {
  std::string doc = Document(Pool(5, 2.5f, 1, -3) + "," + Pool(3, 1, -2, 4, "Wave"));
  LevelLoad load = LevelStage::Create(doc);
  ASSERT_TRUE(load.ok()) << load.error;
  std::string first = load.stage->GetJson();
  // Compared as text, so key order and number formatting must survive as well as the values.
  EXPECT_EQ(first, doc);
  // The water path keeps the object's smallest size at 1.
  EXPECT_FLOAT_EQ(load.stage->loadedObj[0]->minScale, 1);
  LevelStage::DestroyWorld(false);
  engine().Frame();
  // A second pass over the saved text shows that saving is stable, with the first stage already
  // gone.
  EXPECT_EQ(LevelStage::Create(first).stage->GetJson(), first);
}

TEST_F(WaterPoolTest, InPlayTheSurfaceIsBuiltToTheRecordsSize) {
  Water2D* pool = Load(Pool(6, 3, 0, 0));
  ASSERT_TRUE(pool);
  // Read from the pool, not assumed, because the template chooses it.
  const int n = pool->waterSubdivisions;
  ASSERT_GE(n, 1);
  EXPECT_FLOAT_EQ(pool->width, 6);
  EXPECT_FLOAT_EQ(pool->height, 3);
  Mesh& mesh = *pool->proceduralMesh;
  EXPECT_EQ(mesh.name, "Water plane");
  // Two rows of n + 1 vertices, and two triangles per segment. With n = 4 that is 10 vertices and
  // 24 indices.
  ASSERT_EQ(mesh.vertices.size(), static_cast<size_t>(2 * (n + 1)));
  EXPECT_EQ(mesh.triangles.size(), static_cast<size_t>(6 * n));
  EXPECT_TRUE(mesh.IsValid());
  // The mesh is centred on the node: a 6 by 3 pool spans -3 to 3 and -1.5 to 1.5. The lower row is
  // stored first, so the last vertex is the top right corner.
  EXPECT_FLOAT_EQ(mesh.vertices.front().x, -3);
  EXPECT_FLOAT_EQ(mesh.vertices.front().y, -1.5f);
  EXPECT_FLOAT_EQ(mesh.vertices.back().x, 3);
  EXPECT_FLOAT_EQ(mesh.vertices.back().y, 1.5f);
  // The first triangle runs lower left, upper left, next lower vertex: 0, 5, 1 when n = 4. That is
  // clockwise, and swapping two of the indices would turn the face round.
  EXPECT_EQ(mesh.triangles[0], 0);
  EXPECT_EQ(mesh.triangles[1], n + 1);
  EXPECT_EQ(mesh.triangles[2], 1);
  // Both filters draw the one mesh.
  EXPECT_EQ(pool->node()->GetComponent<MeshFilter>()->sharedMesh, pool->proceduralMesh);
  EXPECT_EQ(pool->waterDiTrans->GetComponent<MeshFilter>()->sharedMesh, pool->proceduralMesh);
  ASSERT_EQ(pool->columns.size(), static_cast<size_t>(n + 1));
  // Column i drives vertex firstUpVertex + i, so this offset has to equal the length of the lower
  // row.
  EXPECT_EQ(pool->firstUpVertex, n + 1);
  for (const WaterColumn& c : pool->columns) {
    // Heights are measured from the pool's middle, so a flat surface 3 deep rests at 1.5.
    EXPECT_FLOAT_EQ(c.Height, 1.5f);
    EXPECT_FLOAT_EQ(c.TargetHeight, 1.5f);
    EXPECT_EQ(c.water, pool);
  }
  // The node keeps its scale; the trigger box, texture and float line follow the size.
  EXPECT_FLOAT_EQ(pool->node()->LocalScale().x, 1);
  EXPECT_FLOAT_EQ(pool->myCollider->Size().x, 6);
  EXPECT_FLOAT_EQ(pool->myCollider->Size().y, 3);
  // The texture repeats once every two units: 6 / 2 = 3 across and 3 / 2 = 1.5 down.
  EXPECT_FLOAT_EQ(pool->mat->mainTextureScale.x, 3);
  EXPECT_FLOAT_EQ(pool->mat->mainTextureScale.y, 1.5f);
  // The float line is half a unit below the drawn top at 1.5.
  EXPECT_FLOAT_EQ(pool->buoyancy->surfaceLevel, 1);
  EXPECT_EQ(pool->renderer->sortingLayerName, pool->aortingLayerName);
  EXPECT_EQ(pool->renderer2->sortingLayerName, "Water");
}

TEST_F(WaterPoolTest, ShallowPoolsFloatAtTheirMiddle) {
  Water2D* pool = Load(Pool(4, 0.6f, 0, 0));
  ASSERT_TRUE(pool);
  // The top is at 0.3 here. Half a unit below it would be -0.2, under the middle, yet the expected
  // level is 0.
  EXPECT_FLOAT_EQ(pool->buoyancy->surfaceLevel, 0);
}

TEST_F(WaterPoolTest, InTheEditorOnlyThePlacementIsApplied) {
  LevelLoad load = LevelStage::LoadAllObjToEditing(Document(Pool(6, 3, 2, 1)));
  ASSERT_TRUE(load.ok()) << load.error;
  auto* pool = dynamic_cast<Water2D*>(load.stage->loadedObj.at(0).Get());
  ASSERT_TRUE(pool);
  EXPECT_TRUE(pool->columns.empty());
  EXPECT_EQ(pool->proceduralMesh, nullptr);
  // The template's own mesh, scaled with the node.
  EXPECT_EQ(pool->node()->GetComponent<MeshFilter>()->sharedMesh->vertices.size(), 4u);
  // In the editor the size goes into the node's scale, whereas in play the scale stays 1 and the
  // mesh carries the size.
  EXPECT_FLOAT_EQ(pool->node()->LocalScale().x, 6);
  EXPECT_FLOAT_EQ(pool->node()->LocalScale().y, 3);
  EXPECT_FLOAT_EQ(pool->node()->LocalPosition().x, 2);
  engine().RunFrames(3);
  pool->Splash(2, -40, 1);  // asleep: nothing to push, nothing breaks
  EXPECT_EQ(pool->GetJson(), Pool(6, 3, 2, 1));
}

TEST_F(WaterPoolTest, APushIsTheClampedMomentumTimesATenth) {
  Water2D* pool = Load(Pool(4, 2, 0, 0));
  ASSERT_TRUE(pool);
  Tune(*pool, 8);
  struct Case {
    // The momentum is limited to 50 either way before the tenth is taken: -80 becomes -50 and
    // pushes by -5, while -20 is within the limit and pushes by -2.
    float momentum, push;
  } cases[] = {{2 * -40.0f, -5}, {2 * 40.0f, 5}, {-20, -2}, {3, 0.3f}};
  for (const Case& c : cases) {
    // Cleared so that each reading comes from one push alone.
    for (WaterColumn& col : pool->columns) col.Speed = 0;
    pool->Splash(0, c.momentum, 0.1f);
    EXPECT_FLOAT_EQ(pool->columns[4].Speed, c.push) << c.momentum;
    // Half-width under two segments: the nearest column alone moves.
    for (int i = 0; i < 9; ++i)
      if (i != 4) {
        EXPECT_EQ(pool->columns[i].Speed, 0) << i;
      }
  }
}

TEST_F(WaterPoolTest, AWideBodySetsTheColumnsBesideTheHitOne) {
  Water2D* pool = Load(Pool(4, 2, 0, 0));
  ASSERT_TRUE(pool);
  Tune(*pool, 8);  // segments of 0.5
  // Column d places from the hit one gets the hit speed divided by dampening times (d + 1): with
  // -4 and 2, that is -1 next to it and about -0.67 one further out.
  pool->objectSizeDampening = 2;
  pool->columns[2].Speed = 7;  // replaced, not added to
  pool->Splash(-0.1f, -40, 1.6f);  // nearest column 4 (x = 0); k = 3
  EXPECT_FLOAT_EQ(pool->columns[4].Speed, -4);
  EXPECT_FLOAT_EQ(pool->columns[3].Speed, -4 / (2.0f * 2));
  EXPECT_FLOAT_EQ(pool->columns[5].Speed, -4 / (2.0f * 2));
  EXPECT_FLOAT_EQ(pool->columns[2].Speed, -4 / (2.0f * 3));
  EXPECT_FLOAT_EQ(pool->columns[6].Speed, -4 / (2.0f * 3));
  // The half-width of 1.6 over segments of 0.5 gives 3.2, cut to 3. The spread stops short of that
  // distance, so it reaches two columns each side and leaves the third alone.
  EXPECT_EQ(pool->columns[1].Speed, 0);
  EXPECT_EQ(pool->columns[7].Speed, 0);
  // At the edge only the side that exists is set.
  for (WaterColumn& col : pool->columns) col.Speed = 0;
  pool->Splash(2, -40, 1.6f);
  EXPECT_FLOAT_EQ(pool->columns[8].Speed, -4);
  EXPECT_FLOAT_EQ(pool->columns[7].Speed, -1);
  // The spread does not wrap round to the far edge.
  EXPECT_EQ(pool->columns[0].Speed, 0);
}

TEST_F(WaterPoolTest, NearestColumnIsTheFirstOfEquallyNearOnes) {
  Water2D* pool = Load(Pool(4, 2, 0, 0));
  ASSERT_TRUE(pool);
  Tune(*pool, 4);  // columns at -2, -1, 0, 1, 2
  // x = -0.5 is equally far from columns 1 and 2, and the lower index wins. A point beyond the
  // edge, such as -9, falls to the end column.
  EXPECT_EQ(pool->NearestColumn({-0.5f, 1}), 1);
  EXPECT_EQ(pool->NearestColumn({0.6f, 1}), 3);
  EXPECT_EQ(pool->NearestColumn({-9, 1}), 0);
}

TEST_F(WaterPoolTest, WithoutIdleWavesASurfaceSettlesFlatAndStays) {
  Water2D* pool = Load(Pool(4, 2, 0, 0));
  ASSERT_TRUE(pool);
  // Turned off before any frame runs, otherwise idle waves would keep disturbing the surface and
  // it could never settle.
  pool->idleFactor = 0;
  pool->Splash(0, -40, 0.3f);
  engine().RunFrames(5);
  // Proves the splash moved the water; without this, a surface that never reacted would pass the
  // settling checks.
  EXPECT_GT(MaxDeviation(*pool), 0.05f);
  // The upper edge of the mesh follows the columns.
  EXPECT_FLOAT_EQ(pool->proceduralMesh->vertices[pool->firstUpVertex + 3].y, pool->columns[3].Height);
  engine().RunFrames(1200);
  EXPECT_LT(MaxDeviation(*pool), 1e-3f);
  // Five more seconds show that the calm lasts and was not just a moment of crossing the rest
  // height.
  engine().RunFrames(300);
  EXPECT_LT(MaxDeviation(*pool), 1e-3f);
}

TEST_F(WaterPoolTest, IdleWavesKeepTheSurfaceMoving) {
  Water2D* pool = Load(Pool(4, 2, 0, 0, "Wave"));
  ASSERT_TRUE(pool);
  // The Wave variant must bring its own idle waves, or the rest of the test would mean nothing.
  ASSERT_GT(pool->idleFactor, 0);
  engine().RunFrames(600);
  EXPECT_GT(MaxDeviation(*pool), 1e-3f);
  EXPECT_GE(pool->lastIdleWaveColumn, 0);
  // The counter is kept below the number of segments, one less than the number of columns.
  EXPECT_LT(pool->idleWaveCounter, static_cast<float>(pool->columns.size() - 1));
}

// The Duck dropped into the pool makes the surface dip where it falls in and
// then floats there, neither sinking to the bottom nor leaving the water.
TEST_F(WaterPoolTest, FloatsTheDuckAndRipplesWhereItFallsIn) {
  Water2D* pool = Load(Pool(6, 3, 0, 0));
  ASSERT_TRUE(pool);
  ParticleSystem* splash = pool->instantiatedWaterSplash;
  Rigidbody2D* duck = Duck({1, 3.5f});
  // Stops at the first frame with a clear disturbance, so the dip is read before it can rebound.
  // The ball has 1.55 units to fall: its lower edge starts at 3.05 and the surface is at 1.5.
  ASSERT_TRUE(engine().RunUntil([&] { return MaxDeviation(*pool) > 0.02f; }, 120));
  int hit = pool->NearestColumn({1, 1.5f});
  float dip = pool->columns[hit].Height - pool->columns[hit].TargetHeight;
  // The sign matters here: the water is pushed down where the ball enters, not up.
  EXPECT_LT(dip, 0);
  ASSERT_TRUE(splash);
  EXPECT_GT(splash->particleCount(), 0);
  engine().RunFrames(600);
  float y = duck->Position().y;
  // The float line is at 1, so after ten seconds the centre must lie between 0.55 and 1.95: no
  // deeper than a radius under the line, and no higher than a radius over the drawn top.
  EXPECT_GT(y, pool->buoyancy->SurfaceWorldY() - 0.45f);
  EXPECT_LT(y, 1.5f + 0.45f);
  // Nearly at rest, so the height just read is where it floats and not a point it was passing
  // through.
  EXPECT_LT(duck->Speed(), 0.3f);
}

}  // namespace
}  // namespace bt::test
