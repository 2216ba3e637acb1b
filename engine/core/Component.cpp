#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"

namespace bt {

Component::~Component() {
  if (Engine* e = Engine::Current()) e->UnregisterComponent(this);
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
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

std::string Component::TypeName() const {
  int status = 0;
  const char* mangled = typeid(*this).name();
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && demangled ? demangled.get() : mangled;
  size_t colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace bt
