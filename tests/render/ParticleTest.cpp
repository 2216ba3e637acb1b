// Particle effects as they play: bursts and rates, lives that end, gravity,
// world versus local space, real time while the game is paused.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeSprite.h"
#include "engine/resources/Template.h"
#include "tests/render/RenderFixture.h"

namespace bt::test {
namespace {

ParticleSystem* Effect() {
  auto* p = Node::Create("Splash")->AddComponent<ParticleSystem>();
  p->playOnAwake = false;
  p->rateOverTime = 0;
  p->looping = false;
  p->duration = 1;
  p->startLifetime = {0.5f, 0.5f};
  return p;
}

TEST_F(RenderTest, BurstsEmitOnceAndParticlesDieAfterTheirLifetime) {
  auto* p = Effect();
  p->bursts = {{0, 12}, {0.3f, 5}};
  p->Play();
  engine().Frame();
  EXPECT_EQ(p->particleCount(), 12);
  engine().RunFrames(18);  // 0.3 s
  EXPECT_EQ(p->particleCount(), 17);
  EXPECT_TRUE(p->IsAlive());
  engine().RunFrames(25);  // the first burst is gone after its 0.5 s, the second lives on
  EXPECT_EQ(p->particleCount(), 5);
  engine().RunFrames(30);  // all gone and the cycle is over
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->IsAlive());
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(RenderTest, RateEmitsContinuouslyUntilStopped) {
  auto* p = Effect();
  p->rateOverTime = 60;
  p->looping = true;
  p->startLifetime = {10, 10};
  p->Play();
  engine().RunFrames(60);
  EXPECT_NEAR(p->particleCount(), 60, 1);
  p->Stop();
  engine().RunFrames(10);
  EXPECT_NEAR(p->particleCount(), 60, 1);  // stopping lets live particles finish
  EXPECT_TRUE(p->IsAlive());
  p->Clear();
  EXPECT_FALSE(p->IsAlive());
}

TEST_F(RenderTest, MaxParticlesCapsThePoolWithoutGrowingIt) {
  auto* p = Effect();
  p->maxParticles = 50;
  p->startLifetime = {10, 10};
  p->Play();
  p->Emit(80);
  EXPECT_EQ(p->particleCount(), 50);
  Camera* cam = MakeCamera(64, 64, 10);
  cam->Render();
  // Later frames and draws reuse the same storage.
  p->Clear();
  p->Emit(50);
  for (int i = 0; i < 10; ++i) {
    engine().Frame();
    cam->Render();
  }
  EXPECT_EQ(p->particleCount(), 50);
}

TEST_F(RenderTest, GravityAndSimulationSpace) {
  auto* world = Effect();
  world->startSpeed = {0, 0};
  world->gravityModifier = 1;
  world->simulationSpace = ParticleSimulationSpace::World;
  world->startLifetime = {5, 5};
  world->Emit(1);
  auto* local = Effect();
  local->startSpeed = {0, 0};
  local->startLifetime = {5, 5};
  local->Emit(1);
  engine().RunFrames(30);  // half a second of fall: 0.5 · 9.81 · 0.25 ≈ 1.2
  EXPECT_NEAR(world->ParticleWorldPosition(0).y, -1.2, 0.1);
  world->node()->SetPosition({5, 5, 0});
  local->node()->SetPosition({5, 5, 0});
  // World-space particles stay behind when the emitter moves; local ones come along.
  EXPECT_NEAR(world->ParticleWorldPosition(0).x, 0, 1e-4);
  EXPECT_NEAR(local->ParticleWorldPosition(0).x, 5, 1e-4);
}

TEST_F(RenderTest, UnscaledTimeKeepsEffectsRunningWhileThePauseHolds) {
  auto* game = Effect();
  game->rateOverTime = 30;
  game->looping = true;
  auto* ui = Effect();
  ui->rateOverTime = 30;
  ui->looping = true;
  ui->useUnscaledTime = true;
  game->Play();
  ui->Play();
  Time::setTimeScale(0);
  engine().RunFrames(30);
  EXPECT_EQ(game->particleCount(), 0);
  EXPECT_NEAR(ui->particleCount(), 15, 1);
}

TEST_F(RenderTest, ParticlesDrawWithColourOverLifetime) {
  Camera* cam = MakeCamera(64, 64, 10);
  auto* p = Effect();
  p->startSpeed = {0, 0};
  p->startSize = {2, 2};
  p->startLifetime = {1, 1};
  p->colorOverLifetimeStart = {1, 0, 0, 1};
  p->colorOverLifetimeEnd = {0, 0, 1, 1};
  ShapeSpec square;
  square.kind = ShapeKind::Rect;
  square.width = square.height = 16;
  p->sprite = ShapeSprite::Get(square);
  p->Emit(1);
  EXPECT_PIXEL(Shoot(cam), 32, 32, kRed);
  engine().RunFrames(54);  // 90 % of its life
  Rgba8 late = Shoot(cam).AtBottomUp(32, 32);
  EXPECT_GT(late.b, 200);
  EXPECT_LT(late.r, 60);
}

TEST_F(RenderTest, ParticleSystemFromTemplate) {
  auto node = Templates::InstantiateJson(Json::parse(R"({"name":"Bubbles","components":[{"type":"ParticleSystem",
      "duration":2,"looping":false,"startLifetime":[0.5,1],"startSpeed":3,"startSize":[0.1,0.2],
      "gravityModifier":-0.5,"simulationSpace":"world","useUnscaledTime":true,"rateOverTime":0,
      "bursts":[{"time":0,"count":7}],"shape":"circle","sizeOverLifetime":[1,0],
      "colorOverLifetime":["#ffffffff","#ffffff00"],"maxParticles":64,"sortingLayer":"Effect"}]})"),
                                         nullptr, "bubbles");
  ASSERT_TRUE(node.ok()) << node.error();
  auto* p = (*node)->GetComponent<ParticleSystem>();
  EXPECT_EQ(p->simulationSpace, ParticleSimulationSpace::World);
  EXPECT_EQ(p->shape, ParticleShape::Circle);
  EXPECT_FLOAT_EQ(p->startLifetime.max, 1);
  EXPECT_FLOAT_EQ(p->startSpeed.min, 3);
  EXPECT_EQ(p->maxParticles, 64);
  engine().Frame();  // plays on awake: the burst is out on the first frame
  EXPECT_EQ(p->particleCount(), 7);
}

}  // namespace
}  // namespace bt::test
