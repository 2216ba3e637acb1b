// How a piece of text is laid out: its size in world units, alignment in its
// box, wrapping and rich-text handling.
#pragma once

namespace bt {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

/// The nine anchor points of a text box ("anchor" in templates: "UpperLeft" … "LowerRight").
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextStyle {
  /// Height of one line of text (the font's em size) in world units.
  float size = 0.5f;
  HorizontalAlign hAlign = HorizontalAlign::Left;
  VerticalAlign vAlign = VerticalAlign::Top;
  /// Wraps lines to the box width (words for Latin text, any character for Chinese).
  bool wrap = false;
  /// Applies <color=...>…</color> tags; when off the tags show as typed.
  bool richText = true;
  /// Multiplier of the distance between baselines.
  float lineSpacing = 1.0f;

  void SetAnchor(TextAnchor a) {
    int i = static_cast<int>(a);
    hAlign = static_cast<HorizontalAlign>(i % 3);
    vAlign = static_cast<VerticalAlign>(i / 3);
  }
};

}  // namespace bt
