#include "engine/physics/ShapeUtil.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bt::shapes {

namespace {
constexpr float kWeld = 0.5f * b2_linearSlop;
constexpr float kMinArea = 1e-6f;

bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  float d1 = Vec2::Cross(b - a, p - a), d2 = Vec2::Cross(c - b, p - b), d3 = Vec2::Cross(a - c, p - c);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// Ear clipping of a counter-clockwise simple polygon.
std::vector<std::vector<Vec2>> Triangulate(std::vector<Vec2> v) {
  std::vector<std::vector<Vec2>> tris;
  size_t guard = v.size() * v.size() + 8;
  while (v.size() > 3 && guard-- > 0) {
    size_t n = v.size();
    bool clipped = false;
    for (size_t i = 0; i < n; ++i) {
      Vec2 a = v[(i + n - 1) % n], b = v[i], c = v[(i + 1) % n];
      if (Vec2::Cross(b - a, c - b) <= 0) continue;  // reflex or flat corner
      bool inside = false;
      for (size_t k = 0; k < n && !inside; ++k) {
        if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
        inside = PointInTriangle(v[k], a, b, c);
      }
      if (inside) continue;
      tris.push_back({a, b, c});
      v.erase(v.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple; keep what we have
  }
  if (v.size() == 3) tris.push_back(v);
  return tris;
}

// Merges triangle t into piece p when they share an edge and stay convex.
bool TryMerge(std::vector<Vec2>& piece, const std::vector<Vec2>& t) {
  if (piece.size() >= static_cast<size_t>(b2_maxPolygonVertices)) return false;
  size_t n = piece.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = piece[i], b = piece[(i + 1) % n];
    for (int k = 0; k < 3; ++k) {
      // The triangle runs the shared edge the other way (b -> a).
      if (t[k] == b && t[(k + 1) % 3] == a) {
        std::vector<Vec2> merged(piece.begin(), piece.begin() + static_cast<long>(i) + 1);
        merged.push_back(t[(k + 2) % 3]);
        merged.insert(merged.end(), piece.begin() + static_cast<long>(i) + 1, piece.end());
        if (!IsConvex(merged)) return false;
        piece = std::move(merged);
        return true;
      }
    }
  }
  return false;
}
}  // namespace

float SignedArea(std::span<const Vec2> p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
  return 0.5f * a;
}

bool IsConvex(const std::vector<Vec2>& p) {
  size_t n = p.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i)
    if (Vec2::Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]) < -1e-7f) return false;
  return true;
}

std::vector<Vec2> Weld(const std::vector<Vec2>& points, bool closed) {
  std::vector<Vec2> out;
  for (Vec2 p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (!out.empty() && (p - out.back()).SqrLength() < kWeld * kWeld * 4) continue;
    out.push_back(p);
  }
  if (closed && out.size() > 1 && (out.front() - out.back()).SqrLength() < kWeld * kWeld * 4) out.pop_back();
  return out;
}

std::vector<Vec2> ConvexHull(std::vector<Vec2> points) {
  std::vector<Vec2> hull;
  ConvexHull(points, hull);
  return hull;
}

void ConvexHull(std::vector<Vec2>& points, std::vector<Vec2>& hull) {
  hull.clear();
  std::erase_if(points, [](Vec2 p) { return !std::isfinite(p.x) || !std::isfinite(p.y); });
  std::sort(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (points.size() < 3) {
    hull.assign(points.begin(), points.end());
    return;
  }
  // A corner that turns by less than this sine is taken as straight.
  constexpr float kStraight = 1e-4f;
  auto turnsLeft = [](Vec2 a, Vec2 b, Vec2 c) {
    Vec2 ab = b - a, bc = c - b;
    return Vec2::Cross(ab, bc) > kStraight * ab.Length() * bc.Length();
  };
  // Andrew's monotone chain: the lower hull left to right, the upper back.
  for (int pass = 0; pass < 2; ++pass) {
    const size_t floor = hull.size();
    for (size_t k = 0; k < points.size(); ++k) {
      Vec2 p = pass == 0 ? points[k] : points[points.size() - 1 - k];
      while (hull.size() >= floor + 2 && !turnsLeft(hull[hull.size() - 2], hull.back(), p)) hull.pop_back();
      hull.push_back(p);
    }
    hull.pop_back();  // the last point starts the other half
  }
}

bool MakePolygon(std::span<const Vec2> points, b2PolygonShape& out) {
  // Welded as Weld does, into a fixed array: a polygon has at most
  // b2_maxPolygonVertices corners, so more kept points already fail.
  std::array<Vec2, b2_maxPolygonVertices> kept;
  size_t n = 0;
  for (Vec2 q : points) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
    if (n > 0 && (q - kept[n - 1]).SqrLength() < kWeld * kWeld * 4) continue;
    if (n == kept.size()) return false;
    kept[n++] = q;
  }
  if (n > 1 && (kept[0] - kept[n - 1]).SqrLength() < kWeld * kWeld * 4) --n;
  std::span<const Vec2> p(kept.data(), n);
  if (p.size() < 3) return false;
  if (std::fabs(SignedArea(p)) < kMinArea) return false;
  // Box2D's hull drops points in a line; make sure three corners survive.
  int corners = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
    if (std::fabs(Vec2::Cross(b - a, c - b)) > 1e-7f) ++corners;
  }
  if (corners < 3) return false;
  b2Vec2 v[b2_maxPolygonVertices];
  for (size_t i = 0; i < p.size(); ++i) v[i] = {p[i].x, p[i].y};
  out.Set(v, static_cast<int32>(p.size()));
  return true;
}

std::vector<std::vector<Vec2>> ConvexPieces(std::vector<Vec2> points) {
  points = Weld(points, true);
  if (points.size() < 3) return {};
  if (SignedArea(points) < 0) std::reverse(points.begin(), points.end());
  if (IsConvex(points)) {
    if (points.size() <= static_cast<size_t>(b2_maxPolygonVertices)) return {points};
    // A fan of pieces from the first corner.
    std::vector<std::vector<Vec2>> pieces;
    size_t i = 1;
    while (i + 1 < points.size()) {
      std::vector<Vec2> piece{points[0]};
      size_t end = std::min(points.size() - 1, i + b2_maxPolygonVertices - 2);
      for (size_t k = i; k <= end; ++k) piece.push_back(points[k]);
      pieces.push_back(std::move(piece));
      i = end;
    }
    return pieces;
  }
  std::vector<std::vector<Vec2>> pieces;
  for (auto& t : Triangulate(points)) {
    bool merged = false;
    for (auto it = pieces.rbegin(); it != pieces.rend() && !merged; ++it) merged = TryMerge(*it, t);
    if (!merged) pieces.push_back(t);
  }
  return pieces;
}

}  // namespace bt::shapes
