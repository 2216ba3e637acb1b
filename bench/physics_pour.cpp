// The physics layer against a bare b2World, each pair a true twin: the same
// scene built the same way (one static body holding every plank, friction
// 0.4, density 1, no angular damping), stepped over the same fixed stretch of
// steps after the same warm-up, so the two sides do the same work and their
// ratio shows the layer's cost. Per step: mean and 95th percentile time, and
// heap allocations. Instructions: run with --benchmark_perf_counters=INSTRUCTIONS
// (or under callgrind, docs/physics.md) where time is too noisy.
//
//   Pour:   water of r 0.1-0.15 flowing through a 30 x 40 scene of sloped
//           planks, 50 steps a second; drops that fall out at the bottom go
//           back to the top, so the water keeps flowing.
//   Liquid: the same drops through the layer as liquid (the game's water:
//           no drop-drop contacts, the liquid pass instead).
//   Rigid:  boxes, circles and hinged chains, no water.
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kWarmupSteps = 150;
constexpr int kMeasuredSteps = 300;
constexpr float kFriction = 0.4f;  // the layer's default surface

struct Plank {
  float x, y, w, h, angle;
};
// Walls, and sloped planks the water runs down from side to side.
const Plank kPlanks[] = {
    {-15.5f, 20, 1, 40, 0}, {15.5f, 20, 1, 40, 0},   {-6, 30, 16, 0.4f, -12},
    {6, 22, 16, 0.4f, 12},  {-6, 14, 16, 0.4f, -12}, {6, 6, 16, 0.4f, 12},
};

// A small fixed generator so both worlds get the same drops.
struct Lcg {
  uint32_t s = 12345;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) * (1.0f / 16777216.0f);
  }
};

struct Drop {
  float x, y, r;
};
std::vector<Drop> Drops(int n) {
  Lcg rng;
  std::vector<Drop> d;
  for (int i = 0; i < n; ++i) d.push_back({-14 + 28 * rng.Next(), 32 + 8 * rng.Next(), 0.1f + 0.05f * rng.Next()});
  return d;
}

// Back to the top when out at the bottom; both variants pay the same check.
bt::Vec2 Respawn(Lcg& rng) { return {-14 + 28 * rng.Next(), 36 + 4 * rng.Next()}; }

// --- bare Box2D ------------------------------------------------------------------

void RawPlanks(b2World& world) {
  b2BodyDef bd;  // one static body for all, as the layer's ground
  b2Body* ground = world.CreateBody(&bd);
  for (const Plank& p : kPlanks) {
    b2PolygonShape box;
    box.SetAsBox(p.w / 2, p.h / 2, {p.x, p.y}, p.angle * bt::kDeg2Rad);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.friction = kFriction;
    ground->CreateFixture(&fd);
  }
}

b2Body* RawDynamic(b2World& world, float x, float y, const b2Shape& shape) {
  b2BodyDef bd;
  bd.type = b2_dynamicBody;
  bd.position.Set(x, y);
  bd.angularDamping = 0;
  b2Body* b = world.CreateBody(&bd);
  b2FixtureDef fd;
  fd.shape = &shape;
  fd.density = 1;
  fd.friction = kFriction;
  b->CreateFixture(&fd);
  return b;
}

void RawPour(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  b2World world(b2Vec2(0, -9.81f));
  RawPlanks(world);
  std::vector<b2Body*> bodies;
  for (const Drop& d : Drops(n)) {
    b2CircleShape c;
    c.m_radius = d.r;
    bodies.push_back(RawDynamic(world, d.x, d.y, c));
  }
  Lcg rng;
  auto step = [&] {
    world.Step(kDt, 8, 3);
    for (b2Body* b : bodies)
      if (b->GetPosition().y < 0) {
        bt::Vec2 p = Respawn(rng);
        b->SetTransform({p.x, p.y}, 0);
        b->SetLinearVelocity({0, 0});
      }
  };
  for (int i = 0; i < kWarmupSteps; ++i) step();
  bench::StepClock(kMeasuredSteps).Run(state, step);
  state.counters["contacts"] = world.GetContactCount();
}

// --- the layer ---------------------------------------------------------------

void LayerPlanks() {
  for (const Plank& p : kPlanks) {
    bt::Node* node = bt::Node::Create("Plank");
    node->SetPosition({p.x, p.y, 0});
    node->SetRotation(p.angle);
    node->AddComponent<bt::BoxCollider2D>()->SetSize({p.w, p.h});
  }
}

bt::Rigidbody2D* LayerDynamic(bt::Node* node, float x, float y) {
  node->SetPosition({x, y, 0});
  auto* rb = node->AddComponent<bt::Rigidbody2D>();
  rb->SetAngularDrag(0);
  rb->SetUseAutoMass(true);
  return rb;
}

