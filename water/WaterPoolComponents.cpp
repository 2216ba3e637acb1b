/*
 * Registers the water pool's component and fills it from template JSON in two stages. Plain values
 * are copied at once through one field table. The splash effect is a reference to another node, so
 * only its name is read at first, and the lookup is put off until the template has been built.
 */
#include "water/WaterPoolComponents.h"

#include "engine/core/Node.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/FieldTable.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Template.h"
#include "water/Water2D.h"

namespace bt {

namespace {

// The strings are the JSON keys that templates must use, so changing one changes the template
// format. A waterSubdivisions below 1 is outside the allowed range.
const FieldTable<Water2D> kFields = FieldTable<Water2D>("Water2D")
                                        .Field("aortingLayerName", &Water2D::aortingLayerName)
                                        .Field("orderInLayer", &Water2D::orderInLayer)
                                        .Field("width", &Water2D::width)
                                        .Field("height", &Water2D::height)
                                        .Field("waterSubdivisions", &Water2D::waterSubdivisions, AtLeast(1))
                                        .Field("Tension", &Water2D::Tension)
                                        .Field("Dampening", &Water2D::Dampening)
                                        .Field("Spread", &Water2D::Spread)
                                        .Field("objectSizeDampening", &Water2D::objectSizeDampening)
                                        .Field("neighbours", &Water2D::neighbours)
                                        .Field("idleFactor", &Water2D::idleFactor)
                                        .Field("idleWavesSpeed", &Water2D::idleWavesSpeed)
                                        .Field("maxWaterForceApplied", &Water2D::maxWaterForceApplied)
                                        .Field("DISABLE_REFRACTION", &Water2D::DISABLE_REFRACTION)
                                        .Field("deepColor", &Water2D::deepColor)
                                        .Field("surfaceColor", &Water2D::surfaceColor);

// Stops when the table reports a failed read, so no splash lookup is queued for a pool with bad
// fields. An absent or empty splash name is valid and leaves the pointer as it was.
void ReadWater2D(Water2D& w, const Json& f, TemplateContext& ctx) {
  if (!kFields.Read(w, f, ctx)) return;
  std::string splash = fields::String(f, "instantiatedWaterSplash");
  if (splash.empty()) return;
  // The name is captured by value because the local string is gone by the time this runs.
  ctx.AfterBuild([&w, &ctx, splash] {
    Node* n = ctx.Resolve(splash);
    // An unknown node and a node without a ParticleSystem both give null, and so the same failure
    // message.
    w.instantiatedWaterSplash = n ? n->GetComponent<ParticleSystem>() : nullptr;
    if (!w.instantiatedWaterSplash)
      ctx.Fail(ctx.Source() + ": Water2D instantiatedWaterSplash \"" + splash + "\" names no particle system");
  });
}

}  // namespace

void RegisterWaterPoolComponents() { ComponentRegistry::RegisterType<Water2D>("Water2D", ReadWater2D); }

}  // namespace bt
