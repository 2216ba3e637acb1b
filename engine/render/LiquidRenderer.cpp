#include "engine/render/LiquidRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Node.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/FieldTable.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Template.h"

namespace bt {

namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

bool Same(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Where between two samples the field crosses the threshold (0..1).
float Cross(float da, float db, float threshold) {
  float t = (threshold - da) / (db - da);
  return Mathf::Clamp01(t);
}

}  // namespace

void LiquidRenderer::AddSprite(const SpriteRenderer& s, const Affine2& worldToPixel) {
  if (!s.sprite) return;
  Affine2 m = worldToPixel * s.node()->WorldMatrix();
  Rect b = s.LocalBounds();
  Color tint = s.color;
  if (auto& mat = s.sharedMaterial())
    tint = {tint.r * mat->color.r, tint.g * mat->color.g, tint.b * mat->color.b, tint.a * mat->color.a};
  // The unit disc scaled to the drawn rectangle's half sides, then placed.
  Affine2 shape = m * Affine2{b.width * 0.5f, 0, 0, b.height * 0.5f, 0, 0};
  shape.tx = shape.ty = 0;
  AddDrop(m.Apply(b.center()), shape, tint);
}

void LiquidRenderer::AddDrop(Vec2 c, float r, Color tint) { AddDrop(c, Affine2{r, 0, 0, r, 0, 0}, tint); }

void LiquidRenderer::AddDrop(Vec2 c, const Affine2& shape, Color tint) {
  float det = shape.a * shape.d - shape.b * shape.c;
  float r = std::sqrt(std::fabs(det));
  // Far beyond any target (a drop flung away, a broken transform): skipped,
  // so grid indices computed from it always fit an int.
  constexpr float kFar = 1e6f;
  if (!(r > 0.05f) || !(std::fabs(c.x) < kFar) || !(std::fabs(c.y) < kFar)) return;
  float ex = std::sqrt(shape.a * shape.a + shape.c * shape.c), ey = std::sqrt(shape.b * shape.b + shape.d * shape.d);
  if (!(ex < kFar) || !(ey < kFar)) return;
  Affine2 inv = shape.Inverse();
  drops_.push_back({c.x, c.y, r, inv.a, inv.b, inv.c, inv.d, ex, ey, tint});
}

int LiquidRenderer::PushVertex(float x, float y, SDL_Color c) {
  SDL_Vertex v;
  v.position = {x, y};
  v.color = c;
  v.tex_coord = {0, 0};
  verts_.push_back(v);
  return static_cast<int>(verts_.size()) - 1;
}

// Top-left, top-right, bottom-right, bottom-left with triangles (0,1,2) and
// (0,2,3): the order SDL's software renderer recognises as a rectangle.
void LiquidRenderer::PushQuad(float x0, float y0, float x1, float y1, SDL_Color c) {
  int a = PushVertex(x0, y0, c);
  PushVertex(x1, y0, c);
  PushVertex(x1, y1, c);
  PushVertex(x0, y1, c);
  for (int q : {0, 1, 2, 0, 2, 3}) indices_.push_back(a + q);
}

void LiquidRenderer::Splat(int nx, int ny, float cell, float reach) {
  const float inv = 1.0f / cell;
  const float invReach2 = 1.0f / (reach * reach);
  for (const Drop& p : drops_) {
    float Rx = p.ex * reach, Ry = p.ey * reach;
    int i0 = std::max(0, static_cast<int>(std::ceil((p.x - Rx) * inv)));
    int i1 = std::min(nx - 1, static_cast<int>(std::floor((p.x + Rx) * inv)));
    int j0 = std::max(0, static_cast<int>(std::ceil((p.y - Ry) * inv)));
    int j1 = std::min(ny - 1, static_cast<int>(std::floor((p.y + Ry) * inv)));
    for (int j = j0; j <= j1; ++j) {
      float dy = j * cell - p.y;
      // Unit-disc coordinates of the row's first sample, and their step per column.
      float dx0 = i0 * cell - p.x;
      float u = p.ia * dx0 + p.ic * dy, v = p.ib * dx0 + p.id * dy;
      const float du = p.ia * cell, dv = p.ib * cell;
      Sample* row = &samples_[static_cast<size_t>(j) * nx];
      for (int i = i0; i <= i1; ++i, u += du, v += dv) {
        float q = 1.0f - (u * u + v * v) * invReach2;
        if (q <= 0) continue;
        float w = q * q;
        Sample& s = row[i];
        s.d += w;
        s.r += w * p.tint.r;
        s.g += w * p.tint.g;
        s.b += w * p.tint.b;
        s.a += w * p.tint.a;
      }
    }
  }
}

void LiquidRenderer::ColourSamples(int i0, int i1, int j0, int j1, int nx, float threshold) {
  // The band spans a share of the density between the surface and a lone
  // drop's centre (1), so even a lone drop shows a rim around a body.
  const float band = 1.0f / (std::max(0.02f, 1 - threshold) * bandSpan);
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      size_t k = static_cast<size_t>(j) * nx + i;
      const Sample& s = samples_[k];
      if (s.d < threshold) continue;
      float inv = 1.0f / s.d;
      Color tint{s.r * inv, s.g * inv, s.b * inv, s.a * inv};
      // The band is a little more opaque than the tint, the body a little
      // less and a shade deeper, so the rim reads as a highlight on any background.
      Color light{tint.r + (1 - tint.r) * edgeLighten, tint.g + (1 - tint.g) * edgeLighten,
                  tint.b + (1 - tint.b) * edgeLighten, std::min(1.0f, tint.a * 1.1f)};
      Color deep{tint.r * 0.9f, tint.g * 0.9f, tint.b * 0.9f, tint.a * bodyAlpha};
      // Full band colour for the first third of the band, then a quick blend.
      float t = Mathf::Clamp01((s.d - threshold) * band * 1.5f - 0.5f);
      t = t * t * (3 - 2 * t);
      Color c = Color::Lerp(light, deep, t);
      body_[k] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
      edge_[k] = {ToByte(light.r), ToByte(light.g), ToByte(light.b), ToByte(light.a)};
    }
}

