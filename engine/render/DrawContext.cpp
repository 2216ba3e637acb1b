#include "engine/render/DrawContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/ScaledCopies.h"
#include "engine/render/TextDrawer.h"

namespace bt {

namespace {
// Upper bound of texture repeats one triangle is cut into; protects against
// a huge texture scale turning one quad into millions of pieces.
constexpr int kMaxCellsPerTriangle = 4096;

Uint8 ToByte(float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

struct ClipVert {
  Vec2 pos;
  Color color;
  Vec2 uv;
};

ClipVert LerpVert(const ClipVert& a, const ClipVert& b, float t) {
  return {Vec2::Lerp(a.pos, b.pos, t), Color::Lerp(a.color, b.color, t), Vec2::Lerp(a.uv, b.uv, t)};
}

// Sutherland–Hodgman against one axis-aligned half-plane of UV space:
// keeps the side where sign * (uv[axis] - bound) >= 0.
int ClipPolygon(const ClipVert* in, int n, ClipVert* out, int axis, float bound, float sign) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const ClipVert& p = in[i];
    const ClipVert& q = in[(i + 1) % n];
    float dp = sign * ((axis == 0 ? p.uv.x : p.uv.y) - bound);
    float dq = sign * ((axis == 0 ? q.uv.x : q.uv.y) - bound);
    if (dp >= 0) out[m++] = p;
    if ((dp >= 0) != (dq >= 0)) out[m++] = LerpVert(p, q, dp / (dp - dq));
  }
  return m;
}
}  // namespace

DrawContext::DrawContext() {
  out_.reserve(1024);
  pending_.reserve(1024);
}
DrawContext::~DrawContext() = default;

void DrawContext::Begin(SDL_Renderer* renderer, int targetWidth, int targetHeight, const Affine2& worldToPixel) {
  renderer_ = renderer;
  width_ = targetWidth;
  height_ = targetHeight;
  view_ = worldToPixel;
  out_.clear();
  software_ = false;
  if (renderer_) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
}

float DrawContext::PixelsPerUnit() const { return std::sqrt(std::fabs(view_.a * view_.d - view_.b * view_.c)); }

void DrawContext::PushVertex(Vec2 pixel, Color color, Vec2 uv) {
  SDL_Vertex v;
  v.position = {pixel.x, pixel.y};
  v.color = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  // SDL counts v from the top of the texture; ours counts from the bottom.
  v.tex_coord = {Mathf::Clamp01(uv.x), Mathf::Clamp01(1.0f - uv.y)};
  out_.push_back(v);
}

void DrawContext::FlushTriangles(SDL_Texture* tex, const Texture* texture) {
  if (renderer_ && !out_.empty()) {
    // Solid triangles sample one white texel: SDL's software renderer fills
    // an untextured blended triangle through a temporary surface from the
    // heap, one per triangle, but blends a textured one in place. Same
    // picture; the GPU renderers draw either alike.
    if (!tex) {
      texture = Texture::White().get();
      tex = Texture::White()->Handle();
      for (SDL_Vertex& v : out_) v.tex_coord = {0, 0};
    }
    if (software_ && tex && texture)
      SubmitSoftware(tex, *texture);
    else SDL_RenderGeometry(renderer_, tex, out_.data(), static_cast<int>(out_.size()), nullptr, 0);
  }
  out_.clear();
}

namespace {
bool SameColour(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
}

// SDL's software triangle filler overflows its fixed-point sums when a large
// texture is spread over a large area, and crashes: a scenery wall of
// 1331 x 1024 texels drawn over 1000 x 680 pixels was enough, 700 x 700 texels
// were not. Triangles are kept to pictures well below that; larger ones take
// SDL's scaled copy.
bool SoftwareTrianglesHold(int textureWidth, int textureHeight, int drawnWidth, int drawnHeight) {
  const int64_t spread = static_cast<int64_t>(drawnWidth) * drawnHeight * std::max(textureWidth, textureHeight);
  return spread < (int64_t{1} << 28);
}
}  // namespace

