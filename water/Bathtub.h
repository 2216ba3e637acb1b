// The bathtub: home. Water falling into it leaves play; a body dropping in
// fast splashes; the duck (tag "Player") arriving wins the attempt. On
// success bubbles show and the water in the tub rises.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/ContactListener.h"
#include "level/objects/Primitives.h"

namespace bt {

class LevelStage;

class Bathtub : public Primitives, public ContactListener {
 public:
  /// Resource path of the splash effect.
  static constexpr const char* kSplashPath = "Particles/SFX_Dropwater/intowater";
  /// Speed above which a body entering the tub splashes, units per second.
  static constexpr float kSplashSpeed = 2;
  /// Game seconds a splash lives before it is removed.
  static constexpr float kSplashLife = 2;

  /// The bubbles shown on success (child "qipao").
  Node* qipao = nullptr;

  void Awake() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(Collider2D* other) override;
  /// Bubbles, the tub's water rising to 1.8 of its height over 1.5 s, a vibration pulse.
  void SuccessReaction();

 private:
  void Splash(float x);

  WeakRef<LevelStage> stage_;
  int successToken_ = 0;
};

}  // namespace bt
