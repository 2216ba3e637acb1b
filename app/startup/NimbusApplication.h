// The framework base of the start-up object: the one object of the first
// scene, alive for the whole run. It takes the fixed name the native host
// addresses, keeps a single instance, owns the effect player, answers the
// menu key with the host's quit dialog and hands focus changes to its
// subclass.
//
// Creation: add the subclass to a node; its wake-up renames the node and runs
// SuperOnAwake, which should call the base version (NimbusApplication::SuperOnAwake).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace bt {

class NimbusApplication : public Component {
 public:
  /// The name the native host finds the start-up object by.
  static constexpr const char* kObjectName = "NimbusApplication";
  /// The frame rate the start-up asks for.
  static constexpr int kTargetFrameRate = 60;

  /// The one start-up object, while it lives.
  static inline NimbusApplication* s_instance = nullptr;

  /// The host's notifications arrive here as text (ad and video events on a
  /// phone). The desktop host reports through HostListener instead, so this
  /// only records what came in.
  virtual void Native_Callback(const std::string& message);

  /// The application gained (true) or lost (false) the input focus. The
  /// game's window loop calls it; tests call it directly.
  virtual void OnApplicationFocus(bool hasFocus) {}
  /// The application went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool paused) {}

  void Awake() final;
  void Start() final;
  void LateUpdate() final;
  void OnDestroy() override;

  /// True when this object is the one recorded in s_instance (a second one is refused).
  bool IsTheInstance() const { return s_instance == this; }

 protected:
  /// Creation hook; the base sets the frame rate, records the instance, adds
  /// the effect player and keeps the object across scene loads. A second
  /// start-up object gets an error and is left inert.
  virtual void SuperOnAwake();
  virtual void SuperOnStart() {}
  virtual void SuperLateUpdate() {}
};

}  // namespace bt
