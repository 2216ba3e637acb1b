// Water poured through a 30 x 40 scene with a few static planks, 50 steps a
// second: the mean cost of one step with 500, 1000 and 2000 flowing drops of
// radius 0.1-0.15, through our layer and through a bare b2World built the
// same way. Drops that fall out at the bottom go back to the top, so the
// water keeps flowing (a resting pile is much cheaper).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kWarmupSteps = 150;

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

void RawPour(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  b2World world(b2Vec2(0, -9.81f));
  for (const Plank& p : kPlanks) {
    b2BodyDef bd;
    bd.position.Set(p.x, p.y);
    bd.angle = p.angle * bt::kDeg2Rad;
    b2PolygonShape box;
    box.SetAsBox(p.w / 2, p.h / 2);
    world.CreateBody(&bd)->CreateFixture(&box, 0);
  }
  std::vector<b2Body*> bodies;
  for (const Drop& d : Drops(n)) {
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(d.x, d.y);
    b2CircleShape c;
    c.m_radius = d.r;
    b2Body* b = world.CreateBody(&bd);
    b->CreateFixture(&c, 1);
    bodies.push_back(b);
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
  for (auto _ : state) step();
  int awake = 0;
  for (b2Body* b : bodies) awake += b->IsAwake();
  state.counters["awake"] = awake;
  state.counters["contacts"] = world.GetContactCount();
}

void LayerPour(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  bt::Engine engine(bt::EngineConfig{});
  auto& physics = bt::PhysicsWorld::Get();
  for (const Plank& p : kPlanks) {
    bt::Node* node = bt::Node::Create("Plank");
    node->SetPosition({p.x, p.y, 0});
    node->SetRotation(p.angle);
    node->AddComponent<bt::BoxCollider2D>()->SetSize({p.w, p.h});
  }
  bt::Node* water = bt::Node::Create("WaterParent");
  std::vector<bt::Node*> nodes;
  std::vector<bt::Rigidbody2D*> bodies;
  for (const Drop& d : Drops(n)) {
    bt::Node* node = bt::Node::Create("DP", water);
    node->SetPosition({d.x, d.y, 0});
    auto* rb = node->AddComponent<bt::Rigidbody2D>();
    rb->SetAngularDrag(0);
    rb->SetUseAutoMass(true);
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
  for (auto _ : state) step();
  int awake = 0;
  for (auto* rb : bodies) awake += rb->IsAwake();
  state.counters["awake"] = awake;
  state.counters["contacts"] = physics.World().GetContactCount();
}

}  // namespace

BENCHMARK(RawPour)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LayerPour)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
