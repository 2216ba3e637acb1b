// Conversions between our vectors and Box2D's (internal to the physics layer).
#pragma once

#include <box2d/box2d.h>

#include "engine/core/Math.h"

namespace bt {

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

}  // namespace bt
