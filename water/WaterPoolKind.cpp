/*
 * Registers the water pool's component with a reader that takes its settings from template JSON
 * one by one. Values are stored straight into the component, and the splash effect, named by node,
 * is resolved in a callback after the build, when the node it names can be found.
 */
#include "water/WaterPoolKind.h"

#include "engine/core/Node.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Template.h"
#include "water/Water2D.h"

namespace bt {

namespace {

// Each read passes the member's present value as the fallback, so a key missing from the JSON
// keeps the component's own default.
void ReadWater2D(Water2D& w, const Json& f, TemplateContext& ctx) {
  w.aortingLayerName = fields::String(f, "aortingLayerName", w.aortingLayerName);
  w.orderInLayer = fields::Int(f, "orderInLayer", w.orderInLayer);
  w.width = fields::Float(f, "width", w.width);
  w.height = fields::Float(f, "height", w.height);
  w.waterSubdivisions = fields::Int(f, "waterSubdivisions", w.waterSubdivisions);
  // With 0 the template fails here and the fields below stay unread, while the ones above are
  // already stored; 1 is the smallest value accepted.
  if (w.waterSubdivisions < 1) return ctx.Fail(ctx.Source() + ": Water2D waterSubdivisions must be at least 1");
  w.Tension = fields::Float(f, "Tension", w.Tension);
  w.Dampening = fields::Float(f, "Dampening", w.Dampening);
  w.Spread = fields::Float(f, "Spread", w.Spread);
  w.objectSizeDampening = fields::Float(f, "objectSizeDampening", w.objectSizeDampening);
  w.neighbours = fields::Int(f, "neighbours", w.neighbours);
  w.idleFactor = fields::Float(f, "idleFactor", w.idleFactor);
  w.idleWavesSpeed = fields::Float(f, "idleWavesSpeed", w.idleWavesSpeed);
  w.maxWaterForceApplied = fields::Float(f, "maxWaterForceApplied", w.maxWaterForceApplied);
  w.DISABLE_REFRACTION = fields::Bool(f, "DISABLE_REFRACTION", w.DISABLE_REFRACTION);
  w.deepColor = fields::ColorOf(f, "deepColor", w.deepColor);
  w.surfaceColor = fields::ColorOf(f, "surfaceColor", w.surfaceColor);
  std::string splash = fields::String(f, "instantiatedWaterSplash");
  // A pool without a splash name is valid and queues no lookup.
  if (splash.empty()) return;
  ctx.AfterBuild([&w, &ctx, splash] {
    Node* n = ctx.Resolve(splash);
    // Null covers both a name that resolves to nothing and a node that has no ParticleSystem.
    w.instantiatedWaterSplash = n ? n->GetComponent<ParticleSystem>() : nullptr;
    if (!w.instantiatedWaterSplash)
      ctx.Fail(ctx.Source() + ": Water2D instantiatedWaterSplash \"" + splash + "\" names no particle system");
  });
}

}  // namespace

void RegisterWaterPoolKind() {
  ComponentRegistry::RegisterType<Water2D>("Water2D", ReadWater2D);
}

}  // namespace bt
