// The selection frame's resize and rotate operations. The editor's selection
// frame brings their behaviour; until then an object ignores them, which is
// what a kind that offers no handle would do anyway.
#include "level/objects/Primitives.h"

namespace bt {

void Primitives::DragLeft(float) {}
void Primitives::DragRight(float) {}
void Primitives::DragUp(float) {}
void Primitives::DragDown(float) {}
void Primitives::StartRotate(Vec2) {}
void Primitives::OnRotate(Vec2) {}

}  // namespace bt
