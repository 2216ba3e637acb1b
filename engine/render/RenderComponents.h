// Registers the drawing components with the template ComponentRegistry:
// Camera, SpriteRenderer, LineRenderer, MeshFilter, MeshRenderer, TextMesh,
// ParticleSystem. Call once at start-up (the game and tests do); the fields
// each type reads are listed in docs/rendering.md.
#pragma once

#include <memory>

#include "engine/core/Json.h"
#include "engine/core/Result.h"
#include "engine/render/Sprite.h"

namespace bt {

class Renderer;
class TemplateContext;

void RegisterRenderComponents();

/// Reads the fields every renderer has: "sortingLayer", "sortingOrder",
/// "enabled", "material" (a resource path or an inline material object).
void ReadRendererFields(Renderer& r, const Json& fields, TemplateContext& ctx);

/// A sprite from a template value: a texture resource path ("Textures/Duck")
/// or a vector shape object ({"shape": "circle", …}); `owner` holds the
/// optional "pixelsPerUnit", "border" and "pivot" for textures.
Result<std::shared_ptr<Sprite>> ReadSprite(const Json& value, const Json& owner);

}  // namespace bt
