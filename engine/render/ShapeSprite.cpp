/*
 * Draws simple shapes into sprites on the CPU from a JSON description. FromJson() checks and fills
 * a spec, Key() turns the spec into a string, and Get() returns the cached sprite for that string
 * or rasterizes a new one. Rasterize() takes each pixel's signed distance to the shape's edge,
 * turns it into coverage and combines gradient, marks and outline. Distances and marks are
 * measured in pixels with y up from the bottom left corner, while image rows run downwards.
 */
#include "engine/render/ShapeSprite.h"

#include <cmath>
#include <map>
#include <sstream>

#include "engine/resources/JsonFields.h"

namespace bt {

namespace {
// One map for the whole process, built on first use; it keeps a reference to each sprite until
// ClearCache().
std::map<std::string, std::shared_ptr<Sprite>>& Cache() {
  static std::map<std::string, std::shared_ptr<Sprite>> m;
  return m;
}

constexpr int kMaxSide = 2048;

// Signed distance in pixels from p to the shape's edge (negative inside).
float RoundedBoxDistance(Vec2 p, Vec2 half, float r) {
  // q is measured from the centre of the corner arc: beyond it on both axes the length of q rounds
  // the corner, elsewhere the larger axis decides. With half 10 x 10 and r 4, p = (10, 0) gives q
  // = (4, -6) and 4 + 0 - 4 = 0, right on the edge.
  Vec2 q{std::fabs(p.x) - half.x + r, std::fabs(p.y) - half.y + r};
  Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float EllipseDistance(Vec2 p, Vec2 half) {
  // Scaled circle distance: exact for circles, close enough for the
  // one-pixel anti-aliasing band of ellipses.
  float k = std::min(half.x, half.y);
  // With half 20 x 10, p = (0, 12) gives n a length of 1.2 and so a distance of 2 pixels.
  Vec2 n{p.x / std::max(half.x, 1e-3f), p.y / std::max(half.y, 1e-3f)};
  return (n.Length() - 1.0f) * k;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  // t is the nearest point's place along the segment, held between its ends. The floor under the
  // divisor lets a segment of zero length act as a point.
  float t = Mathf::Clamp01(Vec2::Dot(p - a, ab) / std::max(ab.SqrLength(), 1e-9f));
  return (p - (a + ab * t)).Length();
}

float PolygonDistance(Vec2 p, const std::vector<Vec2>& pts) {
  float d = 1e9f;
  bool inside = false;
  // j starts at the last point, so the edge that closes the polygon is included.
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
    // Even-odd test: an edge that spans p.y and crosses it to the right of p flips inside, so the
    // winding direction does not matter. The first condition also rules out edges with equal y
    // values, which would divide by zero in the second.
    if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
        p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

constexpr float kTau = 6.2831853f;

// A disc with saw teeth: each tooth rises along the turn and drops sheer.
float GearDistance(Vec2 c, Vec2 half, int teeth, float depth) {
  float r = std::min(half.x, half.y);
  // turn goes from 0 to 1 around the circle and f from 0 to 1 within each tooth, so the rim climbs
  // from r - depth to r and then falls back. With r 32 and depth 8 the middle of a tooth lies at
  // 28.
  float turn = std::atan2(c.y, c.x) / kTau + 0.5f;
  float f = Mathf::Repeat(turn * std::max(teeth, 1), 1.0f);
  return c.Length() - (r - depth * (1 - f));
}

// Polygon points count from the shape's corner and are compared with p; the other kinds are
// measured from the centre and use c. The huge distance returned for too few points covers no
// pixel.
float Distance(const ShapeSpec& s, Vec2 p) {
  Vec2 half{s.width * 0.5f, s.height * 0.5f};
  Vec2 c = p - half;
  switch (s.kind) {
    case ShapeKind::Rect: return RoundedBoxDistance(c, half, 0);
    case ShapeKind::RoundedRect: return RoundedBoxDistance(c, half, std::min({s.radius, half.x, half.y}));
    case ShapeKind::Circle: return c.Length() - std::min(half.x, half.y);
    case ShapeKind::Ellipse: return EllipseDistance(c, half);
    case ShapeKind::Polygon: return s.points.size() >= 3 ? PolygonDistance(p, s.points) : 1e9f;
    case ShapeKind::Gear: return GearDistance(c, half, s.teeth, s.toothDepth);
  }
  return 1e9f;
}

// Distance from v to the nearest multiple of step.
float ToGrid(float v, float step) {
  // With step 10, v = 8 is 2 away from the next multiple.
  float m = Mathf::Repeat(v, step);
  return std::min(m, step - m);
}

// Coverage of a line whose centre is d pixels away, with an edge one pixel soft: width 2 gives 1
// at d = 0.5, 0.5 at d = 1 and 0 at d = 1.5.
float LineCover(float d, float width) { return Mathf::Clamp01(width * 0.5f - d + 0.5f); }

// The cracks of one mark: jagged lines from random points near the middle
// towards the edges, the same for the same seed.
std::vector<std::pair<Vec2, Vec2>> CrackSegments(const ShapeSpec& s, const ShapeMark& m) {
  std::vector<std::pair<Vec2, Vec2>> out;
  // Unsigned arithmetic wraps by definition, so a seed gives the same sequence on each run. rnd()
  // keeps the top 24 bits, which a float holds exactly, and returns 0 up to but not including 1.
  uint32_t state = static_cast<uint32_t>(m.seed) * 2654435761u + 12345u;
  auto rnd = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  };
  for (int i = 0; i < m.count; ++i) {
    // Braces fix the order of the two rnd() calls from left to right; as function arguments they
    // could swap and change the picture.
    Vec2 p{s.width * (0.3f + 0.4f * rnd()), s.height * (0.3f + 0.4f * rnd())};
    float dir = rnd() * kTau;
    const int steps = 5;
    for (int k = 0; k < steps; ++k) {
      dir += (rnd() - 0.5f) * 1.4f;
      // Each of the five pieces is 0.6 to 1.4 times a fifth of the length: 6 to 14 pixels for
      // length 50.
      float len = m.length / steps * (0.6f + 0.8f * rnd());
      Vec2 q{p.x + std::cos(dir) * len, p.y + std::sin(dir) * len};
      out.push_back({p, q});
      // k is tested first, so a number is drawn here only for the second piece. Adding or removing
      // a rnd() call changes everything later in the sequence.
      if (k == 1 && rnd() < 0.6f) {  // a short branch
        float bd = dir + (rnd() < 0.5f ? 0.9f : -0.9f);
        out.push_back({q, {q.x + std::cos(bd) * len * 0.7f, q.y + std::sin(bd) * len * 0.7f}});
      }
      p = q;
    }
  }
  return out;
}

// How much of mark m covers the face pixel at `face` (0..1).
float MarkCover(const ShapeSpec& s, const ShapeMark& m, Vec2 face, const std::vector<std::pair<Vec2, Vec2>>& cracks) {
  // Spacing under one pixel is raised to 1, which keeps the divisions by step finite.
  float step = std::max(m.spacing, 1.0f);
  // Repeating patterns are laid from their offset; the rest keep to the face.
  const Vec2 p = face + m.offset;
  switch (m.kind) {
    case MarkKind::Grain: {
      // Long wavy lines whose phase drifts from line to line, like planed boards.
      float row = std::floor(p.y / step);
      // Together the two waves move a line by at most 0.14 of m.length, 14 pixels for length 100.
      float wave = m.length * 0.1f * std::sin(p.x / (step * 7) + row * 1.7f) +
                   m.length * 0.04f * std::sin(p.x / (step * 2.3f) + row * 0.6f);
      return LineCover(ToGrid(p.y + wave, step), m.width);
    }
    case MarkKind::Bricks: {
      float row = std::floor(p.y / step);
      // Odd rows move by half a brick: with length 40 the shift alternates between 0 and 20.
      float shift = Mathf::Repeat(row, 2) * m.length * 0.5f;
      float d = std::min(ToGrid(p.y, step), ToGrid(p.x + shift, std::max(m.length, 1.0f)));
      return LineCover(d, m.width);
    }
    case MarkKind::Tiles: return LineCover(std::min(ToGrid(p.x, step), ToGrid(p.y, step)), m.width);
    case MarkKind::Stripes: {
      float a = m.angle * kTau / 360;
      // u is the distance across the stripes: at angle 0 it equals p.y, so they lie level, and at
      // 90 degrees they stand upright.
      float u = -p.x * std::sin(a) + p.y * std::cos(a);
      return LineCover(ToGrid(u, step), m.width);
    }
    case MarkKind::Dots: {
      float dx = ToGrid(p.x - step * 0.5f, step), dy = ToGrid(p.y - step * 0.5f, step);
      // The width acts as the dot's radius here, and the dots sit in the middle of their grid
      // cells.
      return Mathf::Clamp01(m.width - std::sqrt(dx * dx + dy * dy) + 0.5f);
    }
    case MarkKind::Swirl: {
      Vec2 c{face.x - s.width * 0.5f, face.y - s.height * 0.5f};
      float r = c.Length();
      float turn = std::atan2(c.y, c.x) / kTau;
      // Arms of an Archimedean spiral: r = step × (turn + k / count).
      float v = r / step - turn;
      float arms = static_cast<float>(std::max(m.count, 1));
      // v * arms is a whole number along each arm. Where atan2 jumps by a full turn it changes by
      // a whole number too, so no seam shows. The factor step / arms turns the fraction back into
      // pixels.
      float d = ToGrid(v * arms, 1.0f) * step / arms;
      return LineCover(d, m.width);
    }
    case MarkKind::Cracks: {
      float d = 1e9f;
      for (auto& [a, b] : cracks) d = std::min(d, SegmentDistance(face, a, b));
      return LineCover(d, m.width);
    }
    case MarkKind::Highlight: {
      float band = std::max(s.height * m.size, 1.0f);
      float top = s.height - s.outline;
      // Rises from 0 at the bottom of the band to 1 where the outline begins: height 100, size 0.3
      // and outline 2 give a ramp from y = 68 to y = 98.
      return Mathf::Clamp01((face.y - (top - band)) / band);
    }
    case MarkKind::Sheen: {
      Vec2 at{s.width * m.at.x, s.height * m.at.y};
      float radius = std::max(std::min(s.width, s.height) * m.size, 1.0f);
      float t = Mathf::Clamp01(1 - (face - at).Length() / radius);
      // Smoothstep: the slope is zero at the centre and at the rim, so the glow has no visible
      // edge.
      return t * t * (3 - 2 * t);
    }
  }
  return 0;
}

// An unknown name returns false and leaves k as it was. A new kind needs a name here, a case in
// MarkCover() and a place in the error text of FromJson().
bool ParseMark(const std::string& n, MarkKind& k) {
  static const std::pair<const char*, MarkKind> names[] = {
      {"grain", MarkKind::Grain},   {"bricks", MarkKind::Bricks},       {"tiles", MarkKind::Tiles},
      {"stripes", MarkKind::Stripes}, {"dots", MarkKind::Dots},         {"swirl", MarkKind::Swirl},
      {"cracks", MarkKind::Cracks}, {"highlight", MarkKind::Highlight}, {"sheen", MarkKind::Sheen}};
  for (auto& [name, kind] : names)
    if (n == name) {
      k = kind;
      return true;
    }
  return false;
}

bool ParseKind(const std::string& n, ShapeKind& k) {
  if (n == "rect" || n == "rectangle") k = ShapeKind::Rect;
  else if (n == "roundedRect" || n == "roundRect") k = ShapeKind::RoundedRect;
  else if (n == "circle") k = ShapeKind::Circle;
  else if (n == "ellipse") k = ShapeKind::Ellipse;
  else if (n == "polygon") k = ShapeKind::Polygon;
  else if (n == "gear") k = ShapeKind::Gear;
  else return false;
  return true;
}

Color Over(Color top, Color bottom) {
  // Straight-alpha "top over bottom".
  float a = top.a + bottom.a * (1 - top.a);
  // With both layers transparent there is no colour to recover, and ch() would divide by almost
  // zero.
  if (a <= 1e-6f) return Color::Clear();
  auto ch = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
  return {ch(top.r, bottom.r), ch(top.g, bottom.g), ch(top.b, bottom.b), a};
}
}  // namespace

Result<ShapeSpec> ShapeSpec::FromJson(const Json& j) {
  using R = Result<ShapeSpec>;
  if (!j.is_object()) return R::Fail("a shape must be a JSON object");
  ShapeSpec s;
  std::string kind = fields::String(j, "shape", "roundedRect");
  if (!ParseKind(kind, s.kind)) return R::Fail("unknown shape \"" + kind + "\" (rect, roundedRect, circle, ellipse, polygon, gear)");
  s.width = fields::Int(j, "width", 64);
  bool round = s.kind == ShapeKind::Circle || s.kind == ShapeKind::Gear;
  // Circles and gears are square unless a height is given; the other kinds fall back to 64.
  s.height = fields::Int(j, "height", round ? s.width : 64);
  // Checked before the spec can reach Rasterize(), which allocates and walks width x height
  // pixels.
  if (s.width < 1 || s.height < 1 || s.width > kMaxSide || s.height > kMaxSide)
    return R::Fail("shape size must be 1.." + std::to_string(kMaxSide) + " pixels, got " + std::to_string(s.width) +
                   " x " + std::to_string(s.height));
  s.radius = fields::Float(j, "radius", 12);
  if (auto it = j.find("points"); it != j.end() && it->is_array())
    for (auto& p : *it) s.points.push_back(fields::ToVec2(p));
  if (s.kind == ShapeKind::Polygon && s.points.size() < 3) return R::Fail("a polygon shape needs at least 3 points");
  s.teeth = fields::Int(j, "teeth", 12);
  s.toothDepth = fields::Float(j, "toothDepth", 8);
  if (s.kind == ShapeKind::Gear && s.teeth < 1) return R::Fail("a gear shape needs at least 1 tooth");
  if (auto ms = j.find("marks"); ms != j.end()) {
    if (!ms->is_array()) return R::Fail("\"marks\" must be an array");
    for (auto& mj : *ms) {
      if (!mj.is_object()) return R::Fail("a mark must be a JSON object");
      ShapeMark m;
      std::string kind = fields::String(mj, "kind", "");
      if (!ParseMark(kind, m.kind))
        return R::Fail("unknown mark \"" + kind +
                       "\" (grain, bricks, tiles, stripes, dots, swirl, cracks, highlight, sheen)");
      m.color = fields::ColorOf(mj, "color", m.color);
      m.spacing = fields::Float(mj, "spacing", m.spacing);
      m.width = fields::Float(mj, "width", m.width);
      m.length = fields::Float(mj, "length", m.length);
      m.angle = fields::Float(mj, "angle", m.angle);
      m.count = fields::Int(mj, "count", m.count);
      m.seed = fields::Int(mj, "seed", m.seed);
      m.size = fields::Float(mj, "size", m.size);
      m.at = fields::Vector2(mj, "at", m.at);
      m.offset = fields::Vector2(mj, "offset", m.offset);
      if (m.spacing <= 0 || m.width < 0) return R::Fail("a mark's spacing must be positive and its width not negative");
      s.marks.push_back(m);
    }
  }
  s.fill = fields::ColorOf(j, "fill", Color::White());
  if (auto g = j.find("gradient"); g != j.end() && g->is_object()) {
    std::string dir = fields::String(*g, "direction", "vertical");
    if (dir != "vertical" && dir != "horizontal") return R::Fail("gradient direction must be vertical or horizontal");
    s.gradient = dir == "vertical" ? GradientDirection::Vertical : GradientDirection::Horizontal;
    // The order matters: "from" replaces the plain fill, then "to" falls back to that result, so a
    // gradient that names neither is one flat colour.
    s.fill = fields::ColorOf(*g, "from", s.fill);
    s.gradientTo = fields::ColorOf(*g, "to", s.fill);
  }
  s.outline = std::max(0.0f, fields::Float(j, "outline", 0));
  s.outlineColor = fields::ColorOf(j, "outlineColor", Color::Black());
  s.pixelsPerUnit = fields::Float(j, "pixelsPerUnit", 100);
  if (s.pixelsPerUnit <= 0) return R::Fail("pixelsPerUnit must be positive");
  // Anything but an array of four leaves the border untouched; Get() works one out when its left
  // side is negative.
  if (auto b = j.find("border"); b != j.end() && b->is_array() && b->size() == 4)
    s.border = {(*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(), (*b)[3].get<float>()};
  s.pivot = fields::Vector2(j, "pivot", {0.5f, 0.5f});
  return s;
}

// Each field that affects the pixels or the sprite has to be written here. With one left out,
// Get() would return a sprite made for a different spec.
std::string ShapeSpec::Key() const {
  std::ostringstream o;
  auto col = [&](Color c) { o << c.r << ',' << c.g << ',' << c.b << ',' << c.a << ';'; };
  o << static_cast<int>(kind) << ';' << width << 'x' << height << ';' << radius << ';';
  for (auto& p : points) o << p.x << ',' << p.y << ' ';
  o << ';' << teeth << ',' << toothDepth << ';';
  for (auto& m : marks) {
    o << static_cast<int>(m.kind) << ':';
    col(m.color);
    o << m.spacing << ',' << m.width << ',' << m.length << ',' << m.angle << ',' << m.count << ',' << m.seed << ','
      << m.size << ',' << m.at.x << ',' << m.at.y << ',' << m.offset.x << ',' << m.offset.y << '|';
  }
  o << ';';
  col(fill);
  o << static_cast<int>(gradient) << ';';
  col(gradientTo);
  o << outline << ';';
  col(outlineColor);
  o << pixelsPerUnit << ';' << border.left << ',' << border.bottom << ',' << border.right << ',' << border.top << ';'
    << pivot.x << ',' << pivot.y;
  return o.str();
}

Image ShapeSprite::Rasterize(const ShapeSpec& s) {
  Image img(s.width, s.height);
  // One list per mark at the same index, empty unless the mark is cracks. They are built once here
  // because MarkCover() runs for each covered pixel.
  std::vector<std::vector<std::pair<Vec2, Vec2>>> cracks(s.marks.size());
  for (size_t i = 0; i < s.marks.size(); ++i)
    if (s.marks[i].kind == MarkKind::Cracks) cracks[i] = CrackSegments(s, s.marks[i]);
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      // With height 64, row 0 has its centre at y = 63.5.
      Vec2 p{x + 0.5f, s.height - 1 - y + 0.5f};  // pixel centre, y up
      float d = Distance(s, p);
      // A pixel whose centre lies on the edge (d = 0) is half covered; from d = -0.5 inwards it is
      // full, and from d = 0.5 outwards it is skipped.
      float cover = Mathf::Clamp01(0.5f - d);
      if (cover <= 0) continue;
      Color fill = s.fill;
      // p.y grows upwards, so a vertical gradient has the fill colour at the bottom and gradientTo
      // at the top.
      if (s.gradient == GradientDirection::Vertical) fill = Color::Lerp(s.fill, s.gradientTo, p.y / s.height);
      if (s.gradient == GradientDirection::Horizontal) fill = Color::Lerp(s.fill, s.gradientTo, p.x / s.width);
      // Marks are laid in list order, so a later one covers an earlier one.
      for (size_t i = 0; i < s.marks.size(); ++i) {
        Color mark = s.marks[i].color;
        mark.a *= MarkCover(s, s.marks[i], p, cracks[i]);
        if (mark.a > 0) fill = Over(mark, fill);
      }
      Color c = fill;
      if (s.outline > 0) {
        // The fill is the shape shrunk by the outline width, over the outline colour.
        float inner = Mathf::Clamp01(0.5f - (d + s.outline));
        Color f = fill;
        // With outline 3, a pixel 3 inside the edge has inner 0.5 and blends fill and outline
        // evenly when both are opaque.
        f.a *= inner;
        c = Over(f, s.outlineColor);
      }
      // Applied last, so fill and outline fade out together at the outer edge.
      c.a *= cover;
      img.Set(x, y, Rgba8::From(c));
    }
  }
  return img;
}

std::shared_ptr<Sprite> ShapeSprite::Get(const ShapeSpec& s) {
  auto& cache = Cache();
  std::string key = s.Key();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  Border border = s.border;
  // A negative left side asks for a computed border: far enough in to clear the corner arc and the
  // outline, plus one pixel. A rounded rectangle of 64 x 64 with radius 12 and no outline gets 13.
  // Kinds without straight stretchable sides get 0.
  if (border.left < 0) {
    float b = 0;
    if (s.kind == ShapeKind::RoundedRect) b = std::ceil(std::min({s.radius, s.width * 0.5f, s.height * 0.5f}) + 1);
    else if (s.kind == ShapeKind::Rect) b = std::ceil(s.outline + 1);
    b = std::max(b, std::ceil(s.outline + 1));
    if (s.kind == ShapeKind::Circle || s.kind == ShapeKind::Ellipse || s.kind == ShapeKind::Polygon ||
        s.kind == ShapeKind::Gear)
      b = 0;
    // Capped at half the size so that opposite borders cannot overlap: width 20 allows at most 10.
    float bx = std::min(b, std::floor(s.width * 0.5f)), by = std::min(b, std::floor(s.height * 0.5f));
    border = {bx, by, bx, by};
  }
  auto tex = std::make_shared<Texture>(Rasterize(s), "shape");
  auto sprite = Sprite::FromTexture(tex, s.pixelsPerUnit, border);
  sprite->pivot = s.pivot;
  // The cache and the callers share one sprite, so a change made to it shows up for everyone who
  // asks for an equal spec.
  cache.emplace(std::move(key), sprite);
  return sprite;
}

size_t ShapeSprite::CacheSize() { return Cache().size(); }
// Drops only the cache's references: sprites held elsewhere live on, and the next Get() of an
// equal spec makes a new one.
void ShapeSprite::ClearCache() { Cache().clear(); }

}  // namespace bt
