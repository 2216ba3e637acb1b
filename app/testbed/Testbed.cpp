/*
 * Looks up testbed scenes by name and plays one in the running engine. Start parses the scene's
 * input, then either runs its build function or sets up the view, object picker and stage; the
 * resulting run counts frames from zero. BeforeFrame and AfterFrame must bracket each engine
 * frame, since that count decides which input is due.
 */
#include "app/testbed/Testbed.h"

#include <algorithm>

#include "app/game/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "level/LevelStage.h"
#include "level/SceneSetting.h"
#include "mechanisms/LevelObjectPicker.h"
#include "scene/LevelSceneBase.h"
#include "scene/PBase.h"
#include "water/ParticleGenerator.h"

namespace bt::testbed {

namespace {

// The game scene's view without its controller (which would open the home
// window): the main camera, the plane the water's drops are drawn on as one
// liquid, and a PBase that fits the camera to the level's design view and
// sets the edges where drops leave play.
void BuildView() {
  CreateLevelSceneBase();
  Node::Create("Testbed")->AddComponent<PBase>();
}

}  // namespace

// The match is exact, and the pointer stays valid because it points into the static vector behind
// Scenes().
const TestbedScene* FindScene(std::string_view name) {
  for (const TestbedScene& s : Scenes())
    if (s.name == name) return &s;
  return nullptr;
}

std::string SceneNames() {
  std::string names;
  for (const TestbedScene& s : Scenes()) names += (names.empty() ? "" : ", ") + s.name;
  return names;
}

std::string Listing() {
  size_t width = 0;
  for (const TestbedScene& s : Scenes()) width = std::max(width, s.name.size());
  std::string text;
  // Pads to the longest name plus two spaces: with a width of 12, "pool" gets 10.
  for (const TestbedScene& s : Scenes())
    text += s.name + std::string(width + 2 - s.name.size(), ' ') + s.description + "\n";
  return text;
}

TestbedRun::TestbedRun(const TestbedScene& scene, play::Timeline input) : scene_(scene), input_(std::move(input)) {}

Result<std::unique_ptr<TestbedRun>> TestbedRun::Start(const TestbedScene& scene) {
  using R = Result<std::unique_ptr<TestbedRun>>;
  // Parsed before anything is registered or built, so a bad script fails with the engine
  // untouched.
  auto input = play::Timeline::Parse(scene.input);
  if (!input) return R::Fail("testbed scene " + scene.name + ": input: " + input.error());
  RegisterGameComponents();
  RegisterGameKinds();
  SceneSetting::Reload();
  if (scene.build) {
    scene.build();
  } else {
    BuildView();
    InstallLevelObjectPicker();
    LevelLoad load = LevelStage::Create(scene.document);
    if (!load.ok()) return R::Fail("testbed scene " + scene.name + ": " + load.error);
  }
  // The constructor is private, so std::make_unique could not call it.
  return R(std::unique_ptr<TestbedRun>(new TestbedRun(scene, std::move(*input))));
}

void TestbedRun::BeforeFrame() { input_.QueueDue(frame_); }

void TestbedRun::AfterFrame() { ++frame_; }

void TestbedRun::RunFrames(int frames) {
  Engine& engine = Engine::Get();
  // A quit request ends the loop early, so Frame() may advance by less than asked.
  for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
    BeforeFrame();
    engine.Frame();
    AfterFrame();
  }
}

// Reads the current stage on each call instead of keeping a pointer from Start.
LevelStage* TestbedRun::Stage() const { return scene_.build ? nullptr : LevelStage::CurStageInst; }

Node* TestbedRun::Object(std::string_view name) const {
  LevelStage* stage = Stage();
  return stage && stage->GameObjParent ? stage->GameObjParent->FindChild(name) : nullptr;
}

int TestbedRun::Drops() const { return ParticleGenerator::Inst ? ParticleGenerator::Inst->particleCount() : 0; }

}  // namespace bt::testbed
