// A game scene playing one level with a finger held down, the way the game
// runs it: the benchmarks of whole frames start from here.
#pragma once

#include <filesystem>
#include <memory>

#include "app/game/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LiquidRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/Store.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "level/SceneSetting.h"
#include "level/Seams.h"
#include "level/StartType.h"
#include "scene/GameScene.h"
#include "water/ParticleGenerator.h"

namespace bench {


struct PourSceneOptions {
  const char* levelJson = nullptr;
  bt::Vec2 finger;                ///< where the finger presses, in world units
  int waterCap = 0;           ///< WaterMaxCount for the run; 0 keeps the settings'
  bool liquidDrawing = true;  ///< false: the old drawing (discs through triangles)
  const char* dataFolder = "brimtide-bench";
};

struct GamePourScene {
  std::unique_ptr<bt::Engine> engine;
  std::unique_ptr<bt::LevelData> data;

  explicit GamePourScene(const PourSceneOptions& o) {
    using namespace bt;
    Random::Seed(7);
    engine = std::make_unique<Engine>(EngineConfig{});
    auto dir = std::filesystem::temp_directory_path() / o.dataFolder;
    std::filesystem::create_directories(dir);
    // The measured play does not depend on the profile being saved: a store in memory does as well.
    (void)Store::Open(dir / "profile.db");
    Seams::Get().Reset();
    RegisterGameComponents();
    RegisterGameKinds();
    SceneSetting::Reload();
    if (o.waterCap > 0) SceneSetting::inst().WaterMaxCount = o.waterCap;
    RegisterGameScene(FirstScreen::Nothing);
    engine->LoadScene("GameScene");
    engine->RunFrames(1);
    if (!o.liquidDrawing) {
      if (Node* plane = engine->FindWithTagFirst("MetaballPlane"))
        if (auto* r = plane->GetComponent<LiquidRenderer>()) r->SetEnabled(false);
      RenderSystem::Get().SetSpriteFastPath(false);
    }
    data = std::make_unique<LevelData>("1001", 0);
    data->LevelJson = o.levelJson;
    GameScene::scene->PlayLevel(*data, StartType::Home);
    engine->RunFrames(30);  // behind the black transition
    Vec3 s = Camera::main()->WorldToScreenPoint({o.finger.x, o.finger.y, 0});
    Input::Get().Press({s.x, s.y});
  }
  ~GamePourScene() {
    using namespace bt;
    Input::Get().Release();
    engine->Frame();
    LevelStage::DestroyWorld(false);
    Seams::Get().Reset();
    RenderSystem::Get().SetSpriteFastPath(true);
    engine.reset();
    Store::Close();
    SceneSetting::Reload();
  }
  int Live() const { return bt::ParticleGenerator::Inst ? bt::ParticleGenerator::Inst->particleCount() : 0; }
};

}  // namespace bench
