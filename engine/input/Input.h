// Pointer and keyboard state for the current frame. Fed by the window's
// events, or by scripted input in headless runs and tests. Screen positions
// are in pixels with the origin at the bottom-left, y up.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace bt {

enum class Key {
  Unknown, Escape, Back, Menu, Delete, Backspace, Return, Space, Tab,
  LeftControl, RightControl, LeftShift, RightShift,
  Left, Right, Up, Down,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Count
};

/// One raw input happening, queued and applied at the start of a frame.
struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text, Scroll } type;
  Vec2 position{};   // screen pixels, bottom-left origin
  Key key = Key::Unknown;
  std::string text;  // typed text (Text events)
  float scroll = 0;
};

class Input : public EngineSystem {
 public:
  int Order() const override { return -100; }
  void PreUpdate() override;

  /// The input system of the running engine (created on first use).
  static Input& Get();

  // --- what game code reads ------------------------------------------------
  static bool GetMouseButtonDown(int button = 0);
  static bool GetMouseButton(int button = 0);
  static bool GetMouseButtonUp(int button = 0);
  static Vec2 mousePosition();
  static bool GetKeyDown(Key k);
  static bool GetKey(Key k);
  static bool GetKeyUp(Key k);
  /// Text typed this frame (for text fields).
  static const std::string& InputString();
  static float ScrollDelta();
  /// When false only the first pointer counts (the start-up turns multi-touch off).
  static void SetMultiTouchEnabled(bool on) { Get().multiTouch_ = on; }
  static bool MultiTouchEnabled() { return Get().multiTouch_; }

  // --- feeding it ----------------------------------------------------------
  void Queue(InputEvent e) {
    if (onQueued) onQueued(e);
    queue_.push_back(std::move(e));
  }
  /// Sees every event as it is queued, from the window or a script (the
  /// game's input recorder).
  std::function<void(const InputEvent&)> onQueued;
  /// Scripted pointer: each call becomes a queued event; a press and a
  /// release are never applied in the same frame, so a tap takes two frames.
  void Press(Vec2 screen) { Queue({InputEvent::Type::PointerDown, screen}); }
  void Move(Vec2 screen) { Queue({InputEvent::Type::PointerMove, screen}); }
  void Release() { Queue({InputEvent::Type::PointerUp, pointer_}); }
  void Release(Vec2 screen) { Queue({InputEvent::Type::PointerUp, screen}); }
  void KeyPress(Key k) {
    Queue({InputEvent::Type::KeyDown, {}, k});
    Queue({InputEvent::Type::KeyUp, {}, k});
  }
  void TypeText(std::string text) { Queue({InputEvent::Type::Text, {}, Key::Unknown, std::move(text)}); }
  bool HasQueued() const { return !queue_.empty(); }

  // --- frame state, for the pointer-event system -------------------------
  bool PointerDown() const { return down_; }
  bool PointerPressedThisFrame() const { return pressed_; }
  bool PointerReleasedThisFrame() const { return released_; }
  Vec2 PointerPosition() const { return pointer_; }
  /// Where the press of this frame went down; moves queued behind it in the
  /// same frame carry the pointer on, but the press belongs to this spot.
  Vec2 PointerPressPosition() const { return pressAt_; }
  Vec2 PointerDelta() const { return pointer_ - lastPointer_; }

 private:
  std::deque<InputEvent> queue_;
  Vec2 pointer_{}, lastPointer_{}, pressAt_{};
  bool down_ = false, pressed_ = false, released_ = false;
  bool keys_[static_cast<int>(Key::Count)] = {};
  bool keysDown_[static_cast<int>(Key::Count)] = {};
  bool keysUp_[static_cast<int>(Key::Count)] = {};
  std::string text_;
  float scroll_ = 0;
  bool multiTouch_ = true;
};

}  // namespace bt
