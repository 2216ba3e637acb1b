// The moving belt of a conveyor: cleats that run along the belt's loop (over
// the top run, round the right wheel, back along the bottom run) at the
// surface speed of its turning wheels, so the belt visibly carries things the
// way it pushes them. Drawn only: the cleats have no bodies, and the pushing
// stays with the runs' ConveyorCollider.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace bt {

class Conveyor;
class Node;
class Sprite;

class BeltCleats : public Component {
 public:
  /// Distance between cleats along the loop, world units.
  float spacing = 0.45f;
  /// Half the loop's height: the cleats ride this far above and below the middle.
  float radius = 0.2f;
  /// Sorting order of the cleats (over the belt, under the wheels).
  int sortingOrder = 2;
  std::shared_ptr<Sprite> cleat;

  void Start() override;
  /// Runs after the conveyor turned its wheels this frame (LateUpdate).
  void LateUpdate() override;

  /// Distance travelled along the loop, clockwise, world units.
  float Travel() const { return travel_; }
  const std::vector<Node*>& Cleats() const { return cleats_; }

  static void RegisterTemplateType();

 private:
  void Build(float width);
  void Place();

  Conveyor* belt_ = nullptr;
  std::vector<Node*> cleats_;
  float width_ = -1;
  float travel_ = 0;
};

}  // namespace bt
