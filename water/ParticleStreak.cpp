/*
 * Turns the parent body's speed into a scale along x, then rotates the picture so that this axis
 * lies on the velocity.
 */
#include "water/ParticleStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace bt {

void ParticleStreak::Awake() {
  if (Node* parent = node()->Parent()) body_ = parent->GetComponent<Rigidbody2D>();
  if (auto* sprite = node()->GetComponent<SpriteRenderer>()) {
    Vec2 size = sprite->DrawnSize();
    if (size.x > 0 && size.y > 0) radius_ = 0.5f * std::min(size.x, size.y);
  }
}

void ParticleStreak::Update() {
  if (!body_) return;
  Vec2 v = body_->Velocity();
  float speed = std::sqrt(v.x * v.x + v.y * v.y);
  float stretch = 1;
  // Growth is the travel in streakSeconds measured in drop diameters: with the default fields and
  // radius, 15.3 units per second gives 13.8 / 30 = 0.46, one diameter, so the stretch is 2.
  if (speed > minSpeed) stretch = std::min(maxStretch, 1 + (speed - minSpeed) * streakSeconds / (2 * radius_));
  if (stretch <= 1.0001f) {
    if (node()->LocalScale().x != 1) node()->SetLocalScale({1, 1, 1});
    return;
  }
  // Long along the motion, in world terms whatever the parent's angle.
  node()->SetRotation(std::atan2(v.y, v.x) * kRad2Deg);
  node()->SetLocalScale({stretch, 1, 1});
}

}  // namespace bt
