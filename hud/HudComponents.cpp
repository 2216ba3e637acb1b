#include "hud/HudComponents.h"

#include "engine/resources/Template.h"
#include "level/LevelStageHooks.h"
#include "hud/LevelUIView.h"
#include "scene/GameSceneHooks.h"
#include "windows/UIManager.h"

namespace bt {

void RegisterHudComponents() {
  ComponentRegistry::RegisterType<LevelUIView>("LevelUIView");
  GameSceneHooks& scene = GameSceneHooks::Get();
  scene.openLevelUIView = [](LevelData& data, StartType type) { UIManager::OpenWindow<LevelUIView>(&data, type); };
  scene.closeLevelUIView = [] {
    if (UIManager* manager = UIManager::GetInst(true)) manager->CloseOpenedWindow<LevelUIView>();
  };
  LevelStageHooks::Get().lockHudTopBar = [] {
    UIManager* manager = UIManager::GetInst(true);
    if (LevelUIView* hud = manager ? manager->GetOpenWindow<LevelUIView>() : nullptr) hud->SetTopBarInteractable(false);
  };
}

}  // namespace bt