// SDL's software renderer turns two triangles in a row that make an upright
// rectangle of one colour back into a rectangle copy (or fill), and a scaled
// copy of a smooth texture goes through a temporary surface from the heap.
// This walks the triangles the way SDL_RenderGeometry's software path does
// (the same pairing, the same tests, the same source and target rectangles),
// so every pair SDL would copy is copied here, through the stretched-picture
// cache; the other triangles go to SDL with indices of their own, which it
// never pairs, so it blends them in place.
void DrawContext::SubmitSoftware(SDL_Texture* tex, const Texture& texture) {
  const std::vector<SDL_Vertex>& v = out_;
  const int count = static_cast<int>(v.size()) / 3 * 3;
  int texW = 0, texH = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
  pending_.clear();
  auto flushPending = [&] {
    if (!pending_.empty())
      SDL_RenderGeometry(renderer_, tex, v.data(), static_cast<int>(v.size()), pending_.data(),
                         static_cast<int>(pending_.size()));
    pending_.clear();
  };
  // A vertex equal to one of the previous triangle's counts as that one.
  int prev[3] = {-1, -1, -1};
  int prevFirst = -1;  // index in `v` of the previous triangle's first corner
  auto remap = [&](int k) {
    if (prev[0] < 0) return k;
    for (int p : prev) {
      const SDL_Vertex &a = v[p], &b = v[k];
      if (a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
          a.tex_coord.y == b.tex_coord.y && SameColour(a, b))
        return p;
    }
    return k;
  };
  auto keepTriangle = [&](int first) {
    for (int q = 0; q < 3; ++q) pending_.push_back(first + q);
  };
  for (int i = 0; i < count; i += 3) {
    const int k0 = remap(i), k1 = remap(i + 1), k2 = remap(i + 2);
    if (prev[0] < 0) {
      prev[0] = k0, prev[1] = k1, prev[2] = k2;
      prevFirst = i;
      continue;
    }
    int common = 0;
    for (int p : prev) common += (p == k0 || p == k1 || p == k2);
    bool quad = common == 2;
    int A = -1, B = -1, C = -1, C2 = -1;
    if (quad) {
      auto X = [&](int k) { return v[k].position.x; };
      auto Y = [&](int k) { return v[k].position.y; };
      // Top-left and bottom-right corners, then the third of each triangle.
      if (X(k0) <= X(k1) && Y(k0) <= Y(k1))
        A = (X(k0) <= X(k2) && Y(k0) <= Y(k2)) ? k0 : k2;
      else
        A = (X(k1) <= X(k2) && Y(k1) <= Y(k2)) ? k1 : k2;
      if (X(k0) >= X(k1) && Y(k0) >= Y(k1))
        B = (X(k0) >= X(k2) && Y(k0) >= Y(k2)) ? k0 : k2;
      else
        B = (X(k1) >= X(k2) && Y(k1) >= Y(k2)) ? k1 : k2;
      C = (k0 != A && k0 != B) ? k0 : (k1 != A && k1 != B) ? k1 : k2;
      C2 = (prev[0] != A && prev[0] != B) ? prev[0] : (prev[1] != A && prev[1] != B) ? prev[1] : prev[2];
      auto corner = [&](int c) { return (X(A) == X(c) && Y(B) == Y(c)) || (Y(A) == Y(c) && X(B) == X(c)); };
      quad = corner(C) && corner(C2) && SameColour(v[A], v[B]) && SameColour(v[A], v[C]) && SameColour(v[A], v[C2]);
    }
    if (!quad) {
      keepTriangle(prevFirst);
      prev[0] = k0, prev[1] = k1, prev[2] = k2;
      prevFirst = i;
      continue;
    }
    const SDL_Color col = v[k0].color;
    SDL_Rect s{static_cast<int>(v[A].tex_coord.x * texW), static_cast<int>(v[A].tex_coord.y * texH), 0, 0};
    s.w = static_cast<int>(v[B].tex_coord.x * texW - s.x);
    s.h = static_cast<int>(v[B].tex_coord.y * texH - s.y);
    const SDL_FRect d{v[A].position.x, v[A].position.y, v[B].position.x - v[A].position.x,
                      v[B].position.y - v[A].position.y};
    if (s.w != 0 && s.h != 0) {
      int flip = 0;
      if (s.w < 0) flip |= SDL_FLIP_HORIZONTAL, s.w = -s.w, s.x -= s.w;
      if (s.h < 0) flip |= SDL_FLIP_VERTICAL, s.h = -s.h, s.y -= s.h;
      const int dw = static_cast<int>(d.w), dh = static_cast<int>(d.h);
      SDL_Texture* drawn = tex;
      const SDL_Rect* from = &s;
      if ((dw == s.w && dh == s.h && !flip) || !texture.smooth() || !ScaledCopies::Cacheable(texture, dw, dh)) {
        // SDL's own copy: 1:1 (blitted in place), blocky sampling (stretched
        // in place inside the target), or a picture the cache does not keep.
      } else if (ScaledCopies::Lookup kept = ScaledCopies::Get().Find(texture, s, dw, dh, flip); kept.picture) {
        drawn = kept.picture;
        from = nullptr;
        flip = 0;
      } else if (kept.changing && SoftwareTrianglesHold(texture.width(), texture.height(), dw, dh)) {
        // Its sizes keep changing (a growing particle is a new size every
        // frame): the two triangles, which SDL blends in place.
        keepTriangle(prevFirst);
        keepTriangle(i);
        prev[0] = -1;
        continue;
      }
      flushPending();
      SDL_SetTextureColorMod(drawn, col.r, col.g, col.b);
      SDL_SetTextureAlphaMod(drawn, col.a);
      if (flip)
        SDL_RenderCopyExF(renderer_, drawn, from, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
      else
        SDL_RenderCopyF(renderer_, drawn, from, &d);
    } else if (d.w != 0 && d.h != 0) {
      flushPending();
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
      SDL_RenderFillRectF(renderer_, &d);
    }
    prev[0] = -1;
  }
  if (prev[0] >= 0) keepTriangle(prevFirst);
  flushPending();
}

void DrawContext::EmitTriangleWrapped(const Vertex& a, const Vertex& b, const Vertex& c, bool wrap) {
  Vec2 pa = mvp_.Apply(a.position), pb = mvp_.Apply(b.position), pc = mvp_.Apply(c.position);
  float minU = std::min({a.uv.x, b.uv.x, c.uv.x}), maxU = std::max({a.uv.x, b.uv.x, c.uv.x});
  float minV = std::min({a.uv.y, b.uv.y, c.uv.y}), maxV = std::max({a.uv.y, b.uv.y, c.uv.y});
  int u0 = static_cast<int>(std::floor(minU)), u1 = static_cast<int>(std::ceil(maxU));
  int v0 = static_cast<int>(std::floor(minV)), v1 = static_cast<int>(std::ceil(maxV));
  if (u1 <= u0) u1 = u0 + 1;
  if (v1 <= v0) v1 = v0 + 1;
  if (!wrap || (u1 - u0 == 1 && v1 - v0 == 1)) {
    Vec2 off = wrap ? Vec2{static_cast<float>(u0), static_cast<float>(v0)} : Vec2{};
    PushVertex(pa, a.color, a.uv - off);
    PushVertex(pb, b.color, b.uv - off);
    PushVertex(pc, c.color, c.uv - off);
    return;
  }
  if ((u1 - u0) * (v1 - v0) > kMaxCellsPerTriangle) {
    // Too many repeats to cut: stretch once rather than draw nothing.
    PushVertex(pa, a.color, {0, 0});
    PushVertex(pb, b.color, {1, 0});
    PushVertex(pc, c.color, {1, 1});
    return;
  }
  ClipVert tri[3] = {{pa, a.color, a.uv}, {pb, b.color, b.uv}, {pc, c.color, c.uv}};
  ClipVert bufA[16], bufB[16];
  for (int cu = u0; cu < u1; ++cu) {
    for (int cv = v0; cv < v1; ++cv) {
      // A triangle clipped by four half-planes has at most 7 corners.
      int n = ClipPolygon(tri, 3, bufA, 0, static_cast<float>(cu), 1);
      n = ClipPolygon(bufA, n, bufB, 0, static_cast<float>(cu + 1), -1);
      n = ClipPolygon(bufB, n, bufA, 1, static_cast<float>(cv), 1);
      n = ClipPolygon(bufA, n, bufB, 1, static_cast<float>(cv + 1), -1);
      if (n < 3) continue;
      Vec2 off{static_cast<float>(cu), static_cast<float>(cv)};
      for (int i = 1; i + 1 < n; ++i) {
        PushVertex(bufB[0].pos, bufB[0].color, bufB[0].uv - off);
        PushVertex(bufB[i].pos, bufB[i].color, bufB[i].uv - off);
        PushVertex(bufB[i + 1].pos, bufB[i + 1].color, bufB[i + 1].uv - off);
      }
    }
  }
}

void DrawContext::DrawGeometry(Texture* texture, const Affine2& model, std::span<const Vertex> vertices,
                               std::span<const int> indices, Color tint) {
  if (!renderer_) return;
  SDL_Texture* tex = texture ? texture->Handle() : nullptr;
  if (texture && !tex) return;  // upload failed (logged by the texture)
  mvp_ = view_ * model;
  const int n = static_cast<int>(vertices.size());
  const bool wrap = tex != nullptr;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    int ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
    if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) continue;  // bad mesh data: skip the triangle
    Vertex a = vertices[ia], b = vertices[ib], c = vertices[ic];
    a.color = Mul(a.color, tint);
    b.color = Mul(b.color, tint);
    c.color = Mul(c.color, tint);
    EmitTriangleWrapped(a, b, c, wrap);
  }
  FlushTriangles(tex, texture);
}

