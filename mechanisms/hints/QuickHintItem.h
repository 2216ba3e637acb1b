// One quick message: still for 1.5 s of real time, then it rises 2 units and
// loses 0.05 of opacity every frame until gone (20 frames). When it appears
// it pushes the message before it up by the overlap, and that one the next.
// Its plate hugs its text (a short word gets a short plate; a long text
// wraps at kMaxWidth and shrinks to stay inside kMaxHeight).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bt {

namespace ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace ui

class QuickHintItem : public Component {
 public:
  /// Resource path of a message's node tree (the "Board" of the window is a copy of it).
  static constexpr const char* kItemTemplate = "UI/Prefab/QuickHintItem";
  /// Seconds a message stays still.
  static constexpr float waitS = 1.5f;
  /// Opacity lost per frame while fading.
  static constexpr float perCutA = 0.05f;
  /// The plate's size limits, canvas units of the window.
  static constexpr Vec2 kMinSize{320, 110}, kMaxSize{1100, 260};

  /// The message node.
  Node* go = nullptr;
  /// Its rect's height, canvas units.
  float height = 0;
  /// The background.
  ui::Image* image = nullptr;
  /// The child "Lb_description".
  ui::Text* text = nullptr;
  /// The message shown before this one.
  QuickHintItem* last = nullptr;
  /// Real seconds shown so far.
  float hasGoneS = 0;
  /// Upward step per frame while fading, canvas units.
  Vec3 riseSpeed{0, 2, 0};
  /// Fades the message.
  ui::CanvasGroup* canv = nullptr;
  /// Set when the message is gone.
  bool IsDestroy = false;

  /// A new message from `templ` under `parent` with `content`; null when the
  /// template or the parent is missing or the message cannot be built.
  static QuickHintItem* Create(Node* templ, Node* parent, QuickHintItem* last, const std::string& content);

  /// Sizes the plate to its text within kMinSize..kMaxSize.
  void FitToText();
  /// Starts its still time again, back at the column's origin, fully opaque.
  void Reset();
  /// Makes room: pushes `last` up until the two no longer overlap, and so on up the stack.
  void CheakLast();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Opacity now (1 without a canvas group).
  float Alpha() const;
  /// The text shown.
  std::string Text() const;

 private:
  /// Messages that point at this one as their `last`, so they forget it when it goes.
  QuickHintItem* newer_ = nullptr;
};

}  // namespace bt
