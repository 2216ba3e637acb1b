// A level object whose look, colliders and body all come from its template
// ("Prefabs/GameObj/Container" + variant); the kind adds no behaviour.
#pragma once

#include "level/objects/Primitives.h"

namespace bt {

class Container : public Primitives {};

}  // namespace bt
