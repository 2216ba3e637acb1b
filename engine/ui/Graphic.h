// Base of everything a canvas draws (Image, RawImage, Text). A graphic
// fills its node's RectTransform rect; the canvas calls DrawGraphic in
// hierarchy order with the alpha of the canvas groups above it. A graphic
// with raycastTarget is what the pointer can hit.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/DrawContext.h"

namespace bt::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  /// Whether the pointer can hit this graphic.
  bool raycastTarget = true;

  /// The node's rect (adds a RectTransform to the node when it has none).
  RectTransform* rectTransform();
  /// The nearest canvas above (or on) the node.
  Canvas* canvas() const;

  /// A colour multiplied on top of `color` by controls (button state tints).
  void SetTransitionTint(Color c) { tint_ = c; }
  Color TransitionTint() const { return tint_; }
  /// An alpha multiplied on top (a toggle hides its check mark with it).
  void SetCrossFadeAlpha(float a) { fadeAlpha_ = a; }
  float CrossFadeAlpha() const { return fadeAlpha_; }
  /// The colour drawn: colour × tint × fade alpha × the canvas-group alpha given.
  Color DrawColor(float groupAlpha) const;

  /// Draws the graphic into its rect with the node's world matrix.
  virtual void DrawGraphic(DrawContext& ctx, float groupAlpha) = 0;
  /// Whether a point in the node's local space hits the graphic.
  virtual bool HitsLocalPoint(Vec2 local) const;

  void Awake() override;

 private:
  Color tint_ = Color::White();
  float fadeAlpha_ = 1;
  WeakRef<RectTransform> rt_;
};

}  // namespace bt::ui
