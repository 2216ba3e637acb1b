// The water emitter: turns the player's finger into water. While a finger is
// on the screen a nozzle drops in above it (0.2 s) and pours particles every
// SceneSetting::WaterSpawnInterval of game time; it counts every particle
// emitted (the water used), keeps at most SceneSetting::WaterMaxCount alive
// and reuses consumed ones. One per play stage, on its "WaterParent" node.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "water/DynamicParticle.h"

namespace bt {

class LevelStage;
class UGUIEvent;
namespace ui {
class PointerEventData;
}  // namespace ui

class ParticleGenerator : public Component {
 public:
  /// Resource path of the particle template.
  static constexpr const char* kParticlePath = "Prefabs/LiquidPhysics/DynamicParticle";
  /// Resource path of the nozzle template (children "famen" and "intowater").
  static constexpr const char* kNozzlePath = "Prefabs/Huasha";
  /// How far above hydrantPosy the nozzle waits when it is up.
  static constexpr float hydrantMaxPos = 7.3f;
  /// Seconds the nozzle takes to come down or go up.
  static constexpr float kNozzleMove = 0.2f;

  /// The current emitter, or null.
  static ParticleGenerator* Inst;

  float lastSpawnTime;
  DynamicParticle::STATES particlesState = DynamicParticle::STATES::WATER;
  /// The nozzle is down and water may flow.
  bool isTouched = false;
  /// Emission point, local to the emitter node: x follows the finger, y is hydrantPosy.
  Vec3 waterPos{0, 0, 0};
  Node* mTran = nullptr;
  /// Live particles, oldest first.
  std::vector<DynamicParticle*> particleList;
  /// Consumed particles, inactive, reused last in, first out.
  std::vector<DynamicParticle*> DestroiedList;
  std::shared_ptr<const Json> particlePrefab;
  float originalColRadius = 0.1f;
  /// Particles emitted since the stage began (a reused particle counts again).
  int32_t waterCount = 0;
  Node* hydrantTrans = nullptr;
  Node* hyOnOffTrans = nullptr;
  /// World height of the nozzle when it is down.
  float hydrantPosy = 9.5f;
  int32_t i = 0;
  /// Countdown to the next vibration pulse, seconds.
  float soundtime = 0;
  Vec3 rangePos{0, -2.5f, 0};
  /// Raised after every emitted particle.
  Event<> WaterCountChange;

  ParticleGenerator();

  int32_t WaterCount() const { return waterCount; }
  int32_t particleCount() const { return static_cast<int32_t>(particleList.size()); }

  void OnPointDown(ui::PointerEventData& eventData, Component* sender);
  void OnDrag(ui::PointerEventData& eventData, Component* sender);
  void OnPointUp(ui::PointerEventData& eventData, Component* sender);
  /// Takes a consumed particle out of play, for reuse; the count is unchanged.
  void RemoveWaterPartical(DynamicParticle* particle);
  /// Drops a particle that is being destroyed from both lists.
  void Forget(DynamicParticle* particle);
  /// The water count back to 0 (the play stage is going).
  void Reset() { waterCount = 0; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetPos(Vec2 screen);
  void WaterGenerator();
  DynamicParticle* TakeParticle();
  /// Listens to the window manager's touch surface (UIManager::TouchEvent);
  /// without a window manager, to a surface of its own.
  void ConnectTouch();
  void DisconnectTouch();

  Tween nozzleMove_;
  Tween valveSpin_;
  WeakRef<LevelStage> stage_;
  int successToken_ = 0;
  WeakRef<UGUIEvent> surface_;
  int downToken_ = 0, dragToken_ = 0, upToken_ = 0;
  bool ownSurface_ = false;
};

}  // namespace bt
