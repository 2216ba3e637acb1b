// The base of every window: a component on the root of the window's
// template. The window manager creates it (OpenWindow), hands it its
// arguments (Init) and forgets it when it closes.
//
// Lifecycle: wake-up (Awake, during instantiation) → "@" texts filled →
// registered → Init(args) → Start (the "fang" rule) → frames → Close.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "windows/UiUtils.h"
#include "windows/ViewArgs.h"

namespace bt {

class BaseView : public Component {
 public:
  /// Runs when the window closes, before it leaves the manager's list.
  std::function<void()> CloseCallBack;

  /// The start step: shows the node "fang" under the window root when this
  /// window's root has a canvas of its own, hides it otherwise. Windows that
  /// override Start call this first.
  void Start() override;
  /// Receives the arguments of OpenWindow; nothing in the base.
  virtual void Init(const ViewArgs& args) {}
  /// Runs CloseCallBack, leaves the manager's list, destroys the window's
  /// object. Windows that override it call this base version. A second call
  /// does nothing.
  virtual void Close();
  /// As Close, but the object is destroyed `delayTime` game seconds later
  /// (the window leaves the list at once).
  virtual void DelayClose(float delayTime);
  /// The tall-screen hook of the home, result and in-level windows; no effect here.
  virtual void OpeniPhoneX() {}

  /// The component T on the node at `namePath` below `parent`, or null.
  template <class T>
  static T* Find(const Node* parent, std::string_view namePath) {
    return Utils::Find<T>(parent, namePath);
  }
  /// The same below this window's root.
  template <class T>
  T* Find(std::string_view namePath) const {
    return Utils::Find<T>(node(), namePath);
  }

  /// True once Close or DelayClose ran.
  bool IsClosed() const { return closed_; }

 private:
  bool BeginClose();
  bool closed_ = false;
};

}  // namespace bt
