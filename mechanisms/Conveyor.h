// A belt between two wheels: bodies on its upper run are carried one way and
// bodies touching its lower run the other way (docs/mechanisms.md, "Conveyor").
// The pushing itself is done by a ConveyorCollider on each run's node.
#pragma once

#include "level/objects/Primitives.h"

namespace bt {

class BoxCollider2D;
class SpriteRenderer;

class Conveyor : public Primitives {
 public:
  /// Wheel turn per unit of power, degrees per frame.
  static constexpr float kWheelDegreesPerFrame = 16;

  /// The wheels (children "circleleft", "circleright").
  Node* leftCircle = nullptr;
  Node* rightCircle = nullptr;
  /// Direction arrow (child "arrow"), drawn sliced so its width follows the belt.
  SpriteRenderer* arrow = nullptr;
  /// Upper and lower run of the belt (children "TopCollider", "BottomCollider").
  BoxCollider2D* topCol = nullptr;
  BoxCollider2D* bottomCol = nullptr;
  /// Belt strength: extra push in newtons and speed cap (20 units/s per unit).
  float _power = 1;
  /// True when the upper run carries bodies toward the belt's right.
  bool _isright = true;
  /// Accumulated wheel angle in degrees; only z changes.
  Vec3 rotateVec{0, 0, 0};

  float power() const { return _power; }
  void SetPower(float p) { _power = p; }
  bool IsRight() const { return _isright; }
  /// Stores the direction and points the arrow along it.
  void SetIsRight(bool right);
  /// Wheel turn in degrees per frame; negative (clockwise) for a rightward belt.
  float circleSpeed() const { return power() * (IsRight() ? -1.0f : 1.0f) * kWheelDegreesPerFrame; }

  void Awake() override;
  /// Its direction and its power.
  const PropertySheet& EditableProperties() const override;
  /// Reads "power" and "isright", then the common keys, then gives each run
  /// its pushing behaviour.
  Result<bool> Deserialization(const bt::Json& record) override;
  /// The common keys, then "power" and "isright" (0 = rightward).
  std::string Serialize() override;
  /// The base placement, then wheels at the ends, arrow and runs as wide as the belt.
  void SetTransform() override;
  /// Turns the wheels, in play and in the editor alike.
  void Update() override;
};

}  // namespace bt
