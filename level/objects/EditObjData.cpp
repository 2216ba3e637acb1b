/*
 * Narrows the offered handles to ScaleY for symmetrical objects, leaving others untouched.
 */
#include "level/objects/EditObjData.h"

namespace bt {

void EditObjData::EnforceAuthoringRule() {
  if (sizeTransform == SizeTransform::Symmetrical) transformConstraints = static_cast<int32_t>(TransformConstraints::ScaleY);
}

}  // namespace bt
