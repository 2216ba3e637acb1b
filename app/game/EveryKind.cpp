#include "app/game/EveryKind.h"

#include "level/factory/KindRegistration.h"

namespace bt {

// Each function is defined in its kind's own file; a row without one fails
// the link here, by the kind's name.
void RegisterEveryKind() {
#define BRIMTIDE_REGISTER_KIND(name, value) kinds::Register_##name();
  BRIMTIDE_OBJ_TYPES(BRIMTIDE_REGISTER_KIND)
#undef BRIMTIDE_REGISTER_KIND
}

}  // namespace bt