// A copy of whole texture pixels onto an axis-aligned pixel rectangle looks
// the same as the two triangles and costs SDL's software renderer a blit.
bool DrawContext::TryRectCopy(SDL_Texture* tex, const Texture& texture, const Affine2& model, Rect r, Color tint,
                              Rect uv, bool checkOnly) {
  if (!rectFastPath_) return false;
  const Affine2 m = view_ * model;
  // Pixel y runs down: unmirrored means a > 0 and d < 0.
  if (m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d < 0)) return false;
  if (uv.x < 0 || uv.y < 0 || uv.xMax() > 1 || uv.yMax() > 1) return false;
  const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
  const float src[4] = {uv.x * tw, (1 - uv.yMax()) * th, uv.width * tw, uv.height * th};
  int isrc[4];
  for (int i = 0; i < 4; ++i) {
    float v = std::round(src[i]);
    if (std::fabs(v - src[i]) > 0.01f) return false;
    isrc[i] = static_cast<int>(v);
  }
  // A region with no width (a 9-slice whose borders meet) stretches the one
  // texel row or column at its place, as the triangles would sample it.
  const int tws = texture.width(), ths = texture.height();
  if (tws <= 0 || ths <= 0) return false;
  if (isrc[2] <= 0) isrc[0] = std::clamp(isrc[0], 0, tws - 1), isrc[2] = 1;
  if (isrc[3] <= 0) isrc[1] = std::clamp(isrc[1], 0, ths - 1), isrc[3] = 1;
  if (checkOnly) return true;
  Vec2 tl = m.Apply({r.x, r.yMax()}), br = m.Apply({r.xMax(), r.y});
  SDL_Rect s{isrc[0], isrc[1], isrc[2], isrc[3]};
  // Edges snap to whole pixels, the same way for neighbours, so the cells of
  // a 9-slice meet without a doubled or missing column.
  float x0 = std::round(tl.x), y0 = std::round(tl.y), x1 = std::round(br.x), y1 = std::round(br.y);
  if (x1 <= x0 || y1 <= y0) return true;  // thinner than a pixel: nothing to show
  SDL_FRect d{x0, y0, x1 - x0, y1 - y0};
  const int dw = static_cast<int>(d.w), dh = static_cast<int>(d.h);
  const SDL_Rect* from = &s;
  if (software_ && texture.smooth() && (dw != s.w || dh != s.h)) {
    // SDL's software renderer would stretch a smooth texture through a
    // temporary surface on every copy: draw the same stretched pixels, kept.
    ScaledCopies::Lookup kept = ScaledCopies::Get().Find(texture, s, dw, dh);
    if (kept.picture) {
      tex = kept.picture;
      from = nullptr;
    } else if (kept.changing && SoftwareTrianglesHold(tws, ths, dw, dh)) {
      // Its size keeps changing (a scale tween): two triangles, blended in
      // place. Six corners of their own, so SDL does not pair them back into
      // a scaled copy.
      const Vec2 p[4] = {m.Apply({r.x, r.yMax()}), m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMax(), r.y}),
                         m.Apply({r.x, r.y})};
      const SDL_FPoint t[4] = {{uv.x, 1 - uv.yMax()}, {uv.xMax(), 1 - uv.yMax()}, {uv.xMax(), 1 - uv.y},
                               {uv.x, 1 - uv.y}};
      const SDL_Color c{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
      SDL_Vertex v[6];
      int n = 0;
      for (int q : {0, 1, 2, 0, 2, 3}) v[n++] = {{p[q].x, p[q].y}, c, t[q]};
      static constexpr int idx[6] = {0, 1, 2, 3, 4, 5};
      SDL_RenderGeometry(renderer_, tex, v, 6, idx, 6);
      return true;
    }
  }
  SDL_SetTextureColorMod(tex, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
  SDL_SetTextureAlphaMod(tex, ToByte(tint.a));
  // An opaque picture drawn untinted covers what is below: copying it
  // without blending is the same picture at a fraction of the cost (the
  // chapter scenery fills the whole screen).
  const bool copyOnly = texture.Opaque() && ToByte(tint.a) == 255;
  if (copyOnly) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_RenderCopyF(renderer_, tex, from, &d);
  if (copyOnly) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  return true;
}

