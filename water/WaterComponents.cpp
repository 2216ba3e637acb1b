/*
 * Connects the water code to the rest of the program at start-up, in two steps. The first enters
 * the particle and duck component types in the template registry under the names templates use; a
 * type with settings also gets a reader that copies them from the JSON through a field table. The
 * second stores two callbacks in the level's shared seams, so that a caller can attach or reset
 * the particle emitter without knowing its class.
 */
#include "water/WaterComponents.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/resources/FieldTable.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Template.h"
#include "level/Seams.h"
#include "water/DuckAnimator.h"
#include "water/DuckFace.h"
#include "water/DynamicParticle.h"
#include "water/ParticleGenerator.h"
#include "water/ParticleSplash.h"
#include "water/ParticleStreak.h"
#include "water/RealTimeParticle.h"

namespace bt {

void RegisterWaterComponents() {
  // The table is a function-local static: the first read builds it and later reads share it. It
  // holds member pointers, not values, so one const table can serve every instance, and Read
  // writes into the p it is given.
  ComponentRegistry::RegisterType<DynamicParticle>("DynamicParticle", [](DynamicParticle& p, const Json& f,
                                                                         TemplateContext& ctx) {
    static const FieldTable<DynamicParticle> kFields = FieldTable<DynamicParticle>("DynamicParticle")
                                                           .Field("waterColor", &DynamicParticle::waterColor)
                                                           .Field("gasColor", &DynamicParticle::gasColor)
                                                           .Field("lavaColor", &DynamicParticle::lavaColor);
    kFields.Read(p, f, ctx);
  });
  // No reader is passed, so this registration names no template fields for the type.
  ComponentRegistry::RegisterType<RealTimeParticle>("RealTimeParticle");
  ComponentRegistry::RegisterType<ParticleStreak>("ParticleStreak", [](ParticleStreak& s, const Json& f,
                                                                       TemplateContext& ctx) {
    // A field's limit is part of its table entry and is applied by Read, so the reader needs no
    // checks of its own.
    static const FieldTable<ParticleStreak> kFields = FieldTable<ParticleStreak>("ParticleStreak")
                                                          .Field("streakSeconds", &ParticleStreak::streakSeconds,
                                                                 ClampedTo(0))
                                                          .Field("maxStretch", &ParticleStreak::maxStretch,
                                                                 ClampedTo(1))
                                                          .Field("minSpeed", &ParticleStreak::minSpeed, ClampedTo(0));
    kFields.Read(s, f, ctx);
  });
  ComponentRegistry::RegisterType<ParticleSplash>("ParticleSplash", [](ParticleSplash& s, const Json& f,
                                                                       TemplateContext& ctx) {
    static const FieldTable<ParticleSplash> kFields = FieldTable<ParticleSplash>("ParticleSplash")
                                                          .Field("minSpeed", &ParticleSplash::minSpeed, ClampedTo(0))
                                                          .Field("minChange", &ParticleSplash::minChange, ClampedTo(0))
                                                          .Field("droplets", &ParticleSplash::droplets, ClampedTo(0));
    kFields.Read(s, f, ctx);
  });
  ComponentRegistry::RegisterType<DuckAnimator>("DuckAnimator");
  ComponentRegistry::RegisterType<DuckFace>("DuckFace");
}

void RegisterWaterSeams() {
  Seams::Water& seams = Seams::Get().water;
  seams.attachEmitter.Set([](Node& waterParent) { waterParent.AddComponent<ParticleGenerator>(); });
  seams.resetEmitterCount.Set([] {
    // Inst is null while no generator exists; the reset then does nothing.
    if (ParticleGenerator::Inst) ParticleGenerator::Inst->Reset();
  });
}

}  // namespace bt
