// Geometry helpers for building Box2D shapes safely: Box2D asserts on
// degenerate polygons and chains, so everything is checked here first.
#pragma once

#include <box2d/box2d.h>

#include <functional>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace bt::shapes {

/// Makes a convex polygon of 3..8 points; false (nothing set) when the points
/// are too close together or in a line.
bool MakePolygon(std::span<const Vec2> points, b2PolygonShape& out);
/// Signed area, positive for counter-clockwise.
float SignedArea(std::span<const Vec2> points);
bool IsConvex(const std::vector<Vec2>& ccw);
/// Splits a simple polygon (any winding) into convex pieces of at most
/// b2_maxPolygonVertices corners, counter-clockwise.
std::vector<std::vector<Vec2>> ConvexPieces(std::vector<Vec2> points);
/// The convex hull of the points, counter-clockwise, without the corners that
/// turn by next to nothing: Box2D's own hull can loop on nearly collinear
/// points and abort (`m < 8`), so a polygon made from many points (a swept
/// box) goes through here first.
std::vector<Vec2> ConvexHull(std::vector<Vec2> points);
/// The same into `hull` (cleared first); `points` is sorted in place. With
/// buffers kept by the caller it allocates nothing once they have grown.
void ConvexHull(std::vector<Vec2>& points, std::vector<Vec2>& hull);
/// Drops points closer than Box2D's weld distance to the previous kept one.
std::vector<Vec2> Weld(const std::vector<Vec2>& points, bool closed);

}  // namespace bt::shapes
