/*
 * Installs the callbacks through which other code opens, closes and locks the level HUD without
 * depending on its class.
 */
#include "hud/HudComponents.h"

#include "engine/resources/Template.h"
#include "hud/LevelUIView.h"
#include "level/Seams.h"
#include "windows/UIManager.h"

namespace bt {

void RegisterHudComponents() {
  ComponentRegistry::RegisterType<LevelUIView>("LevelUIView");
  Seams::Hud& hud = Seams::Get().hud;
  // The window keeps this address, so the LevelData must outlive it.
  hud.openLevelUIView.Set([](LevelData& data, StartType type) { UIManager::OpenWindow<LevelUIView>(&data, type); });
  hud.closeLevelUIView.Set([] {
    if (UIManager* manager = UIManager::GetInst(true)) manager->CloseOpenedWindow<LevelUIView>();
  });
  hud.lockHudTopBar.Set([] {
    UIManager* manager = UIManager::GetInst(true);
    // With no manager or no open HUD there is nothing to lock, and the call does nothing.
    if (LevelUIView* view = manager ? manager->GetOpenWindow<LevelUIView>() : nullptr)
      view->SetTopBarInteractable(false);
  });
}

}  // namespace bt
