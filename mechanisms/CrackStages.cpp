/*
 * Counts hard contacts and turns the count into one of the crack pictures on the "Cracks" child. A
 * collision that is fast enough goes to Hit, which works out the stage and calls Show only when it
 * changed.
 */
#include "mechanisms/CrackStages.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/FieldTable.h"
#include "engine/resources/Template.h"

namespace bt {

void CrackStages::Awake() {
  // Without this child, or a sprite renderer on it, hits still count and Show does nothing.
  Node* n = node()->FindChild("Cracks");
  cracks_ = n ? n->GetComponent<SpriteRenderer>() : nullptr;
  Show();
}

void CrackStages::Hit() {
  ++hits_;
  // With 12 hits per stage and three pictures, hit 11 gives stage 0, hit 12 stage 1, and hit 36
  // onward stays at 3. The inner max keeps a zero setting from dividing by zero.
  int stage = std::min(static_cast<int>(stages.size()), hits_ / std::max(hitsPerStage, 1));
  if (stage == stage_) return;
  stage_ = stage;
  Show();
}

void CrackStages::Show() {
  if (!cracks_) return;
  cracks_->SetEnabled(stage_ > 0);
  if (stage_ > 0) cracks_->sprite = stages[stage_ - 1];
}

void CrackStages::OnCollisionEnter2D(const Collision2D& collision) {
  if (collision.relativeVelocity.Length() >= minSpeed) Hit();
}

void CrackStages::RegisterTemplateType() {
  ComponentRegistry::RegisterType<CrackStages>("CrackStages", [](CrackStages& c, const Json& f, TemplateContext& ctx) {
    static const FieldTable<CrackStages> kFields = FieldTable<CrackStages>("CrackStages")
                                                       .Field("hitsPerStage", &CrackStages::hitsPerStage)
                                                       .Field("minSpeed", &CrackStages::minSpeed);
    kFields.Read(c, f, ctx);
    if (auto it = f.find("stages"); it != f.end() && it->is_array()) {
      for (auto& s : *it) {
        auto sprite = ReadSprite(s, s);
        if (!sprite) {
          ctx.Fail(ctx.Source() + ": CrackStages: " + sprite.error());
          return;
        }
        c.stages.push_back(*sprite);
      }
    }
  });
}

}  // namespace bt
