#include "app/windows/GameWindows.h"

#include "hud/HudComponents.h"
#include "screens/HomeComponents.h"
#include "screens/LevelScreensComponents.h"

namespace bt {

void RegisterGameWindows() {
  RegisterHomeComponents();
  // Without these the game scene falls back to a level with no HUD and a
  // result that only saves the grade, and the home window's level button
  // has no list to open.
  RegisterHudComponents();
  RegisterLevelScreensComponents();
}

}  // namespace bt
