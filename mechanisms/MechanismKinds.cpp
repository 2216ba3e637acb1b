#include "mechanisms/MechanismKinds.h"

#include "engine/resources/Template.h"
#include "level/factory/EntitiesFactory.h"
#include "mechanisms/ColliderTrigger.h"
#include "mechanisms/CollisionReceive.h"

namespace bt {

// One line per type; keep it a plain list.
void RegisterMechanismComponents() {
  ComponentRegistry::RegisterType<CollisionReceive>("CollisionReceive");
  ComponentRegistry::RegisterType<ColliderTrigger>("ColliderTrigger");
}

// One line per kind; keep it a plain list.
void RegisterMechanismKinds() {
}

}  // namespace bt
