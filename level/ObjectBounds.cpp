/*
 * Measures what a node's subtree draws, by turning each enabled sprite, line and mesh into world
 * points and growing one box around them. DrawnWorldBounds runs that walk for one node,
 * StageObjectBounds repeats it for the live objects of a stage, and StageContentBounds folds the
 * results together with Union. An empty optional means nothing was drawn, which is not the same as
 * a box of zero size.
 */
#include "level/ObjectBounds.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "level/LevelStage.h"
#include "level/objects/Primitives.h"

namespace bt {

namespace {

// Stays empty until the first point, which becomes a box of zero size there. Starting from a zero
// rect instead would pull the world origin into every result.
struct Box {
  std::optional<Rect> rect;
  void Add(Vec2 p) {
    if (!rect) {
      rect = Rect{p.x, p.y, 0, 0};
      return;
    }
    // Example: a box from (0, 0) to (2, 2) given the point (5, -1) becomes x 0, y -1, width 5,
    // height 3.
    float x0 = std::min(rect->x, p.x), y0 = std::min(rect->y, p.y);
    float x1 = std::max(rect->xMax(), p.x), y1 = std::max(rect->yMax(), p.y);
    rect = Rect{x0, y0, x1 - x0, y1 - y0};
  }
  // All four corners are needed: under a rotation, two opposite ones no longer span the extent.
  void AddRect(const Affine2& m, const Rect& local) {
    Add(m.Apply({local.x, local.y}));
    Add(m.Apply({local.xMax(), local.y}));
    Add(m.Apply({local.x, local.yMax()}));
    Add(m.Apply({local.xMax(), local.yMax()}));
  }
};

void AddSprite(Box& box, const Node& node, const SpriteRenderer& sprite) {
  if (!sprite.sprite) return;
  Rect local = sprite.LocalBounds();
  // Flipping mirrors about the pivot, at the node's origin.
  if (sprite.flipX) local.x = -local.xMax();
  // Example for either axis: a local range of -1 to 3 becomes -3 to 1; the size stays 4 and only
  // the start moves.
  if (sprite.flipY) local.y = -local.yMax();
  box.AddRect(node.WorldMatrix(), local);
}

void AddLine(Box& box, const Node& node, const LineRenderer& line) {
  // The wider end counts for the whole line, and the half width is added after the transform, so
  // the node's scale does not change it here.
  float half = std::max(line.startWidth, line.endWidth) * line.widthMultiplier * 0.5f;
  for (const Vec3& p : line.Positions()) {
    Vec2 at = line.useWorldSpace ? p.xy() : node.TransformPoint(p.xy());
    box.Add({at.x - half, at.y - half});
    box.Add({at.x + half, at.y + half});
  }
}

void AddMesh(Box& box, const Node& node) {
  auto* filter = node.GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh) return;
  for (const Vec3& v : filter->sharedMesh->vertices) box.Add(node.TransformPoint(v.xy()));
}

void Collect(Box& box, const Node& node) {
  // An inactive node ends the walk for its whole subtree, while a disabled renderer below is
  // skipped alone and its node's children are still visited.
  if (!node.ActiveInHierarchy()) return;
  for (const auto& c : node.Components()) {
    if (!c->Enabled() || c->IsDestroyPending()) continue;
    if (auto* sprite = dynamic_cast<const SpriteRenderer*>(c.get())) AddSprite(box, node, *sprite);
    else if (auto* line = dynamic_cast<const LineRenderer*>(c.get())) AddLine(box, node, *line);
    else if (dynamic_cast<const MeshRenderer*>(c.get())) AddMesh(box, node);
  }
  for (size_t i = 0; i < node.ChildCount(); ++i) Collect(box, *node.GetChild(i));
}

}  // namespace

std::optional<Rect> Union(const std::optional<Rect>& a, const std::optional<Rect>& b) {
  if (!a) return b;
  if (!b) return a;
  // Both boxes are axis-aligned, so two opposite corners of b are enough.
  Box box{a};
  box.Add({b->x, b->y});
  box.Add({b->xMax(), b->yMax()});
  return box.rect;
}

std::optional<Rect> DrawnWorldBounds(const Node& node) {
  Box box;
  Collect(box, node);
  return box.rect;
}

std::vector<Rect> StageObjectBounds(const LevelStage& stage, bool withHintLabels) {
  std::vector<Rect> out;
  for (const auto& ref : stage.loadedObj) {
    Primitives* obj = ref.Get();
    if (!obj || !obj->node() || obj->node()->IsDestroyPending()) continue;
    if (!withHintLabels && obj->KindName() == "HintObj") continue;
    // An object that draws nothing adds no entry, so an index into the result is not an index into
    // loadedObj.
    if (auto box = DrawnWorldBounds(*obj->node())) out.push_back(*box);
  }
  return out;
}

std::optional<Rect> StageContentBounds(const LevelStage& stage) {
  std::optional<Rect> all;
  for (const Rect& r : StageObjectBounds(stage, false)) all = Union(all, r);
  return all;
}

}  // namespace bt
