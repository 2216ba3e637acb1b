// A spring whose top plate is a rigid body of its own, starting `CompressDis`
// below its rest height; the template's joint pushes it back up. An armed
// spring ("isTrrige") holds its plate rigid until something strikes it, then
// lets go for good. The "Double" variant has two plates under one bar and
// never waits.
#pragma once

#include "level/objects/Primitives.h"

namespace bt {

class Node;
class Rigidbody2D;

class Spring : public Primitives {
 public:
  /// Rest height of a plate above the spring's origin, local units.
  static constexpr float originalDis = 3;

  /// The plate (child "Top") and its body.
  Node* topTrans = nullptr;
  Rigidbody2D* topRig = nullptr;
  /// The coil picture (child "Spring"), stretched to meet the plate.
  Node* springRendererTrans = nullptr;
  /// Second plate and coil ("Top2", "Spring2"): double spring only.
  Node* topTrans2 = nullptr;
  Rigidbody2D* topRig2 = nullptr;
  Node* springRendererTrans2 = nullptr;
  /// The bar across both plates of a double spring (child "Sprite").
  Node* doubleSprite = nullptr;
  /// Mass of each plate body, kilograms.
  float _mass = 100;
  /// How far the plate starts below its rest height, local units (editor: 0 to 2).
  float _compressDis = 0;
  /// While true the coil follows the plate every frame.
  bool isWake = true;
  /// Activated by collision: the plate stays rigid until something hits it.
  bool isTrrige = false;
  /// Two plates (the template's EditObjData.ObjData is "Double").
  bool isDouble = false;

  float Mass() const { return _mass; }
  void SetMass(float mass);
  float CompressDis() const { return _compressDis; }
  void SetCompressDis(float d);

  void Awake() override;
  std::string Serialize() override;
  /// Hit activation, plate mass and, on the slider, how far it starts compressed.
  const PropertySheet& EditableProperties() const override;
  Result<bool> Deserialization(const bt::Json& record) override;
  void SetTransform() override;
  void Sleep() override;
  void Update() override;

  /// The armed plate lets go: it becomes dynamic, for good.
  void Release();

 private:
  void StretchCoils();
};

}  // namespace bt
