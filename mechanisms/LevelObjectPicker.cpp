#include "mechanisms/LevelObjectPicker.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

namespace bt {

Node* PickLevelObject(Vec2 screen) {
  Camera* cam = Camera::main();
  if (!cam) return nullptr;
  Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  Node* first = nullptr;
  // A rope end's trigger or a water drop may lie over a breakable object;
  // the tap belongs to the object that listens for it.
  for (Collider2D* c : Physics2D::OverlapPointAll({world.x, world.y})) {
    Node* n = c->node();
    if (ui::ExecuteEvents::GetEventHandler<ui::IPointerClickHandler>(n)) return n;
    if (!first) first = n;
  }
  return first;
}

void InstallLevelObjectPicker() { ui::EventSystem::Get().SetWorldPicker(PickLevelObject); }

}  // namespace bt
