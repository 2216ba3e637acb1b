/*
 * Fills two registries at start-up: component types that templates refer to by name, and the class
 * that stands behind each object kind. The two functions share no state here and only hand entries
 * to ComponentRegistry and EntitiesFactory, so a type or kind left off these lists is not
 * registered by them.
 */
#include "mechanisms/MechanismKinds.h"

#include "engine/resources/Template.h"
#include "level/factory/EntitiesFactory.h"
#include "mechanisms/Balloon.h"
#include "mechanisms/BeltCleats.h"
#include "mechanisms/Block.h"
#include "mechanisms/ColliderTrigger.h"
#include "mechanisms/CollisionReceive.h"
#include "mechanisms/Container.h"
#include "mechanisms/Conveyor.h"
#include "mechanisms/Fan.h"
#include "mechanisms/InteractObj.h"
#include "mechanisms/MoveCube.h"
#include "mechanisms/PoleCaster.h"
#include "mechanisms/Portal.h"
#include "mechanisms/Rope.h"
#include "mechanisms/CrackStages.h"
#include "mechanisms/RotateUV.h"
#include "mechanisms/Serration.h"
#include "mechanisms/Spring.h"
#include "mechanisms/Teeterboard.h"
#include "mechanisms/TriggerObj.h"

namespace bt {

// One line per type; keep it a plain list.
void RegisterMechanismComponents() {
  // The string is the name a template uses, so changing it means changing the templates that
  // mention it.
  ComponentRegistry::RegisterType<CollisionReceive>("CollisionReceive");
  ComponentRegistry::RegisterType<ColliderTrigger>("ColliderTrigger");
  // These types register themselves because their class holds what registration needs, such as the
  // reader CrackStages uses for its picture list.
  RotateUV::RegisterTemplateType();
  CrackStages::RegisterTemplateType();
  BeltCleats::RegisterTemplateType();
}

// One line per kind (its class, and the pair step of a kind made in pairs); keep it a plain list.
void RegisterMechanismKinds() {
  EntitiesFactory::RegisterKind<Container>(ObjType::Container);
  EntitiesFactory::RegisterKind<Teeterboard>(ObjType::Teeterboard);
  EntitiesFactory::RegisterKind<Block>(ObjType::Block);
  EntitiesFactory::RegisterKind<MoveCube>(ObjType::MoveCube);
  // The second argument is the pair step; a kind made in pairs, like this one and Portal, has to
  // pass it here.
  EntitiesFactory::RegisterKind<TriggerObj>(ObjType::TriggerObj, TriggerObj::LinkPair);
  EntitiesFactory::RegisterKind<Spring>(ObjType::Spring);
  EntitiesFactory::RegisterKind<Rope>(ObjType::Rope);
  EntitiesFactory::RegisterKind<PoleCaster>(ObjType::PoleCaster);
  EntitiesFactory::RegisterKind<Serration>(ObjType::Serration);
  EntitiesFactory::RegisterKind<InteractObj>(ObjType::InteractObj);
  EntitiesFactory::RegisterKind<Balloon>(ObjType::Balloon);
  EntitiesFactory::RegisterKind<Conveyor>(ObjType::Conveyor);
  EntitiesFactory::RegisterKind<Fan>(ObjType::Fan);
  EntitiesFactory::RegisterKind<Portal>(ObjType::Portal, Portal::LinkPair);
}

}  // namespace bt
