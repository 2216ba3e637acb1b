#include "engine/render/Spin.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Template.h"
#include "engine/resources/JsonFields.h"

namespace bt {

void Spin::Update() { node()->SetLocalRotation(node()->LocalRotation() + speed * Time::deltaTime()); }

void FitParentSprite::Awake() {
  own_ = node()->GetComponent<SpriteRenderer>();
  parent_ = node()->Parent() ? node()->Parent()->GetComponent<SpriteRenderer>() : nullptr;
  LateUpdate();
}

void FitParentSprite::LateUpdate() {
  if (!own_ || !parent_) return;
  Vec2 s = parent_->size;
  own_->size = {std::max(s.x - 2 * inset, 0.0f), std::max(s.y - 2 * inset, 0.0f)};
}

void Upright::LateUpdate() {
  // Skipped when already upright: no placement change on a resting plank.
  if (node()->Rotation() != 0) node()->SetRotation(0);
}

void RegisterDrawHelpers() {
  ComponentRegistry::RegisterType<Upright>("Upright");
  ComponentRegistry::RegisterType<Spin>("Spin", [](Spin& s, const Json& f, TemplateContext&) {
    s.speed = fields::Float(f, "speed", 180);
  });
  ComponentRegistry::RegisterType<FitParentSprite>("FitParentSprite",
                                                   [](FitParentSprite& s, const Json& f, TemplateContext&) {
                                                     s.inset = fields::Float(f, "inset", 0);
                                                                                                    });
}

}  // namespace bt