void DrawContext::DrawQuad(Texture* texture, const Affine2& model, Rect r, Color tint, Rect uv) {
  if (texture && renderer_) {
    SDL_Texture* tex = texture->Handle();
    if (!tex) return;  // upload failed (logged by the texture)
    if (TryRectCopy(tex, *texture, model, r, tint, uv)) return;
  } else if (renderer_ && rectFastPath_) {
    // A solid rectangle: a blended fill, snapped to whole pixels like the copies.
    const Affine2 m = view_ * model;
    if (m.b == 0 && m.c == 0) {
      Vec2 p = m.Apply({r.x, r.y}), q = m.Apply({r.xMax(), r.yMax()});
      float x0 = std::round(std::min(p.x, q.x)), x1 = std::round(std::max(p.x, q.x));
      float y0 = std::round(std::min(p.y, q.y)), y1 = std::round(std::max(p.y, q.y));
      if (x1 > x0 && y1 > y0) {
        SDL_FRect d{x0, y0, x1 - x0, y1 - y0};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a));
        SDL_RenderFillRectF(renderer_, &d);
      }
      return;
    }
  }
  const Vertex v[4] = {{{r.x, r.y}, tint, {uv.x, uv.y}},
                       {{r.xMax(), r.y}, tint, {uv.xMax(), uv.y}},
                       {{r.xMax(), r.yMax()}, tint, {uv.xMax(), uv.yMax()}},
                       {{r.x, r.yMax()}, tint, {uv.x, uv.yMax()}}};
  static constexpr int idx[6] = {0, 1, 2, 0, 2, 3};
  DrawGeometry(texture, model, v, idx);
}

