// UI text laid out in the node's rect: font size in canvas units, colour,
// one of nine alignments, wrapping, rich-text colour tags, and best fit
// (the largest size between resizeTextMinSize and resizeTextMaxSize that fits).
#pragma once

#include <string>

#include "engine/render/TextStyle.h"
#include "engine/ui/Graphic.h"

namespace bt::ui {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  /// Em size in canvas units.
  int fontSize = 28;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Wraps lines at the rect's width; otherwise lines overflow it.
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 1;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  /// The size the text takes at its font size (or best-fit size), canvas units.
  Vec2 PreferredSize(DrawContext& ctx);
  /// The font size used by the last draw or measure (differs from fontSize with best fit).
  int UsedFontSize() const { return usedSize_; }

  void DrawGraphic(DrawContext& ctx, float groupAlpha) override;

 private:
  TextStyle StyleAt(int size) const;
  int FitSize(DrawContext& ctx, Rect r, float scale);
  int usedSize_ = 0;
  std::string fitText_;
  Vec2 fitRect_{-1, -1};
  int fitFor_ = -1;
  int fitSize_ = 0;
};

}  // namespace bt::ui
