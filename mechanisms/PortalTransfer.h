// The trigger area of one portal gate: moves a body that enters it to the
// partner gate's exit point and sends it out along the partner's facing
// direction. A body in transit carries the mark "ing-" + the entry gate's
// number in front of its node's name until it leaves the exit gate's area,
// so it cannot be sent straight back.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/physics/ContactListener.h"

namespace bt {

class Node;
class Portal;

class PortalTransfer : public Component, public ContactListener {
 public:
  /// Least exit speed, units per second.
  static constexpr float minSpeed = 8;
  /// Prefix of a body in transit (followed by one digit, the entry gate's number).
  static constexpr std::string_view kTransitMark = "ing-";
  /// Sound key played when the Duck passes.
  static constexpr const char* kSound = "SFX:portal";

  /// The gate this area belongs to.
  Portal* portal = nullptr;

  /// Whether a node carries the transit mark.
  static bool InTransit(const Node& node);

  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;
};

}  // namespace bt
