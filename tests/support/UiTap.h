// Touching a UI control the way a finger does: press at the centre of its
// rectangle on screen, hold two frames, release, two frames more. Header
// only, so the test executables that draw no UI do not link the UI library.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace bt::test {

/// The centre of a UI node's rectangle in screen pixels.
inline Vec2 ScreenCentreOf(Node* uiNode) {
  auto* rt = uiNode->GetComponent<ui::RectTransform>();
  Rect r = rt->WorldRect();
  Vec2 world{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  ui::Canvas* canvas = rt->canvas();
  return canvas ? canvas->WorldToScreen(world) : world;
}

inline void TapAt(Engine& engine, Vec2 at) {
  Input::Get().Press(at);
  engine.RunFrames(2);
  Input::Get().Release(at);
  engine.RunFrames(2);
}

}  // namespace bt::test