void LayerPourWith(benchmark::State& state, bool liquid) {
  int n = static_cast<int>(state.range(0));
  bt::Engine engine(bt::EngineConfig{});
  auto& physics = bt::PhysicsWorld::Get();
  LayerPlanks();
  bt::Node* water = bt::Node::Create("WaterParent");
  std::vector<bt::Node*> nodes;
  std::vector<bt::Rigidbody2D*> bodies;
  for (const Drop& d : Drops(n)) {
    bt::Node* node = bt::Node::Create("DP", water);
    auto* rb = LayerDynamic(node, d.x, d.y);
    rb->SetLiquid(liquid);
    node->AddComponent<bt::CircleCollider2D>()->SetRadius(d.r);
    nodes.push_back(node);
    bodies.push_back(rb);
  }
  Lcg rng;
  auto step = [&] {
    physics.Step(kDt);
    for (size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i]->Position().y < 0) {
        bt::Vec2 p = Respawn(rng);
        nodes[i]->SetPosition({p, 0});
        nodes[i]->SetRotation(0);
        bodies[i]->SetVelocity({0, 0});
      }
  };
  for (int i = 0; i < kWarmupSteps; ++i) step();
  bench::StepClock(kMeasuredSteps).Run(state, step);
  state.counters["contacts"] = physics.World().GetContactCount();
  if (liquid) state.counters["liquid_pairs"] = physics.Liquid().PairCount();
}
void LayerPour(benchmark::State& state) { LayerPourWith(state, false); }
void LiquidPour(benchmark::State& state) { LayerPourWith(state, true); }

// --- rigid bodies only -----------------------------------------------------------

// A grid of boxes and circles falling onto the planks, and hinged chains
// hanging from the walls.
constexpr int kRigidCols = 12;
constexpr int kChains = 4;
constexpr int kLinks = 10;

void RawRigid(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0)) / kRigidCols;
  b2World world(b2Vec2(0, -9.81f));
  RawPlanks(world);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kRigidCols; ++c) {
      float x = -13 + 2.2f * static_cast<float>(c), y = 32 + 1.2f * static_cast<float>(r);
      if ((r + c) % 2) {
        b2PolygonShape box;
        box.SetAsBox(0.4f, 0.4f);
        RawDynamic(world, x, y, box);
      } else {
        b2CircleShape circle;
        circle.m_radius = 0.4f;
        RawDynamic(world, x, y, circle);
      }
    }
  b2Body* ground = world.GetBodyList();
  while (ground->GetNext()) ground = ground->GetNext();  // the first body made
  for (int k = 0; k < kChains; ++k) {
    b2Body* prev = ground;
    float x = -10 + 6.5f * static_cast<float>(k);
    for (int l = 0; l < kLinks; ++l) {
      b2PolygonShape link;
      link.SetAsBox(0.1f, 0.25f);
      float y = 38 - 0.5f * static_cast<float>(l);
      b2Body* b = RawDynamic(world, x, y, link);
      b2RevoluteJointDef jd;
      jd.Initialize(prev, b, {x, y + 0.25f});
      world.CreateJoint(&jd);
      prev = b;
    }
  }
  auto step = [&] { world.Step(kDt, 8, 3); };
  for (int i = 0; i < kWarmupSteps; ++i) step();
  bench::StepClock(kMeasuredSteps).Run(state, step);
  state.counters["contacts"] = world.GetContactCount();
}

void LayerRigid(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0)) / kRigidCols;
  bt::Engine engine(bt::EngineConfig{});
  auto& physics = bt::PhysicsWorld::Get();
  LayerPlanks();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kRigidCols; ++c) {
      float x = -13 + 2.2f * static_cast<float>(c), y = 32 + 1.2f * static_cast<float>(r);
      bt::Node* node = bt::Node::Create("Body");
      LayerDynamic(node, x, y);
      if ((r + c) % 2)
        node->AddComponent<bt::BoxCollider2D>()->SetSize({0.8f, 0.8f});
      else
        node->AddComponent<bt::CircleCollider2D>()->SetRadius(0.4f);
    }
  for (int k = 0; k < kChains; ++k) {
    bt::Rigidbody2D* prev = nullptr;
    float x = -10 + 6.5f * static_cast<float>(k);
    for (int l = 0; l < kLinks; ++l) {
      float y = 38 - 0.5f * static_cast<float>(l);
      bt::Node* node = bt::Node::Create("Link");
      auto* rb = LayerDynamic(node, x, y);
      node->AddComponent<bt::BoxCollider2D>()->SetSize({0.2f, 0.5f});
      auto* hinge = node->AddComponent<bt::HingeJoint2D>();
      hinge->SetConnectedBody(prev);  // null: the world
      hinge->anchor = {0, 0.25f};
      prev = rb;
    }
  }
  auto step = [&] { physics.Step(kDt); };
  for (int i = 0; i < kWarmupSteps; ++i) step();
  bench::StepClock(kMeasuredSteps).Run(state, step);
  state.counters["contacts"] = physics.World().GetContactCount();
}

}  // namespace

#define TWIN(fn, ...) BENCHMARK(fn)->Iterations(kMeasuredSteps)->Unit(benchmark::kMillisecond) __VA_ARGS__
TWIN(RawPour, ->Arg(500)->Arg(1000)->Arg(2000));
TWIN(LayerPour, ->Arg(500)->Arg(1000)->Arg(2000));
TWIN(LiquidPour, ->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000));
TWIN(RawRigid, ->Arg(240));
TWIN(LayerRigid, ->Arg(240));

BENCHMARK_MAIN();
