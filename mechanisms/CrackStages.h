// The cracks a breakable object shows as it takes knocks: every hard enough
// hit (water drops included) counts, and every `hitsPerStage` hits the child
// "Cracks" shows the next, deeper crack picture. Drawn only: it reads
// contacts and never changes a body, so the object breaks exactly as before
// (at a tap, Break).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/ContactListener.h"

namespace bt {

class Sprite;
class SpriteRenderer;

class CrackStages : public Component, public ContactListener {
 public:
  /// Hits that deepen the cracks by one stage.
  int hitsPerStage = 12;
  /// Slowest hit that counts, units per second of relative speed.
  float minSpeed = 1.5f;
  /// The crack pictures, lightest first; stage 0 shows none.
  std::vector<std::shared_ptr<Sprite>> stages;

  /// 0 = no cracks yet, up to stages.size().
  int Stage() const { return stage_; }
  int Hits() const { return hits_; }
  /// Counts one knock (the contact hook calls it).
  void Hit();

  void Awake() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

  /// Registers "CrackStages" (fields "hitsPerStage", "minSpeed", "stages": sprites).
  static void RegisterTemplateType();

 private:
  void Show();

  SpriteRenderer* cracks_ = nullptr;
  int hits_ = 0;
  int stage_ = 0;
};

}  // namespace bt
