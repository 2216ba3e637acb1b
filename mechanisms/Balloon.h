// A balloon: a breakable object whose record always carries its mass. It
// rises by its template's negative gravity scale, pulls what a rope ties to
// it, and pops on a tap or on a saw (found by its tag "Balloon").
#pragma once

#include "mechanisms/InteractObj.h"

namespace bt {

class Rigidbody2D;

class Balloon : public InteractObj {
 public:
  /// The balloon's own body (found at creation set-up).
  Rigidbody2D* rig = nullptr;

  void Awake() override;
  /// InteractObj's keys; "mass" is required here.
  Result<bool> Deserialization(const bt::Json& record) override;
};

}  // namespace bt
