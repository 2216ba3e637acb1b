/*
 * Turns queued events into the pointer, key and text state of one frame. Queue stores them,
 * PreUpdate clears the one-frame marks and applies events from the front, and the static getters
 * then read the result through Get. Held state (down_, keys_) lasts until a release event, while
 * pressed_, released_ and the key edges last until the next PreUpdate.
 */
#include "engine/input/Input.h"

namespace bt {

Input& Input::Get() { return *Engine::Get().GetOrAddSystem<Input>(); }

void Input::PreUpdate() {
  // Saved before any event is applied, so PointerDelta spans all moves of this frame.
  lastPointer_ = pointer_;
  pressed_ = released_ = false;
  for (int i = 0; i < static_cast<int>(Key::Count); ++i) keysDown_[i] = keysUp_[i] = false;
  text_.clear();
  scroll_ = 0;
  // Apply queued events in order until one would change a button that
  // already changed this frame: every press and release is seen for a frame.
  while (!queue_.empty()) {
    const InputEvent& e = queue_.front();
    int k = static_cast<int>(e.key);
    bool pointerEdge = e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerUp;
    bool keyEdge = e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp;
    if (pointerEdge && (pressed_ || released_)) break;
    // Checked per key, so A and B may go down in one frame, while KeyPress(A) on a key not held
    // gives down in one frame and up in the next.
    if (keyEdge && (keysDown_[k] || keysUp_[k])) break;
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        pointer_ = e.position;
        // A second press while held only moves the pointer; pressAt_ keeps the first spot.
        if (!down_) down_ = pressed_ = true, pressAt_ = e.position;
        break;
      case InputEvent::Type::PointerMove:
        pointer_ = e.position;
        break;
      case InputEvent::Type::PointerUp:
        pointer_ = e.position;
        if (down_) released_ = true;
        down_ = false;
        break;
      case InputEvent::Type::KeyDown:
        // A repeated KeyDown of a held key is no new press.
        if (!keys_[k]) keysDown_[k] = true;
        keys_[k] = true;
        break;
      case InputEvent::Type::KeyUp:
        if (keys_[k]) keysUp_[k] = true;
        keys_[k] = false;
        break;
      case InputEvent::Type::Text:
        text_ += e.text;
        break;
      case InputEvent::Type::Scroll:
        scroll_ += e.scroll;
        break;
    }
    queue_.pop_front();
  }
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && Get().pressed_; }
bool Input::GetMouseButton(int button) { return button == 0 && Get().down_; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Get().released_; }
Vec2 Input::mousePosition() { return Get().pointer_; }
bool Input::GetKeyDown(Key k) { return Get().keysDown_[static_cast<int>(k)]; }
bool Input::GetKey(Key k) { return Get().keys_[static_cast<int>(k)]; }
bool Input::GetKeyUp(Key k) { return Get().keysUp_[static_cast<int>(k)]; }
const std::string& Input::InputString() { return Get().text_; }
float Input::ScrollDelta() { return Get().scroll_; }

}  // namespace bt