void LiquidRenderer::March(int i0, int i1, int j0, int j1, int nx, float cell, float threshold) {
  for (int j = j0; j < j1; ++j) {
    int runStart = -1;
    SDL_Color runColour{};
    auto flush = [&](int end) {
      if (runStart >= 0) PushQuad(runStart * cell, j * cell, end * cell, (j + 1) * cell, runColour);
      runStart = -1;
    };
    for (int i = i0; i < i1; ++i) {
      // Corners clockwise on screen: top-left, top-right, bottom-right, bottom-left.
      const size_t k[4] = {static_cast<size_t>(j) * nx + i, static_cast<size_t>(j) * nx + i + 1,
                           static_cast<size_t>(j + 1) * nx + i + 1, static_cast<size_t>(j + 1) * nx + i};
      const float d[4] = {samples_[k[0]].d, samples_[k[1]].d, samples_[k[2]].d, samples_[k[3]].d};
      const bool in[4] = {d[0] >= threshold, d[1] >= threshold, d[2] >= threshold, d[3] >= threshold};
      const int mask = in[0] | in[1] << 1 | in[2] << 2 | in[3] << 3;
      if (mask == 0) {
        flush(i);
        continue;
      }
      if (mask == 15 && Same(body_[k[0]], body_[k[1]]) && Same(body_[k[0]], body_[k[2]]) &&
          Same(body_[k[0]], body_[k[3]])) {
        if (runStart >= 0 && !Same(runColour, body_[k[0]])) flush(i);
        if (runStart < 0) {
          runStart = i;
          runColour = body_[k[0]];
        }
        continue;
      }
      flush(i);
      const float x[4] = {i * cell, (i + 1) * cell, (i + 1) * cell, i * cell};
      const float y[4] = {j * cell, j * cell, (j + 1) * cell, (j + 1) * cell};
      // Walk the cell's border: inside corners and the crossings between them.
      int poly[8];
      int n = 0;
      for (int c = 0; c < 4; ++c) {
        int e = (c + 1) & 3;
        if (in[c]) poly[n++] = PushVertex(x[c], y[c], body_[k[c]]);
        if (in[c] != in[e]) {
          float t = Cross(d[c], d[e], threshold);
          SDL_Color col = in[c] ? edge_[k[c]] : edge_[k[e]];
          poly[n++] = PushVertex(x[c] + (x[e] - x[c]) * t, y[c] + (y[e] - y[c]) * t, col);
        }
      }
      bool saddle = mask == 5 || mask == 10;
      if (saddle && (d[0] + d[1] + d[2] + d[3]) * 0.25f < threshold) {
        // Two separate corners: cut them off on their own. The walk gave
        // corner, crossing, crossing, corner, crossing, crossing (from an
        // inside corner when mask is 5, from a crossing when it is 10).
        int s = mask == 5 ? 0 : 1;
        const int a[3] = {poly[s], poly[(s + 1) % 6], poly[(s + 5) % 6]};
        const int b[3] = {poly[(s + 3) % 6], poly[(s + 4) % 6], poly[(s + 2) % 6]};
        for (int q : a) indices_.push_back(q);
        for (int q : b) indices_.push_back(q);
        continue;
      }
      for (int t = 1; t + 1 < n; ++t) {
        indices_.push_back(poly[0]);
        indices_.push_back(poly[t]);
        indices_.push_back(poly[t + 1]);
      }
    }
    flush(i1);
  }
}

