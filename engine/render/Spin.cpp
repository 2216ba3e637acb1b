/*
 * Small components that adjust their own node or sprite every frame, plus their registration by
 * name for templates. Turning happens in Update, while fitting and uprighting wait for LateUpdate.
 */
#include "engine/render/Spin.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/FieldTable.h"
#include "engine/resources/Template.h"

namespace bt {

// Scaled by frame time: speed 180 over 0.02 s adds 3.6 degrees.
void Spin::Update() { node()->SetLocalRotation(node()->LocalRotation() + speed * Time::deltaTime()); }

void FitParentSprite::Awake() {
  own_ = node()->GetComponent<SpriteRenderer>();
  // Looked up once, so a later change of parent is not followed.
  parent_ = node()->Parent() ? node()->Parent()->GetComponent<SpriteRenderer>() : nullptr;
  LateUpdate();
}

void FitParentSprite::LateUpdate() {
  if (!own_ || !parent_) return;
  Vec2 s = parent_->size;
  // A 4 by 2 parent with inset 0.5 gives 3 by 1; an inset above half a side stops at 0 instead of
  // going negative.
  own_->size = {std::max(s.x - 2 * inset, 0.0f), std::max(s.y - 2 * inset, 0.0f)};
}

void Upright::LateUpdate() {
  // Skipped when already upright: no placement change on a resting plank.
  if (node()->Rotation() != 0) node()->SetRotation(0);
}

void RegisterDrawHelpers() {
  ComponentRegistry::RegisterType<Upright>("Upright");
  ComponentRegistry::RegisterType<Spin>("Spin", [](Spin& s, const Json& f, TemplateContext& ctx) {
    static const FieldTable<Spin> kFields = FieldTable<Spin>("Spin").Field("speed", &Spin::speed);
    kFields.Read(s, f, ctx);
  });
  ComponentRegistry::RegisterType<FitParentSprite>("FitParentSprite", [](FitParentSprite& s, const Json& f,
                                                                         TemplateContext& ctx) {
    static const FieldTable<FitParentSprite> kFields =
        FieldTable<FitParentSprite>("FitParentSprite").Field("inset", &FitParentSprite::inset);
    kFields.Read(s, f, ctx);
  });
}

}  // namespace bt
