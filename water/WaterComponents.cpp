#include "water/WaterComponents.h"

#include <algorithm>

#include "engine/core/Node.h"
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
  ComponentRegistry::RegisterType<DynamicParticle>(
      "DynamicParticle", [](DynamicParticle& p, const Json& f, TemplateContext&) {
        p.waterColor = fields::ColorOf(f, "waterColor", p.waterColor);
        p.gasColor = fields::ColorOf(f, "gasColor", p.gasColor);
        p.lavaColor = fields::ColorOf(f, "lavaColor", p.lavaColor);
      });
  ComponentRegistry::RegisterType<RealTimeParticle>("RealTimeParticle");
  ComponentRegistry::RegisterType<ParticleStreak>("ParticleStreak", [](ParticleStreak& s, const Json& f, TemplateContext&) {
    s.streakSeconds = std::max(0.0f, fields::Float(f, "streakSeconds", s.streakSeconds));
    s.maxStretch = std::max(1.0f, fields::Float(f, "maxStretch", s.maxStretch));
    s.minSpeed = std::max(0.0f, fields::Float(f, "minSpeed", s.minSpeed));
  });
  ComponentRegistry::RegisterType<ParticleSplash>("ParticleSplash", [](ParticleSplash& s, const Json& f, TemplateContext&) {
    s.minSpeed = std::max(0.0f, fields::Float(f, "minSpeed", s.minSpeed));
    s.minChange = std::max(0.0f, fields::Float(f, "minChange", s.minChange));
    s.droplets = std::max(0, fields::Int(f, "droplets", s.droplets));
  });
  ComponentRegistry::RegisterType<DuckAnimator>("DuckAnimator");
  ComponentRegistry::RegisterType<DuckFace>("DuckFace");
}

void RegisterWaterKinds() {
  Seams::Water& seams = Seams::Get().water;
  seams.attachEmitter.Set([](Node& waterParent) { waterParent.AddComponent<ParticleGenerator>(); });
  seams.resetEmitterCount.Set([] {
    if (ParticleGenerator::Inst) ParticleGenerator::Inst->Reset();
  });
}

}  // namespace bt
