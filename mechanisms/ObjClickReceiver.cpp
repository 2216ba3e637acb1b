/*
 * Forwards pointer clicks to onClick and drops them while none is set.
 */
#include "mechanisms/ObjClickReceiver.h"

namespace bt {

void ObjClickReceiver::OnPointerClick(ui::PointerEventData& e) {
  if (onClick) onClick(e, this);
}

}  // namespace bt
