// A behaviour attached to a node. The engine calls the hooks in this order:
// Awake (creation set-up, at once when added to an active node), OnEnable,
// Start (before the first frame the component takes part in), then every
// frame FixedUpdate (per physics step), Update, LateUpdate; OnDisable and
// OnDestroy at the end.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace bt {

class Node;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  /// The node this component is attached to.
  Node* node() const { return node_; }

  bool Enabled() const { return enabled_; }
  /// Enables or disables the per-frame hooks; OnEnable/OnDisable follow.
  void SetEnabled(bool on);
  /// Enabled and its node active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool HasAwoken() const { return awoken_; }
  bool HasStarted() const { return started_; }

  /// The class name without namespaces ("Duck"); used where a record names its kind.
  virtual std::string TypeName() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Node;
  friend class Engine;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  size_t registryIndex_ = 0;
};

}  // namespace bt
