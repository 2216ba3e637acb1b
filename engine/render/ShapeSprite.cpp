#include "engine/render/ShapeSprite.h"

#include <cmath>
#include <map>
#include <sstream>

#include "engine/resources/JsonFields.h"

namespace bt {

namespace {
std::map<std::string, std::shared_ptr<Sprite>>& Cache() {
  static std::map<std::string, std::shared_ptr<Sprite>> m;
  return m;
}

constexpr int kMaxSide = 2048;

// Signed distance in pixels from p to the shape's edge (negative inside).
float RoundedBoxDistance(Vec2 p, Vec2 half, float r) {
  Vec2 q{std::fabs(p.x) - half.x + r, std::fabs(p.y) - half.y + r};
  Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float EllipseDistance(Vec2 p, Vec2 half) {
  // Scaled circle distance: exact for circles, close enough for the
  // one-pixel anti-aliasing band of ellipses.
  float k = std::min(half.x, half.y);
  Vec2 n{p.x / std::max(half.x, 1e-3f), p.y / std::max(half.y, 1e-3f)};
  return (n.Length() - 1.0f) * k;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float t = Mathf::Clamp01(Vec2::Dot(p - a, ab) / std::max(ab.SqrLength(), 1e-9f));
  return (p - (a + ab * t)).Length();
}

float PolygonDistance(Vec2 p, const std::vector<Vec2>& pts) {
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
    if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
        p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

float Distance(const ShapeSpec& s, Vec2 p) {
  Vec2 half{s.width * 0.5f, s.height * 0.5f};
  Vec2 c = p - half;
  switch (s.kind) {
    case ShapeKind::Rect: return RoundedBoxDistance(c, half, 0);
    case ShapeKind::RoundedRect: return RoundedBoxDistance(c, half, std::min({s.radius, half.x, half.y}));
    case ShapeKind::Circle: return c.Length() - std::min(half.x, half.y);
    case ShapeKind::Ellipse: return EllipseDistance(c, half);
    case ShapeKind::Polygon: return s.points.size() >= 3 ? PolygonDistance(p, s.points) : 1e9f;
  }
  return 1e9f;
}

bool ParseKind(const std::string& n, ShapeKind& k) {
  if (n == "rect" || n == "rectangle") k = ShapeKind::Rect;
  else if (n == "roundedRect" || n == "roundRect") k = ShapeKind::RoundedRect;
  else if (n == "circle") k = ShapeKind::Circle;
  else if (n == "ellipse") k = ShapeKind::Ellipse;
  else if (n == "polygon") k = ShapeKind::Polygon;
  else return false;
  return true;
}

Color Over(Color top, Color bottom) {
  // Straight-alpha "top over bottom".
  float a = top.a + bottom.a * (1 - top.a);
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
  if (!ParseKind(kind, s.kind)) return R::Fail("unknown shape \"" + kind + "\" (rect, roundedRect, circle, ellipse, polygon)");
  s.width = fields::Int(j, "width", 64);
  s.height = fields::Int(j, "height", s.kind == ShapeKind::Circle ? s.width : 64);
  if (s.width < 1 || s.height < 1 || s.width > kMaxSide || s.height > kMaxSide)
    return R::Fail("shape size must be 1.." + std::to_string(kMaxSide) + " pixels, got " + std::to_string(s.width) +
                   " x " + std::to_string(s.height));
  s.radius = fields::Float(j, "radius", 12);
  if (auto it = j.find("points"); it != j.end() && it->is_array())
    for (auto& p : *it) s.points.push_back(fields::ToVec2(p));
  if (s.kind == ShapeKind::Polygon && s.points.size() < 3) return R::Fail("a polygon shape needs at least 3 points");
  s.fill = fields::ColorOf(j, "fill", Color::White());
  if (auto g = j.find("gradient"); g != j.end() && g->is_object()) {
    std::string dir = fields::String(*g, "direction", "vertical");
    if (dir != "vertical" && dir != "horizontal") return R::Fail("gradient direction must be vertical or horizontal");
    s.gradient = dir == "vertical" ? GradientDirection::Vertical : GradientDirection::Horizontal;
    s.fill = fields::ColorOf(*g, "from", s.fill);
    s.gradientTo = fields::ColorOf(*g, "to", s.fill);
  }
  s.outline = std::max(0.0f, fields::Float(j, "outline", 0));
  s.outlineColor = fields::ColorOf(j, "outlineColor", Color::Black());
  s.pixelsPerUnit = fields::Float(j, "pixelsPerUnit", 100);
  if (s.pixelsPerUnit <= 0) return R::Fail("pixelsPerUnit must be positive");
  if (auto b = j.find("border"); b != j.end() && b->is_array() && b->size() == 4)
    s.border = {(*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(), (*b)[3].get<float>()};
  s.pivot = fields::Vector2(j, "pivot", {0.5f, 0.5f});
  return s;
}

std::string ShapeSpec::Key() const {
  std::ostringstream o;
  auto col = [&](Color c) { o << c.r << ',' << c.g << ',' << c.b << ',' << c.a << ';'; };
  o << static_cast<int>(kind) << ';' << width << 'x' << height << ';' << radius << ';';
  for (auto& p : points) o << p.x << ',' << p.y << ' ';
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
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      Vec2 p{x + 0.5f, s.height - 1 - y + 0.5f};  // pixel centre, y up
      float d = Distance(s, p);
      float cover = Mathf::Clamp01(0.5f - d);
      if (cover <= 0) continue;
      Color fill = s.fill;
      if (s.gradient == GradientDirection::Vertical) fill = Color::Lerp(s.fill, s.gradientTo, p.y / s.height);
      if (s.gradient == GradientDirection::Horizontal) fill = Color::Lerp(s.fill, s.gradientTo, p.x / s.width);
      Color c = fill;
      if (s.outline > 0) {
        // The fill is the shape shrunk by the outline width, over the outline colour.
        float inner = Mathf::Clamp01(0.5f - (d + s.outline));
        Color f = fill;
        f.a *= inner;
        c = Over(f, s.outlineColor);
      }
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
  if (border.left < 0) {
    float b = 0;
    if (s.kind == ShapeKind::RoundedRect) b = std::ceil(std::min({s.radius, s.width * 0.5f, s.height * 0.5f}) + 1);
    else if (s.kind == ShapeKind::Rect) b = std::ceil(s.outline + 1);
    b = std::max(b, std::ceil(s.outline + 1));
    if (s.kind == ShapeKind::Circle || s.kind == ShapeKind::Ellipse || s.kind == ShapeKind::Polygon) b = 0;
    float bx = std::min(b, std::floor(s.width * 0.5f)), by = std::min(b, std::floor(s.height * 0.5f));
    border = {bx, by, bx, by};
  }
  auto tex = std::make_shared<Texture>(Rasterize(s), "shape");
  auto sprite = Sprite::FromTexture(tex, s.pixelsPerUnit, border);
  sprite->pivot = s.pivot;
  cache.emplace(std::move(key), sprite);
  return sprite;
}

size_t ShapeSprite::CacheSize() { return Cache().size(); }
void ShapeSprite::ClearCache() { Cache().clear(); }

}  // namespace bt
