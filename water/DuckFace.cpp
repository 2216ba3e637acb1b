/*
 * Blinks a duck's eye and steers its pupil, late in the frame. Awake looks up the parts and
 * records their resting scale and position; LateUpdate offsets from those records, so errors do
 * not build up. Without an eye nothing runs, and without a pupil only the blink does.
 */
#include "water/DuckFace.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "water/DynamicParticle.h"
#include "water/ParticleGenerator.h"

namespace bt {

void DuckFace::Awake() {
  eye_ = node()->Find("Body/Eye");
  pupil_ = eye_ ? eye_->FindChild("Pupil") : nullptr;
  if (eye_) eyeScale_ = eye_->LocalScale();
  if (pupil_) pupilHome_ = pupil_->LocalPosition();
  // Ducks of one level do not blink in step.
  Vec3 p = node()->LocalPosition();
  // The phase comes from the position alone: at (2, -3) it is 0.74 - 0.33 = 0.41 s into the cycle.
  clock_ = std::fabs(std::fmod(p.x * 0.37f + p.y * 0.11f, blinkEvery));
}

bool DuckFace::WaterTarget(Vec2& world) const {
  ParticleGenerator* gen = ParticleGenerator::Inst;
  if (!gen) return false;
  if (gen->isTouched && gen->mTran) {
    world = gen->mTran->TransformPoint({gen->waterPos.x, gen->waterPos.y});
    return true;
  }
  if (!gen->particleList.empty() && gen->particleList.back()) {
    Vec3 p = gen->particleList.back()->node()->Position();
    world = {p.x, p.y};
    return true;
  }
  return false;
}

void DuckFace::LateUpdate() {
  if (!eye_) return;
  clock_ += Time::deltaTime();
  // Takes off all whole periods at once after a long frame: 7.0 becomes 7.0 - 2 * 3.2 = 0.6.
  if (clock_ >= blinkEvery) clock_ -= blinkEvery * std::floor(clock_ / blinkEvery);
  bool shut = clock_ < blinkFor;
  if (shut != blinking_) {
    blinking_ = shut;
    eye_->SetLocalScale({eyeScale_.x, shut ? eyeScale_.y * 0.12f : eyeScale_.y, eyeScale_.z});
  }
  if (!pupil_) return;
  Vec2 target;
  Vec2 want{0, 0};
  if (WaterTarget(target)) {
    // Eye space keeps the direction right when the duck rolls; a target on the centre leaves want
    // at zero instead of dividing by it.
    Vec2 local = eye_->InverseTransformPoint(target);
    float len = local.Length();
    if (len > 1e-4f) want = local * (1.0f / len);
  }
  // Ease toward the new direction so the eyes do not jump with every drop.
  look_ = look_ + (want - look_) * Mathf::Clamp01(Time::deltaTime() * 8);
  pupil_->SetLocalPosition({pupilHome_.x + look_.x * lookReach, pupilHome_.y + look_.y * lookReach,
                            pupilHome_.z});
}

}  // namespace bt
