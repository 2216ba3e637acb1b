/*
 * Keeps OnEnable and OnDisable paired as a component is switched, and takes it out of the engine's
 * registry on destruction.
 */
#include "engine/core/Component.h"

#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/TypeName.h"

namespace bt {

Component::~Component() {
  if (Engine* e = Engine::Current()) e->UnregisterComponent(this);
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Only the flag changes here; AwakeComponent or ActivationChanged reads it later and calls
  // OnEnable when the node is active.
  if (!awoken_ || !node_ || !node_->ActiveInHierarchy()) return;
  if (on && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && node_ && node_->ActiveInHierarchy();
}

std::string Component::TypeName() const { return ShortTypeName(typeid(*this)); }

}  // namespace bt
