#include "mechanisms/ConveyorCollider.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "mechanisms/Conveyor.h"

namespace bt {

bool ConveyorCollider::Push(Rigidbody2D& body) {
  if (!conveyor) return false;
  float friction = body.sharedMaterial ? body.sharedMaterial->friction : 1.0f;
  float power = std::fabs(conveyor->power());
  float magnitude = friction * std::fabs(body.Mass() * Physics2D::Gravity().y) + power;
  // Always horizontal in world space: a tilted belt pushes with the cosine
  // of its tilt, a vertical one not at all.
  force = {magnitude * node()->Right().x, 0};
  bool rightward = conveyor->IsRight();
  if ((Top && !rightward) || (!Top && rightward)) force.x = -force.x;
  if (force.x == 0) return false;
  float along = Vec2::Dot(body.Velocity(), force.Normalized());
  if (along >= power * MAXSpeed) return false;
  body.AddForce(force);
  return true;
}

void ConveyorCollider::OnCollisionStay2D(const Collision2D& collision) {
  if (collision.rigidbody) Push(*collision.rigidbody);
}

}  // namespace bt
