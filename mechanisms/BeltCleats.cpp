#include "mechanisms/BeltCleats.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/FieldTable.h"
#include "engine/resources/Template.h"
#include "mechanisms/Conveyor.h"

namespace bt {

void BeltCleats::Start() {
  belt_ = node()->GetComponent<Conveyor>();
  LateUpdate();
}

// As many cleats as fit the loop at about `spacing`, spread evenly so the
// pattern closes on itself; rebuilt only when the belt's width changes (the
// editor stretches it).
void BeltCleats::Build(float width) {
  width_ = width;
  for (Node* n : cleats_) Engine::DestroyImmediate(n);
  cleats_.clear();
  if (!cleat) return;
  const float loop = 2 * width + 2 * kPi * radius;
  const int count = std::max(4, static_cast<int>(std::round(loop / spacing)));
  for (int i = 0; i < count; ++i) {
    Node* n = Node::Create("cleat", node());
    auto* r = n->AddComponent<SpriteRenderer>();
    r->sprite = cleat;
    r->sortingOrder = sortingOrder;
    cleats_.push_back(n);
  }
}

void BeltCleats::LateUpdate() {
  if (!belt_) return;
  const float width = belt_->originalScale.x;
  if (width != width_) Build(width);
  // The wheels turn circleSpeed degrees a frame, counter-clockwise positive;
  // their rim at the loop's radius moves this far, clockwise positive.
  travel_ -= belt_->circleSpeed() * kDeg2Rad * radius;
  Place();
}

void BeltCleats::Place() {
  if (cleats_.empty()) return;
  const float half = width_ / 2, arc = kPi * radius;
  const float loop = 2 * width_ + 2 * arc;
  const float step = loop / static_cast<float>(cleats_.size());
  for (size_t i = 0; i < cleats_.size(); ++i) {
    float s = std::fmod(travel_ + step * static_cast<float>(i), loop);
    if (s < 0) s += loop;
    Vec2 p;
    float angle = 0;  // the cleat stands across the belt
    if (s < width_) {  // top run, left to right
      p = {-half + s, radius};
    } else if ((s -= width_) < arc) {  // round the right wheel, downward
      float a = s / radius;
      p = {half + radius * std::sin(a), radius * std::cos(a)};
      angle = -a * kRad2Deg;
    } else if ((s -= arc) < width_) {  // bottom run, right to left
      p = {half - s, -radius};
      angle = 180;
    } else {  // round the left wheel, upward
      float a = (s - width_) / radius;
      p = {-half - radius * std::sin(a), -radius * std::cos(a)};
      angle = 180 - a * kRad2Deg;
    }
    cleats_[i]->SetLocalPosition({p.x, p.y, 0});
    cleats_[i]->SetLocalRotation(angle);
  }
}

void BeltCleats::RegisterTemplateType() {
  ComponentRegistry::RegisterType<BeltCleats>("BeltCleats", [](BeltCleats& c, const Json& f, TemplateContext& ctx) {
    static const FieldTable<BeltCleats> kFields = FieldTable<BeltCleats>("BeltCleats")
                                                      .Field("spacing", &BeltCleats::spacing, ClampedTo(0.05))
                                                      .Field("radius", &BeltCleats::radius)
                                                      .Field("sortingOrder", &BeltCleats::sortingOrder);
    kFields.Read(c, f, ctx);
    if (auto it = f.find("cleat"); it != f.end()) {
      auto sprite = ReadSprite(*it, *it);
      if (!sprite) {
        ctx.Fail(ctx.Source() + ": BeltCleats: " + sprite.error());
        return;
      }
      c.cleat = *sprite;
    }
  });
}

}  // namespace bt