void DrawContext::DrawSprite(const Sprite& s, const Affine2& model, Color tint) {
  Vec2 size = s.Size();
  DrawQuad(s.texture.get(), model, {-s.pivot.x * size.x, -s.pivot.y * size.y, size.x, size.y}, tint, s.UvRect());
}

void DrawContext::DrawSliced(const Sprite& s, const Affine2& model, Rect r, Color tint) {
  if (!s.texture) return;
  Rect uv = s.UvRect();
  float ppu = s.pixelsPerUnit;
  // Border widths in world units; shrunk together when the rect is too small.
  float l = s.border.left / ppu, rt = s.border.right / ppu, b = s.border.bottom / ppu, t = s.border.top / ppu;
  if (l + rt > r.width && l + rt > 0) {
    float k = r.width / (l + rt);
    l *= k;
    rt *= k;
  }
  if (b + t > r.height && b + t > 0) {
    float k = r.height / (b + t);
    b *= k;
    t *= k;
  }
  const float xs[4] = {r.x, r.x + l, r.xMax() - rt, r.xMax()};
  const float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
  float tw = static_cast<float>(s.texture->width()), th = static_cast<float>(s.texture->height());
  const float us[4] = {uv.x, uv.x + s.border.left / tw, uv.xMax() - s.border.right / tw, uv.xMax()};
  const float vs[4] = {uv.y, uv.y + s.border.bottom / th, uv.yMax() - s.border.top / th, uv.yMax()};
  if (renderer_ && rectFastPath_) {
    SDL_Texture* tex = s.texture->Handle();
    if (!tex) return;
    // All nine cells as copies, or none: checked first, so no cell is drawn twice.
    bool fits = true;
    for (int pass = 0; pass < 2 && fits; ++pass)
      for (int j = 0; j < 3 && fits; ++j)
        for (int i = 0; i < 3 && fits; ++i) {
          if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;  // a border shrunk to nothing
          Rect cellUv{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
          Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
          fits = TryRectCopy(tex, *s.texture, model, cell, tint, cellUv, pass == 0);
        }
    if (fits) return;
  }
  Vertex v[16];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) v[j * 4 + i] = {{xs[i], ys[j]}, tint, {us[i], vs[j]}};
  int idx[54];
  int k = 0;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      int a = j * 4 + i;
      const int quad[6] = {a, a + 1, a + 5, a, a + 5, a + 4};
      for (int q : quad) idx[k++] = q;
    }
  // UVs stay inside the sprite's own region: no repeat cutting needed.
  DrawGeometry(s.texture.get(), model, v, std::span<const int>(idx, k));
}

