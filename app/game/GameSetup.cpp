#include "app/game/GameSetup.h"

#include "app/game/EveryKind.h"
#include "engine/audio/AudioComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "level/objects/LevelComponents.h"
#include "mechanisms/MechanismComponents.h"
#include "mechanisms/hints/HintComponents.h"
#include "water/WaterComponents.h"
#include "water/WaterPoolComponents.h"
#include "windows/ScreensCoreComponents.h"

namespace bt {

void RegisterGameComponents() {
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  ui::RegisterUiComponents();
  RegisterAudioComponents();
  RegisterLevelComponents();
  RegisterWaterComponents();
  RegisterWaterPoolComponents();  // the pool's "Water2D" type
  RegisterMechanismComponents();
  RegisterScreensCoreComponents();
  RegisterHintComponents();
}

void RegisterGameKinds() {
  RegisterEveryKind();  // each row of the table of kinds, its class from its own file
  RegisterWaterSeams();
  RegisterHintSeams();
}

}  // namespace bt
