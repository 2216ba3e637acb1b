// A rope: a chain of small hinged links between two end points, drawn as one
// textured line. During the first second of play each end may fasten to the
// body it overlaps. An unfastened start stays pinned where it was placed (its
// hinge holds it to the world); an unfastened end hangs free. In pole mode
// there are no links: the end is hinged straight to the start, a rigid stick.
#pragma once

#include <vector>

#include "level/objects/Primitives.h"

namespace bt {

class Collider2D;
class LineRenderer;
class Node;
class Rigidbody2D;

class Rope : public Primitives {
 public:
  /// Game seconds after the record is applied during which the ends may fasten.
  static constexpr float kBindWindow = 1;
  /// Mass of one link, kilograms.
  static constexpr float kLinkMass = 0.2f;

  // --- fields, in declaration order ------------------------------------------
  /// Draws the rope through every chain point, in the rope's local space (child "Line").
  LineRenderer* line = nullptr;
  /// The two end points (children "Start" and "End").
  Node* start = nullptr;
  Node* end = nullptr;
  /// Pole mode: no links.
  bool isPole = false;
  /// Spacing of the links, world units.
  float PreDis = 0.3f;
  /// Whether each end may still fasten to a body.
  bool startCanBind = true;
  bool endCanBind = true;
  /// Selectable body along the rope, made in an editing stage only ("editColider").
  Node* editCollider = nullptr;
  /// The chain in order: the start's body, the links, the end's body.
  std::vector<Rigidbody2D*> points;

  void Awake() override;
  /// The pole toggle and a handle on each end; no delete button (the ends are dragged on it).
  const PropertySheet& EditableProperties() const override;
  /// The common keys, "isPole" and "vec"; builds the chain and starts fastening.
  Result<bool> Deserialization(const bt::Json& record) override;
  /// The common keys, "isPole", then "vec" from the ends' current local positions.
  std::string Serialize() override;
  /// Redraws the line (play) or the straight editing line and its collider.
  void LateUpdate() override;

  /// Builds the links between the ends, hinges the end to the chain and draws it.
  void DrawRope();
  /// The line through the chain points' local positions.
  void LineRenderDraw();
  /// Makes or moves the editing collider along start-end.
  void SetEditCollider();
  /// Fastens point's hinge to the collider's body; false for a collider
  /// tagged "Rope" or without a body.
  bool RopeBind(Node* point, Collider2D* collider);
  void StartPointRopeBind(Collider2D* collider);
  void EndPointRopeBind(Collider2D* collider);

  /// The link count n of the last DrawRope (distance / PreDis; 1 in pole mode).
  float LinkSpan() const { return linkSpan_; }

 private:
  void DisableEndColliders();
  void ClearChain();
  float linkSpan_ = 0;
  bool built_ = false;
  Vec2 editStart_{1e9f, 1e9f}, editEnd_{1e9f, 1e9f};
};

}  // namespace bt
