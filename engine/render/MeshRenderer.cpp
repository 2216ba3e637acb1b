/*
 * Draws a node's mesh by copying its arrays into a vertex buffer each frame and sending that with
 * the mesh's own indices and the node's world matrix. The registration functions below fill the
 * mesh and the renderer from JSON, and the index check runs there, once the arrays are read.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Template.h"

namespace bt {

// An empty triangle list passes, since 0 is a multiple of 3.
bool Mesh::IsValid() const {
  for (int i : triangles)
    if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return false;
  return triangles.size() % 3 == 0;
}

void MeshRenderer::Draw(DrawContext& ctx) {
  auto* filter = node()->GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh) return;
  const Mesh& mesh = *filter->sharedMesh;
  const Material* m = sharedMaterial().get();
  Vec2 scale = m ? m->mainTextureScale : Vec2{1, 1};
  Vec2 offset = m ? m->mainTextureOffset : Vec2{0, 0};
  verts_.resize(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    // The uv and colour arrays may be shorter than the vertex array, so each index is tested
    // before it is read.
    Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2{};
    // Scale comes before offset: u = 0.5 with scale 2 and offset 0.25 gives 1.25.
    verts_[i] = {mesh.vertices[i].xy(), i < mesh.colors.size() ? mesh.colors[i] : Color::White(),
                 {uv.x * scale.x + offset.x, uv.y * scale.y + offset.y}};
  }
  Texture* tex = m && m->mainTexture ? m->mainTexture.get() : texture.get();
  ctx.DrawGeometry(tex, node()->WorldMatrix(), verts_, mesh.triangles, m ? m->color : Color::White());
}

void RegisterMeshComponents() {
  ComponentRegistry::RegisterType<MeshFilter>("MeshFilter", [](MeshFilter& f, const Json& j, TemplateContext& ctx) {
    if (!j.contains("vertices")) return;
    Mesh& mesh = f.mesh();
    mesh.name = fields::String(j, "name", "Mesh");
    // The early return above guarantees the key exists, which operator[] on a const Json requires.
    for (auto& v : j["vertices"]) mesh.vertices.push_back(fields::ToVec3(v));
    // An entry that isn't an integer becomes -1, which IsValid rejects, so it is reported instead
    // of shifting the later triples.
    if (auto it = j.find("triangles"); it != j.end() && it->is_array())
      for (auto& i : *it) mesh.triangles.push_back(i.is_number_integer() ? i.get<int>() : -1);
    if (auto it = j.find("uv"); it != j.end() && it->is_array())
      for (auto& v : *it) mesh.uv.push_back(fields::ToVec2(v));
    if (auto it = j.find("colors"); it != j.end() && it->is_array())
      for (auto& c : *it) mesh.colors.push_back(fields::ToColor(c));
    if (!mesh.IsValid())
      ctx.Fail(ctx.Source() + ": mesh triangles must be index triples naming existing vertices");
  });
  ComponentRegistry::RegisterType<MeshRenderer>("MeshRenderer", [](MeshRenderer& r, const Json& f, TemplateContext& ctx) {
    ReadRendererFields(r, f, ctx);
    if (auto it = f.find("texture"); it != f.end()) {
      auto s = ReadSprite(*it, f);
      if (!s) return ctx.Fail(ctx.Source() + ": " + s.error());
      r.texture = (*s)->texture;
    }
  });
}

}  // namespace bt
