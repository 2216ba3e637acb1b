/*
 * Relays each collision start to TriggerEnter; Init clears earlier listeners, so repeated calls do
 * not double the reaction.
 */
#include "mechanisms/CollisionReceive.h"

namespace bt {

void CollisionReceive::Init(Action triggerAction) {
  TriggerEnter.Clear();
  if (triggerAction) TriggerEnter.Add(std::move(triggerAction));
}

void CollisionReceive::OnCollisionEnter2D(const Collision2D& collision) {
  if (!TriggerEnter.Empty()) TriggerEnter.Invoke(collision);
}

}  // namespace bt
