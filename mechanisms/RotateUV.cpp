/*
 * Advances an angle each frame and writes it in radians to the renderer's material. The template
 * reader sets Speed while the node is built and a named renderer afterwards; Start falls back to
 * the node's own renderer if none was named.
 */
#include "mechanisms/RotateUV.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/FieldTable.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Template.h"

namespace bt {

namespace {
constexpr float kDegToRad = 0.017453292f;
}

void RotateUV::Start() {
  if (!m_Renderer) m_Renderer = node()->GetComponent<MeshRenderer>();
}

void RotateUV::Update() {
  m_Angle += Time::deltaTime() * Speed;
  // The overshoot is dropped, not carried: 359.5 plus 1 gives 0.
  if (m_Angle >= 360) m_Angle = 0;
  if (m_Renderer) m_Renderer->material().SetFloat("_Angle", m_Angle * kDegToRad);
}

void RotateUV::RegisterTemplateType() {
  ComponentRegistry::RegisterType<RotateUV>("RotateUV", [](RotateUV& r, const Json& f, TemplateContext& ctx) {
    static const FieldTable<RotateUV> kFields = FieldTable<RotateUV>("RotateUV").Field("Speed", &RotateUV::Speed);
    kFields.Read(r, f, ctx);
    std::string path = fields::String(f, "m_Renderer");
    if (path.empty()) return;
    // The path may name a node built later, so the lookup waits.
    ctx.AfterBuild([&r, &ctx, path] {
      Node* target = ctx.Resolve(path);
      r.m_Renderer = target ? target->GetComponent<MeshRenderer>() : nullptr;
      if (!r.m_Renderer) ctx.Fail(ctx.Source() + ": RotateUV m_Renderer \"" + path + "\" names no mesh renderer");
    });
  });
}

}  // namespace bt
