/*
 * Holds the single hook table, built on the first call.
 */
#include "mechanisms/InteractObjHooks.h"

namespace bt {

InteractObjHooks& InteractObjHooks::Get() {
  static InteractObjHooks hooks;
  return hooks;
}

}  // namespace bt
