// A text label in the world. Its em size in world units is
// characterSize × fontSize ÷ 10; `anchor` says which point of the text block
// sits at the node's origin, `alignment` how lines align inside the block.
#pragma once

#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/TextStyle.h"

namespace bt {

class TextMesh : public Renderer {
 public:
  std::string text;
  int fontSize = 13;
  float characterSize = 0.1f;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  HorizontalAlign alignment = HorizontalAlign::Center;
  Color color = Color::White();
  float lineSpacing = 1;
  bool richText = true;

  /// Em size in world units (before the node's scale).
  float WorldSize() const { return characterSize * static_cast<float>(fontSize) / 10.0f; }
  void Draw(DrawContext& ctx) override;
};

void RegisterTextMesh();
/// Parses "UpperLeft" … "LowerRight"; false for other text.
bool ParseTextAnchor(const std::string& name, TextAnchor& out);

}  // namespace bt
