/*
 * Makes five component types known to templates by name. Two need only their name; the others go
 * through their own RegisterTemplateType, where CrackStages, for one, also supplies the reader for
 * its fields.
 */
#include "mechanisms/MechanismComponents.h"

#include "engine/resources/Template.h"
#include "mechanisms/BeltCleats.h"
#include "mechanisms/ColliderTrigger.h"
#include "mechanisms/CollisionReceive.h"
#include "mechanisms/CrackStages.h"
#include "mechanisms/RotateUV.h"

namespace bt {

// One line per type; keep it a plain list.
void RegisterMechanismComponents() {
  ComponentRegistry::RegisterType<CollisionReceive>("CollisionReceive");
  ComponentRegistry::RegisterType<ColliderTrigger>("ColliderTrigger");
  RotateUV::RegisterTemplateType();
  CrackStages::RegisterTemplateType();
  BeltCleats::RegisterTemplateType();
}

}  // namespace bt
