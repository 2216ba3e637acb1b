/*
 * Pours water discs from a nozzle while a finger is down, out of a bounded pool. Touch events set
 * waterPos and start the nozzle's descent; when that ends isTouched turns true, and Update emits
 * discs while the stage is in Starting. particleList holds the discs in play, oldest first, and
 * DestroiedList the inactive ones kept for reuse; a disc is never in both. Awake publishes Inst,
 * through which discs hand themselves back.
 */
#include "water/ParticleGenerator.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/resources/Template.h"
#include "engine/ui/EventSystem.h"
#include "level/LevelStage.h"
#include "level/SceneSetting.h"
#include "platform/sound/Common.h"
#include "windows/UGUIEvent.h"
#include "windows/UIManager.h"

namespace bt {

ParticleGenerator* ParticleGenerator::Inst = nullptr;

namespace {

// The radius of the template root's circle collider, or the fallback.
float TemplateRadius(const Json& tree, float fallback) {
  auto it = tree.find("components");
  if (it == tree.end() || !it->is_array()) return fallback;
  for (const Json& c : *it)
    if (c.value("type", "") == "CircleCollider2D" && c.contains("radius") && c["radius"].is_number())
      return c["radius"].get<float>();
  return fallback;
}

}  // namespace

// The lowest float lets the first disc come without a wait, since adding the interval still leaves
// it far below any game time.
ParticleGenerator::ParticleGenerator() : lastSpawnTime(std::numeric_limits<float>::lowest()) {}

void ParticleGenerator::Awake() {
  Inst = this;
  particleList.clear();
  DestroiedList.clear();
  // Reserves the cap up front so that pouring does not reallocate the list.
  particleList.reserve(SceneSetting::inst().WaterMaxCount);
  mTran = node();
  ConnectTouch();

  auto prefab = Templates::Load(kParticlePath);
  if (prefab) particlePrefab = *prefab;
  else Log::Error("<color=red>water particle template missing: " + prefab.error() + "</color>");

  Node* stageRoot = node()->Parent();
  auto nozzle = Templates::Instantiate(kNozzlePath, stageRoot);
  if (nozzle) {
    hydrantTrans = *nozzle;
    hyOnOffTrans = hydrantTrans->FindChecked("famen");
    // Parks the nozzle hydrantMaxPos above its pouring height and hides it until the first press.
    hydrantTrans->SetPosition({0, hydrantPosy + hydrantMaxPos, 0});
    hydrantTrans->SetActive(false);
  } else {
    Log::Error("<color=red>nozzle template missing: " + nozzle.error() + "</color>");
  }

  // Read from the template and not from a disc, whose radius changes with each emission.
  if (particlePrefab) originalColRadius = TemplateRadius(*particlePrefab, originalColRadius);

  if (LevelStage* stage = LevelStage::CurStageInst) {
    stage_ = stage;
    // The handler captures this, so OnDestroy must remove it by its token if the stage still
    // exists.
    successToken_ = stage->SuccessEvent.Add([this] {
      if (hydrantTrans)
        if (Node* into = hydrantTrans->FindChild("intowater")) into->SetActive(false);
    });
  }
}

void ParticleGenerator::OnDestroy() {
  particleList.clear();
  particleList.shrink_to_fit();
  DestroiedList.clear();
  DestroiedList.shrink_to_fit();
  Common::StopSoundEffect("SFX:draw");
  if (LevelStage* stage = stage_.Get()) stage->SuccessEvent.Remove(successToken_);
  // A newer emitter may have taken Inst in its own Awake, and this teardown must not clear that.
  if (Inst == this) Inst = nullptr;
  DisconnectTouch();
}

// --- touch ------------------------------------------------------------------

void ParticleGenerator::ConnectTouch() {
  UIManager* manager = UIManager::GetInst(false);
  UGUIEvent* surface = manager ? manager->TouchEvent : nullptr;
  if (!surface) {
    // No window manager (its root failed to build): a surface of our own
    // behind every UI control, so the finger still pours water.
    Node* n = Node::Create("TouchEvent", node());
    surface = n->AddComponent<UGUIEvent>();
    ui::EventSystem::Get().SetFallbackTarget(n);
    ownSurface_ = true;
  }
  surface_ = surface;
  surface->node()->SetActive(true);
  // These handlers capture this as well; DisconnectTouch removes them by token before the emitter
  // goes.
  downToken_ = surface->onPointerDown.Add([this](ui::PointerEventData& e, UGUIEvent* sender) { OnPointDown(e, sender); });
  upToken_ = surface->onPointerUp.Add([this](ui::PointerEventData& e, UGUIEvent* sender) { OnPointUp(e, sender); });
  dragToken_ = surface->onDrag.Add([this](ui::PointerEventData& e, UGUIEvent* sender) { OnDrag(e, sender); });
}

void ParticleGenerator::DisconnectTouch() {
  UGUIEvent* surface = surface_.Get();
  surface_.Reset();
  if (!surface) return;
  surface->onPointerDown.Remove(downToken_);
  surface->onPointerUp.Remove(upToken_);
  surface->onDrag.Remove(dragToken_);
  UIManager* manager = UIManager::GetInst(true);
  if (manager && manager->TouchEvent == surface) surface->node()->SetActive(false);
}

// Only x follows the finger; the height is fixed at hydrantPosy. The depth is the distance from
// the camera to the plane z = 0, so a camera at z = -10 gives 10. Without a camera the screen
// position is taken as a world position.
void ParticleGenerator::SetPos(Vec2 screen) {
  Vec3 world{screen.x, screen.y, 0};
  if (Camera* cam = Camera::main()) {
    float depth = -cam->node()->Position().z;
    world = cam->ScreenToWorldPoint({screen.x, screen.y, depth});
  }
  Vec2 local = mTran->InverseTransformPoint({world.x, world.y});
  waterPos = {local.x, hydrantPosy, 0};
}

// Pressing does not pour at once: isTouched turns true when the nozzle has come down, and a
// release before that kills the move, so a tap shorter than kNozzleMove emits nothing.
void ParticleGenerator::OnPointDown(ui::PointerEventData& eventData, Component* sender) {
  SetPos(eventData.position);
  if (!hydrantTrans) return;
  hydrantTrans->SetActive(true);
  Vec3 p = hydrantTrans->Position();
  hydrantTrans->SetPosition({mTran->TransformPoint({waterPos.x, waterPos.y}).x, p.y, p.z});
  // Stops the lift from the last release, which would otherwise pull against the descent and hide
  // the nozzle at its end.
  nozzleMove_.Kill();
  valveSpin_.Kill();
  // Already pouring, so a further press only shifts the nozzle and does not restart the descent or
  // the sound.
  if (isTouched) return;
  nozzleMove_ = DOMoveY(hydrantTrans, hydrantPosy, kNozzleMove).SetEase(Ease::OutCirc).OnComplete([this] {
    isTouched = true;
    Common::PlaySoundEffect("SFX:draw");
  });
  if (hyOnOffTrans) valveSpin_ = DOLocalRotate(hyOnOffTrans, -360, 0.4f, RotateMode::Add);
}

void ParticleGenerator::OnDrag(ui::PointerEventData& eventData, Component* sender) { SetPos(eventData.position); }

void ParticleGenerator::OnPointUp(ui::PointerEventData& eventData, Component* sender) {
  SetPos(eventData.position);
  nozzleMove_.Kill();
  valveSpin_.Kill();
  // Cleared before the lift starts, so the water stops with the release and not when the nozzle is
  // back up.
  isTouched = false;
  if (!hydrantTrans) return;
  Vec3 p = hydrantTrans->Position();
  hydrantTrans->SetPosition({mTran->TransformPoint({waterPos.x, waterPos.y}).x, p.y, p.z});
  Common::StopSoundEffect("SFX:draw");
  Node* nozzle = hydrantTrans;
  nozzleMove_ = DOMoveY(nozzle, hydrantPosy + hydrantMaxPos, kNozzleMove).SetEase(Ease::InCubic).OnComplete([nozzle] {
    nozzle->SetActive(false);
  });
  if (hyOnOffTrans) valveSpin_ = DOLocalRotate(hyOnOffTrans, 360, kNozzleMove, RotateMode::Add);
}

// --- pouring ------------------------------------------------------------------

void ParticleGenerator::Update() {
  LevelStage* stage = stage_.Get();
  bool playing = stage && stage->gameState() == GameState::Starting;
  const SceneSetting& settings = SceneSetting::inst();
  // Emits at most one burst per frame; intervals missed in a long frame are not made up.
  if (playing && isTouched && Time::time() > lastSpawnTime + settings.WaterSpawnInterval) {
    // Counts down only on frames that emit, so it adds up their frame times, not clock time: at
    // 0.02 s a frame, the vibration comes about every 25 such frames.
    soundtime -= Time::deltaTime();
    if (soundtime < 0) {
      soundtime = 0.5f;
      Common::PlayVibration(1);
    }
    lastSpawnTime = Time::time();
    for (i = 0; i < Random::Range(1, 3); ++i) WaterGenerator();
    return;
  }
  // The stage left Starting during a pour. Dropping the touch here means that a finger still held
  // does not resume the stream when play goes on.
  if (!playing && isTouched) {
    isTouched = false;
    Common::StopSoundEffect("SFX:draw");
  }
}

// Tries the inactive discs, then a new one, then the oldest in play. The disc returned is in
// neither list, so the caller must add it to particleList. Null means the template is missing or
// failed to build, or there is nothing to recycle.
DynamicParticle* ParticleGenerator::TakeParticle() {
  if (!DestroiedList.empty()) {
    DynamicParticle* p = DestroiedList.back();
    DestroiedList.pop_back();
    p->node()->SetActive(true);
    if (p->rig) {
      p->rig->SetVelocity({0, 0});
      p->rig->SetAngularVelocity(0);
    }
    return p;
  }
  // Reached only when no inactive disc is left, so discs in play and inactive together stay within
  // WaterMaxCount.
  if (static_cast<int>(particleList.size()) < SceneSetting::inst().WaterMaxCount) {
    if (!particlePrefab) return nullptr;
    auto made = Templates::InstantiateJson(*particlePrefab, mTran, kParticlePath);
    if (!made) {
      Log::Error("<color=red>water particle not made: " + made.error() + "</color>");
      return nullptr;
    }
    auto* p = (*made)->GetComponent<DynamicParticle>();
    if (!p) p = (*made)->AddComponent<DynamicParticle>();
    return p;
  }
  if (particleList.empty()) return nullptr;
  // At the cap the oldest disc is reused: from [A, B, C] this takes A, and WaterGenerator then
  // leaves [B, C, A].
  DynamicParticle* p = particleList.front();
  particleList.erase(particleList.begin());
  if (p->rig) {
    p->rig->SetVelocity({0, 0});
    p->rig->SetAngularVelocity(0);
  }
  return p;
}

void ParticleGenerator::WaterGenerator() {
  DynamicParticle* p = TakeParticle();
  if (!p) return;
  // Counts emissions, not discs, so a recycled disc counts again. Listeners run before the disc is
  // in particleList.
  ++waterCount;
  WaterCountChange.Invoke();

  particleList.push_back(p);
  p->node()->name = "DP_" + std::to_string(particleList.size());
  // The radius runs from 0.01 below the base to at most 0.02 above it. Starting from the base each
  // time keeps a reused disc from growing or shrinking step by step.
  if (p->col) p->col->SetRadius(originalColRadius + static_cast<float>(Random::Range(-10, 20)) * 0.001f);
  p->SetState(particlesState);
  if (p->node()->Parent() != mTran) p->node()->SetParent(mTran);
  rangePos.x = Random::Range(-20.0f, 20.0f) * 0.01f;
  // OnDrag only updates waterPos; the nozzle catches up with the finger here, at each emission.
  if (hydrantTrans) {
    Vec2 w = mTran->TransformPoint({waterPos.x, waterPos.y});
    hydrantTrans->SetPosition({w.x, w.y, hydrantTrans->Position().z});
  }
  // A local position, so it has to follow the change of parent.
  p->node()->SetLocalPosition(waterPos + rangePos);
  const Vec3& force = SceneSetting::inst().waterForce;
  // The velocity was cleared before, so the impulse alone sets the starting speed and nothing is
  // left of the disc's last fall.
  if (p->rig) p->rig->AddForce({force.x, force.y}, ForceMode2D::Impulse);
}

void ParticleGenerator::RemoveWaterPartical(DynamicParticle* particle) {
  if (!particle) return;
  auto it = std::find(particleList.begin(), particleList.end(), particle);
  if (it == particleList.end()) {
    // Already consumed (or never ours): listing it twice would hand it out twice.
    if (std::find(DestroiedList.begin(), DestroiedList.end(), particle) == DestroiedList.end())
      particle->node()->SetActive(false);
    return;
  }
  // Erasing in place keeps the order, so the front is still the oldest disc, as TakeParticle
  // expects.
  particleList.erase(it);
  DestroiedList.push_back(particle);
  particle->node()->SetActive(false);
}

// Does nothing for a disc in neither list, so the caller need not know where it was.
void ParticleGenerator::Forget(DynamicParticle* particle) {
  std::erase(particleList, particle);
  std::erase(DestroiedList, particle);
}

}  // namespace bt