void LiquidRenderer::Draw(DrawContext& ctx) {
  lastTriangles_ = 0;
  SDL_Renderer* renderer = ctx.renderer();
  if (drops_.empty() || !renderer || ctx.targetWidth() <= 0 || ctx.targetHeight() <= 0) return;
  const float reach = std::max(1.05f, influence);
  // A lone drop's bump crosses the threshold at `dropSize` of its drawn radius.
  const float lone = std::clamp(dropSize, 0.1f, reach * 0.95f) / reach;
  const float threshold = (1 - lone * lone) * (1 - lone * lone);

  float smallest = drops_[0].r;
  float minX = drops_[0].x, maxX = minX, minY = drops_[0].y, maxY = minY;
  for (const Drop& p : drops_) {
    smallest = std::min(smallest, p.r);
    minX = std::min(minX, p.x - p.ex * reach);
    maxX = std::max(maxX, p.x + p.ex * reach);
    minY = std::min(minY, p.y - p.ey * reach);
    maxY = std::max(maxY, p.y + p.ey * reach);
  }
  const int cellI = std::clamp(static_cast<int>(smallest * 0.75f + 0.5f), 1, std::max(1, cellPixels));
  const float cell = static_cast<float>(cellI);
  const int nx = ctx.targetWidth() / cellI + 2, ny = ctx.targetHeight() / cellI + 2;
  const size_t count = static_cast<size_t>(nx) * ny;
  if (samples_.size() < count) {
    samples_.resize(count);
    body_.resize(count);
    edge_.resize(count);
  }

  // Only the box the drops reach is cleared, filled and marched.
  int i0 = std::clamp(static_cast<int>(std::floor(minX / cell)), 0, nx - 1);
  int i1 = std::clamp(static_cast<int>(std::ceil(maxX / cell)), 0, nx - 1);
  int j0 = std::clamp(static_cast<int>(std::floor(minY / cell)), 0, ny - 1);
  int j1 = std::clamp(static_cast<int>(std::ceil(maxY / cell)), 0, ny - 1);
  if (i1 <= i0 || j1 <= j0) return;
  for (int j = j0; j <= j1; ++j)
    std::memset(static_cast<void*>(&samples_[static_cast<size_t>(j) * nx + i0]), 0,
                sizeof(Sample) * static_cast<size_t>(i1 - i0 + 1));

  Splat(nx, ny, cell, reach);
  ColourSamples(i0, i1, j0, j1, nx, threshold);
  verts_.clear();
  indices_.clear();
  March(i0, i1, j0, j1, nx, cell, threshold);
  if (indices_.empty()) return;
  lastTriangles_ = static_cast<int>(indices_.size() / 3);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  // Through one white texel (all UVs 0): SDL's software renderer blends a
  // textured triangle in place but fills an untextured one through a
  // temporary surface from the heap. Rectangles stay fills either way.
  SDL_RenderGeometry(renderer, Texture::White()->Handle(), verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

void RegisterLiquidRenderer() {
  ComponentRegistry::RegisterType<LiquidRenderer>("LiquidRenderer", [](LiquidRenderer& l, const Json& f,
                                                                       TemplateContext& ctx) {
    if (!f.contains("sortingLayer")) l.sortingLayerName = "Water";
    ReadRendererFields(l, f, ctx);
    static const FieldTable<LiquidRenderer> kFields =
        FieldTable<LiquidRenderer>("LiquidRenderer")
            .Field("cellPixels", &LiquidRenderer::cellPixels, ClampedTo(1))
            .Field("influence", &LiquidRenderer::influence, ClampedTo(1.05))
            .Field("dropSize", &LiquidRenderer::dropSize, ClampedTo(0.1))
            .Field("bandSpan", &LiquidRenderer::bandSpan, ClampedTo(0.01))
            .Field("bodyAlpha", &LiquidRenderer::bodyAlpha, ClampedTo(0, 1))
            .Field("edgeLighten", &LiquidRenderer::edgeLighten, ClampedTo(0, 1));
    kFields.Read(l, f, ctx);
  });
}

}  // namespace bt
