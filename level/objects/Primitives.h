// Base of every level object: the placement a level document stores
// (position, rotation, size), the object record in and out, applying the
// placement to the node, its sprite, its "Shadow" and its collider, and
// freezing the object's physics for editing (docs/level-objects.md).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace bt {

class Node;
class Rigidbody2D;
class InteractObj;
struct PropertySheet;

class Primitives : public Component {
 public:
  /// Margin of the drop shadow around a sliced or tiled object, world units.
  static constexpr float kShadowMargin = 0.16f;

  // --- fields, in the order the system declares them ------------------------
  /// Placement position, local to the stage's object parent.
  Vec3 originalPos{0, 0, 0};
  /// Placement rotation as Euler angles in degrees; only z is ever non-zero.
  Vec3 originalRotation{0, 0, 0};
  /// Placement size: the node's local scale, or its sliced/tiled sprite's size.
  Vec3 originalScale{1, 1, 1};
  /// The variant the object was created from; written back as "prefabType".
  std::string prefabType;
  /// The object's own node (set by the creation set-up).
  Node* mTrans = nullptr;
  /// Smallest size the editor's resize accepts (0.2 on the factory's generic path).
  float minScale = 1;
  /// The record a copy is rebuilt from; set only by EntitiesFactory::CopyObj.
  bt::Json Json;
  /// The direct child "Shadow", when the template has one.
  Node* showTrans = nullptr;
  /// The object's own rigid body, when the template has one.
  Rigidbody2D* rigidbody2D = nullptr;
  /// Set once Sleep froze the object; derived kinds skip per-step work then.
  bool isSleep = false;
  /// Working value of the editor's resize.
  Vec3 size{0, 0, 0};
  /// Screen position of the object when an editor rotation started, pixels.
  Vec3 screenPostion{0, 0, 0};
  /// Screen vector from the touch to the object when a rotation started, pixels.
  Vec2 startVector{0, 0};
  /// The object's z rotation when a rotation started, degrees.
  float startAngle = 0;

  // --- virtual operations, in slot order -------------------------------------
  virtual Vec3 OriginalPos() const { return originalPos; }
  virtual Vec3 OriginalRotation() const { return originalRotation; }
  virtual void SetOriginalRotation(Vec3 euler) { originalRotation = euler; }
  virtual Vec3 OriginalScale() const { return originalScale; }
  /// Creation set-up: finds the node, "Shadow", EditObjData's size and the body.
  /// Overrides run this first.
  void Awake() override;
  /// Reads "px", "py", "sx", "sy", "r" and applies them through SetTransform.
  /// A missing key or a value that is not a number fails, naming the key.
  virtual Result<bool> Deserialization(const bt::Json& record);
  /// The common keys in their fixed order, without braces; refreshes the
  /// placement from the node first, so what is saved is what is on screen.
  virtual std::string Serialize();
  /// Applies the placement to the node, sprite, shadow and collider.
  virtual void SetTransform();
  /// Stores the position and moves the node there at once.
  virtual void SetOriginalPos(Vec3 pos);
  /// "{" + Serialize() + "}"
  virtual std::string GetJson();
  /// Freezes the object for editing: every body on it and below it turns static.
  virtual void Sleep();
  /// Rebuilds the object from `Json`, then takes the given placement.
  virtual Result<bool> CopyDeserialization(Vec3 pos, Vec3 scale, Vec3 rotation);
  // The selection frame's resize and rotate (level/objects/PrimitivesEditing.cpp).
  /// Grows the object by a world units at its left edge (negative shrinks,
  /// never below minScale); the right edge stays where it was.
  virtual void DragLeft(float a);
  virtual void DragRight(float a);
  virtual void DragUp(float a);
  virtual void DragDown(float a);
  /// Pointer press on the rotation background, screen pixels.
  virtual void StartRotate(Vec2 start);
  /// Turns the object about its screen centre by the angle the pointer swept since StartRotate.
  virtual void OnRotate(Vec2 end);
  /// The object's own x axis (cos, sin of its z angle) and y axis (-sin, cos).
  float GetXGrowX() const;
  float GetXGrowY() const;
  float GetYGrowX() const;
  float GetYGrowY() const;

  // --- additions of this code base ----------------------------------------------
  /// The kind name written as "type": the most derived class's name, except
  /// for a stand-in of a kind whose class is not registered (StandInObj).
  virtual std::string KindName() const { return TypeName(); }
  /// What the editor's property panel offers for this kind (level/objects/PropertySheet.h);
  /// nothing for a plain object. A subclass has its base's sheet unless it declares its own.
  virtual const PropertySheet& EditableProperties() const;
  /// Non-null for breakable objects (InteractObj overrides it), so the stage can
  /// list them without knowing their class.
  virtual InteractObj* AsInteractObj() { return nullptr; }

 protected:
  /// The node's placement as the record would store it: local position, local
  /// Euler angles and sprite size (sliced/tiled) or local scale.
  void RefreshPlacementFromNode();
  /// The common keys from the placement fields as they stand (no refresh).
  std::string WritePlacementKeys();
  /// Whether the object's own sprite is drawn sliced or tiled.
  bool HasSizedSprite() const;
};

}  // namespace bt
