#include "mechanisms/PortalTransfer.h"

#include <cctype>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/Seams.h"
#include "mechanisms/Portal.h"
#include "platform/sound/Common.h"

namespace bt {

namespace {
// Water leaving a gate is spread over ±0.2 units so a stream fans out.
constexpr int kSpreadSteps = 20;
constexpr float kSpreadStep = 0.01f;
}  // namespace

bool PortalTransfer::InTransit(const Node& n) { return n.name.starts_with(kTransitMark); }

void PortalTransfer::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !portal) return;
  Node* body = other->node();
  // 1. A body in transit (or one merely named so) is never sent on.
  if (InTransit(*body)) return;
  // 2. Only a collider on the body's own node carries the body through.
  auto* rb = body->GetComponent<Rigidbody2D>();
  if (!rb) return;
  Portal* exit = portal->other.Get();
  if (!exit || !exit->point) return;
  // 3. The Duck makes the portal's sound.
  if (body->tag == "Player") {
    if (const auto& replacement = Seams::Get().replacements.portalSound) replacement(kSound);
    else Common::PlaySoundEffect(kSound);
  }
  // 4. The velocity in the entry gate's frame.
  Vec2 v = rb->Velocity().Rotated(-portal->node()->Rotation());
  // 5. The transit mark.
  body->name = std::string(kTransitMark) + std::to_string(portal->transferType) + body->name;
  // 6. The destination, a stream of water spread a little.
  Vec3 dest = exit->point->Position();
  if (body->tag == "DynamicParticle") dest.x += static_cast<float>(Random::Range(-kSpreadSteps, kSpreadSteps)) * kSpreadStep;
  // 7. Move there.
  body->SetPosition(dest);
  // 8-9. Out along the partner's facing, mirrored through the entry gate.
  Vec2 out = v.Length() < minSpeed ? exit->node()->Up() * minSpeed : (-v).Rotated(exit->node()->Rotation());
  rb->SetVelocity(out);
}

void PortalTransfer::OnTriggerExit2D(Collider2D* other) {
  if (!other || !portal) return;
  Node* body = other->node();
  // Only a real mark ("ing-" and a gate's digit) is taken off: a node whose
  // own name merely starts with "ing-" keeps it, and so is never sent.
  const std::string& name = body->name;
  if (!InTransit(*body) || name.size() <= kTransitMark.size() ||
      !std::isdigit(static_cast<unsigned char>(name[kTransitMark.size()])))
    return;
  std::string own = std::string(kTransitMark) + std::to_string(portal->transferType);
  // Leaving the entry gate (at once, by the teleport) keeps the mark;
  // leaving the exit gate's area clears it.
  if (name.starts_with(own)) return;
  body->name.erase(0, kTransitMark.size() + 1);
}

}  // namespace bt