void DrawContext::DrawTiled(const Sprite& s, const Affine2& model, Rect r, Color tint) {
  if (!s.texture) return;
  Vec2 tile = s.Size();
  if (tile.x <= 0 || tile.y <= 0 || r.width <= 0 || r.height <= 0) return;
  Rect uv = s.UvRect();
  scratch_.clear();
  scratchIdx_.clear();
  int cols = static_cast<int>(std::ceil(r.width / tile.x - 1e-4f));
  int rows = static_cast<int>(std::ceil(r.height / tile.y - 1e-4f));
  if (cols * rows > kMaxCellsPerTriangle) {
    DrawQuad(s.texture.get(), model, r, tint, uv);
    return;
  }
  SDL_Texture* tex = renderer_ ? s.texture->Handle() : nullptr;
  if (renderer_ && !tex) return;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      float x0 = r.x + i * tile.x, y0 = r.y + j * tile.y;
      float w = std::min(tile.x, r.xMax() - x0), h = std::min(tile.y, r.yMax() - y0);
      float fu = w / tile.x, fv = h / tile.y;
      // Whole tiles (and cut ones that end on a texel) are copies; the rest triangles.
      if (tex && TryRectCopy(tex, *s.texture, model, {x0, y0, w, h}, tint, {uv.x, uv.y, uv.width * fu, uv.height * fv}))
        continue;
      int base = static_cast<int>(scratch_.size());
      scratch_.push_back({{x0, y0}, tint, {uv.x, uv.y}});
      scratch_.push_back({{x0 + w, y0}, tint, {uv.x + uv.width * fu, uv.y}});
      scratch_.push_back({{x0 + w, y0 + h}, tint, {uv.x + uv.width * fu, uv.y + uv.height * fv}});
      scratch_.push_back({{x0, y0 + h}, tint, {uv.x, uv.y + uv.height * fv}});
      for (int q : {0, 1, 2, 0, 2, 3}) scratchIdx_.push_back(base + q);
    }
  DrawGeometry(s.texture.get(), model, scratch_, scratchIdx_);
}

void DrawContext::SetClipRect(std::optional<Rect> worldRect) {
  if (!renderer_) return;
  if (!worldRect) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  Rect w = *worldRect;
  Vec2 c[4] = {view_.Apply({w.x, w.y}), view_.Apply({w.xMax(), w.y}), view_.Apply({w.xMax(), w.yMax()}),
               view_.Apply({w.x, w.yMax()})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  SDL_Rect px{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
              std::max(0, static_cast<int>(std::ceil(x1) - std::floor(x0))),
              std::max(0, static_cast<int>(std::ceil(y1) - std::floor(y0)))};
  SDL_RenderSetClipRect(renderer_, &px);
}

Vec2 DrawContext::DrawText(std::string_view utf8, const TextStyle& style, const Affine2& model, Rect box, Color color) {
  return TextDrawer::Draw(*this, utf8, style, model, box, color);
}

Vec2 DrawContext::MeasureText(std::string_view utf8, const TextStyle& style, float boxWidth, float modelScale) {
  return TextDrawer::Measure(*this, utf8, style, boxWidth, modelScale);
}

}  // namespace bt
