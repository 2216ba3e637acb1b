// A node of the scene graph: name, tag, layer, activation, placement,
// children and components. Nodes are owned by their parent (or, for roots, by
// the engine); everyone else holds raw pointers for the moment or WeakRef.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace bt {

class Engine;

class Node : public Object {
 public:
  /// Creates a node under `parent`, or a scene root when parent is null.
  static Node* Create(std::string name = "Node", Node* parent = nullptr);
  ~Node() override;

  std::string name;
  std::string tag = "Untagged";
  /// Layer number 0..31 (see Layers).
  int layer = 0;

  // --- hierarchy -----------------------------------------------------------
  Node* Parent() const { return parent_; }
  Node* Root();
  size_t ChildCount() const { return children_.size(); }
  Node* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  /// Moves this node under a new parent (null = scene root). With
  /// worldPositionStays the world placement is kept, else the local one.
  void SetParent(Node* parent, bool worldPositionStays = false);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Node* ancestor) const;
  /// Finds a descendant by "a/b/c" path of child names; null when absent.
  Node* Find(std::string_view path) const;
  /// As Find, but logs "node not found: PATH (relative to NODE)" when absent.
  Node* FindChecked(std::string_view path) const;
  /// First direct child with the name, or null.
  Node* FindChild(std::string_view name) const;
  /// Path of names from the root to this node ("Stage/GameObjParent/Duck").
  std::string Path() const;

  // --- activation ----------------------------------------------------------
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // --- placement (local) ---------------------------------------------------
  Vec3 LocalPosition() const { return localPos_; }
  void SetLocalPosition(Vec3 p);
  /// Rotation about z in degrees, read back as 0 <= r < 360.
  float LocalRotation() const { return Mathf::NormalizeAngle(localRot_); }
  void SetLocalRotation(float degrees);
  /// Euler angles (only z is used), z read back as 0 <= z < 360.
  Vec3 LocalEulerAngles() const { return {0, 0, LocalRotation()}; }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(e.z); }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);

  // --- placement (world) ---------------------------------------------------
  Vec3 Position() const;
  void SetPosition(Vec3 p);
  /// World rotation about z in degrees (sum along the chain), 0 <= r < 360.
  float Rotation() const;
  void SetRotation(float degrees);
  Vec3 EulerAngles() const { return {0, 0, Rotation()}; }
  /// World scale (product of local scales along the chain).
  Vec3 LossyScale() const;
  /// The world matrix (x, y only).
  const Affine2& WorldMatrix() const;
  Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }
  Vec2 TransformDirection(Vec2 local) const { return local.Rotated(Rotation()); }
  Vec2 InverseTransformDirection(Vec2 world) const { return world.Rotated(-Rotation()); }
  /// Local x and y axes in world space (unit length).
  Vec2 Right() const { return Vec2{1, 0}.Rotated(Rotation()); }
  Vec2 Up() const { return Vec2{0, 1}.Rotated(Rotation()); }
  /// Grows whenever the world placement of this node may have changed
  /// (its own or an ancestor's); lets systems notice moves made by code.
  uint64_t PlacementStamp() const { return stamp_; }

  // --- components ----------------------------------------------------------
  /// Adds a component. Its creation set-up (Awake) runs before this returns
  /// when the node is active in the hierarchy, else when it first becomes active.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    return out;
  }
  /// This node first, then descendants depth-first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  /// This node first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// Keeps this root node (and its subtree) alive across scene loads.
  void DontDestroyOnLoad();
  bool IsPersistent() const { return persistent_; }

 private:
  friend class Engine;
  friend class Component;
  Node() = default;
  Component* Attach(std::unique_ptr<Component> c);
  void MarkPlacementDirty();
  void UpdateActiveInHierarchy(bool parentActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  std::unique_ptr<Node> DetachFromOwner();

  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  Vec3 localPos_{};
  float localRot_ = 0;
  Vec3 localScale_{1, 1, 1};
  mutable Affine2 world_{};
  mutable bool worldDirty_ = true;
  uint64_t stamp_ = 1;
};

}  // namespace bt
