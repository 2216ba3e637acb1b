/*
 * Turns template JSON into configured cameras and sprite renderers and hands these readers to the
 * ComponentRegistry under the type names templates use. A reader fills most plain fields through a
 * FieldTable and treats enums, masks, textures and sprites by hand. Values go straight into the
 * component, so what was read before a failure stays set. Bad values handled here are reported
 * through the TemplateContext with its source in front. ReadRendererFields and ReadSprite are also
 * open to other component readers.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/render/BakedLayer.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/LiquidRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeSprite.h"
#include "engine/render/Spin.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/resources/FieldTable.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Template.h"

namespace bt {

namespace {
// Gives the default border unless the key holds an array of exactly four entries, so a missing or
// misshapen border is not reported as an error.
Border ReadBorder(const Json& j, std::string_view key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() != 4) return {};
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
}

}  // namespace

// The field table is static, so it is built on the first call and shared by later ones. The
// material comes last: when it fails to load, the other fields have already been applied and the
// renderer keeps the material it had.
void ReadRendererFields(Renderer& r, const Json& f, TemplateContext& ctx) {
  static const FieldTable<Renderer> kFields = FieldTable<Renderer>("Renderer")
                                                  .Field("sortingLayer", &Renderer::sortingLayerName)
                                                  .Field("sortingOrder", &Renderer::sortingOrder);
  kFields.Read(r, f, ctx);
  // Goes through SetEnabled instead of the field table, and only when the key is present, so a
  // template that omits it leaves the current state alone.
  if (f.contains("enabled")) r.SetEnabled(fields::Bool(f, "enabled", true));
  auto it = f.find("material");
  if (it == f.end()) return;
  // A string is a resource path; any other JSON value is parsed as an inline material.
  auto m = it->is_string() ? Material::Load(it->get<std::string>()) : Material::FromJson(*it, ctx.Source());
  if (!m) {
    ctx.Fail(ctx.Source() + ": " + m.error());
    return;
  }
  r.SetSharedMaterial(*m);
}

namespace {
// Returns false only after reporting an error, so the caller can stop. A missing or null key
// counts as success and leaves the sprite as it was. The component's own fields are passed as the
// owner, which is why "pixelsPerUnit", "border" and "pivot" stand beside "sprite".
bool ReadSpriteField(const Json& f, std::string_view key, std::shared_ptr<Sprite>& out, TemplateContext& ctx) {
  auto it = f.find(key);
  if (it == f.end() || it->is_null()) return true;
  auto s = ReadSprite(*it, f);
  if (!s) {
    ctx.Fail(ctx.Source() + ": " + s.error());
    return false;
  }
  out = *s;
  return true;
}

// Builds a layer bit mask from a number, one of two words or an array of layer names. Names for
// layers 0 and 3 give 1 | 8 = 9. An unknown name or a non-string entry is reported, and the
// remaining entries still count.
uint32_t ReadMask(const Json& v, TemplateContext& ctx) {
  // Reading as int64_t first accepts negative numbers as well as masks with bit 31 set: -1 becomes
  // 0xFFFFFFFF, which is every layer.
  if (v.is_number_unsigned() || v.is_number_integer()) return static_cast<uint32_t>(v.get<int64_t>());
  if (v.is_string() && (v == "everything" || v == "Everything")) return Layers::kAll;
  if (v.is_string() && (v == "nothing" || v == "Nothing")) return 0;
  uint32_t m = 0;
  if (v.is_array())
    for (auto& n : v) {
      int l = n.is_string() ? Layers::NameToLayer(n.get<std::string>()) : -1;
      if (l < 0) ctx.Fail(ctx.Source() + ": unknown layer " + n.dump() + " in cullingMask");
      else m |= 1u << l;
    }
  return m;
}

void ReadCamera(Camera& c, const Json& f, TemplateContext& ctx) {
  static const FieldTable<Camera> kFields = FieldTable<Camera>("Camera")
                                                .Field("orthographicSize", &Camera::orthographicSize)
                                                .Field("backgroundColor", &Camera::backgroundColor)
                                                .Field("depth", &Camera::depth);
  kFields.Read(c, f, ctx);
  // A missing key reads as solidColor, so this sets the flag even when the template says nothing
  // about it.
  std::string clear = fields::String(f, "clearFlags", "solidColor");
  if (clear == "solidColor") c.clearFlags = CameraClearFlags::SolidColor;
  else if (clear == "depth") c.clearFlags = CameraClearFlags::Depth;
  else if (clear == "nothing") c.clearFlags = CameraClearFlags::Nothing;
  else ctx.Fail(ctx.Source() + ": clearFlags must be solidColor, depth or nothing");
  if (auto it = f.find("cullingMask"); it != f.end()) c.cullingMask = ReadMask(*it, ctx);
  if (auto it = f.find("targetTexture"); it != f.end()) {
    Vec2 size = fields::ToVec2(*it);
    // The test runs on the floats before they are cut to whole pixels: 0.5 is refused, while 256.7
    // becomes 256.
    if (size.x < 1 || size.y < 1) ctx.Fail(ctx.Source() + ": targetTexture must be [width, height] in pixels");
    else c.targetTexture = RenderTexture::Create(static_cast<int>(size.x), static_cast<int>(size.y));
  }
}

// The order matters: the sprite is read before the size, because the size falls back to the
// sprite's own. A bad sprite or draw mode returns early and leaves the size, colour and flips
// unread.
void ReadSpriteRenderer(SpriteRenderer& r, const Json& f, TemplateContext& ctx) {
  ReadRendererFields(r, f, ctx);
  if (!ReadSpriteField(f, "sprite", r.sprite, ctx)) return;
  std::string mode = fields::String(f, "drawMode", "simple");
  if (mode == "simple") r.drawMode = SpriteDrawMode::Simple;
  else if (mode == "sliced") r.drawMode = SpriteDrawMode::Sliced;
  else if (mode == "tiled") r.drawMode = SpriteDrawMode::Tiled;
  else return ctx.Fail(ctx.Source() + ": drawMode must be simple, sliced or tiled, got \"" + mode + "\"");
  r.size = fields::Vector2(f, "size", r.sprite ? r.sprite->Size() : r.size);
  static const FieldTable<SpriteRenderer> kFields = FieldTable<SpriteRenderer>("SpriteRenderer")
                                                        .Field("color", &SpriteRenderer::color)
                                                        .Field("flipX", &SpriteRenderer::flipX)
                                                        .Field("flipY", &SpriteRenderer::flipY);
  kFields.Read(r, f, ctx);
}
}  // namespace

// Shape objects carry their own settings and ignore the owner. For a texture the owner supplies
// pixels per unit (100 if missing), border and pivot (the centre if missing).
Result<std::shared_ptr<Sprite>> ReadSprite(const Json& v, const Json& owner) {
  using R = Result<std::shared_ptr<Sprite>>;
  if (v.is_object()) {
    auto shape = ShapeSpec::FromJson(v);
    if (!shape) return R::Fail(shape.error());
    return ShapeSprite::Get(*shape);
  }
  if (!v.is_string()) return R::Fail("a sprite is a texture path or a shape object");
  auto tex = Texture::Load(v.get<std::string>());
  if (!tex) return R::Fail(tex.error());
  auto s = Sprite::FromTexture(*tex, fields::Float(owner, "pixelsPerUnit", 100), ReadBorder(owner, "border"));
  s->pivot = fields::Vector2(owner, "pivot", {0.5f, 0.5f});
  return s;
}

void RegisterRenderComponents() {
  ComponentRegistry::RegisterType<Camera>("Camera", ReadCamera);
  ComponentRegistry::RegisterType<SpriteRenderer>("SpriteRenderer", ReadSpriteRenderer);
  RegisterLineRenderer();
  RegisterMeshComponents();
  RegisterTextMesh();
  RegisterParticleSystem();
  RegisterLiquidRenderer();
  RegisterDrawHelpers();
  RegisterBakedLayer();
  // Create the render system now rather than when the first camera wakes,
  // which may be in the middle of the engine walking its systems.
  if (Engine::Current()) RenderSystem::Get();
}

}  // namespace bt
