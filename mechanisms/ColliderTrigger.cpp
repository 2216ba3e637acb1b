/*
 * Passes each entering collider to TriggerEnter's listeners, which Init replaces instead of adding
 * to them.
 */
#include "mechanisms/ColliderTrigger.h"

namespace bt {

void ColliderTrigger::Init(Action triggerAction) {
  TriggerEnter.Clear();
  if (triggerAction) TriggerEnter.Add(std::move(triggerAction));
}

void ColliderTrigger::OnTriggerEnter2D(Collider2D* other) {
  if (!TriggerEnter.Empty()) TriggerEnter.Invoke(other);
}

}  // namespace bt
