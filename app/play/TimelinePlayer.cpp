#include "app/play/TimelinePlayer.h"

#include <cmath>
#include <limits>

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "windows/UGUIEvent.h"
#include "windows/UIManager.h"

namespace bt::play {

namespace {

// True when the pointer at this screen point would reach something of the
// interface other than the water's touch surface.
bool InterfaceCovers(Vec2 screen) {
  ui::PointerHit hit = ui::EventSystem::Get().Raycast(screen);
  if (hit.kind != ui::HitKind::UI || !hit.node) return false;
  UIManager* manager = UIManager::Inst;
  Node* surface = manager && manager->TouchEvent ? manager->TouchEvent->node() : nullptr;
  return hit.node != surface;
}

}  // namespace

Vec2 TimelinePlayer::ScreenOf(Vec2 world) {
  Camera* cam = Camera::main();
  if (!cam) return world;
  Vec3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
  return {s.x, s.y};
}

float TimelinePlayer::PourColumn(Vec2 world) {
  Camera* cam = Camera::main();
  if (!cam) return world.x;
  Vec3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
  const EngineConfig reference{};
  const int w = Screen::width(), h = Screen::height();
  if (w == reference.screenWidth && h == reference.screenHeight) return s.x;
  // The water's x a finger at this point gives on the reference screen, as
  // the emitter turns the finger into a world point ...
  const float depth = -cam->node()->Position().z;
  Screen::SetSize(reference.screenWidth, reference.screenHeight);
  Vec3 r = cam->WorldToScreenPoint({world.x, world.y, 0});
  const float want = cam->ScreenToWorldPoint({r.x, r.y, depth}).x;
  Screen::SetSize(w, h);
  // ... and the screen x on this screen that gives that very float: a world
  // point a hair off pours another stream, and the run goes its own way.
  auto pours = [&](float x) { return cam->ScreenToWorldPoint({x, s.y, depth}).x; };
  float x = s.x;
  for (int i = 0; i < 4096 && pours(x) != want; ++i)
    x = std::nextafter(x, pours(x) < want ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
  return x;
}

Vec2 TimelinePlayer::FingerFor(Vec2 world) {
  // A window opened since the last frame is placed when the frame draws;
  // place it now, as the press will find it.
  ui::Canvas::UpdateAllLayouts();
  Vec2 s = {PourColumn(world), ScreenOf(world).y};
  if (!InterfaceCovers(s)) return s;
  // Two-pixel steps down the column, then up, within the screen.
  for (float y = s.y - 2; y >= 0; y -= 2)
    if (!InterfaceCovers({s.x, y})) return {s.x, y};
  for (float y = s.y + 2; y < static_cast<float>(Screen::height()); y += 2)
    if (!InterfaceCovers({s.x, y})) return {s.x, y};
  return s;
}

Vec2 TimelinePlayer::ScreenPoint(const TimedInput& in) {
  if (in.space == TimedInput::Space::Screen) {
    Vec2 p = in.at;
    // Taken on another screen: the same place on this one.
    if (timeline_.screenWidth > 0 && timeline_.screenHeight > 0 &&
        (timeline_.screenWidth != Screen::width() || timeline_.screenHeight != Screen::height())) {
      p.x *= static_cast<float>(Screen::width()) / static_cast<float>(timeline_.screenWidth);
      p.y *= static_cast<float>(Screen::height()) / static_cast<float>(timeline_.screenHeight);
    }
    return p;
  }
  if (in.kind == TimedInput::Kind::Press) {
    pressWorld_ = in.at;
    pressScreen_ = FingerFor(in.at);
    pressed_ = true;
    return pressScreen_;
  }
  if (in.kind == TimedInput::Kind::Release && pressed_ && in.at.x == pressWorld_.x && in.at.y == pressWorld_.y)
    return pressScreen_;
  return {PourColumn(in.at), ScreenOf(in.at).y};
}

void TimelinePlayer::QueueDue(int frame) {
  Input& input = Input::Get();
  while (next_ < timeline_.inputs.size() && timeline_.inputs[next_].frame <= frame) {
    const TimedInput& in = timeline_.inputs[next_++];
    using K = TimedInput::Kind;
    switch (in.kind) {
      case K::Press: input.Press(ScreenPoint(in)); break;
      case K::Move: input.Move(ScreenPoint(in)); break;
      case K::Release:
        if (in.space == TimedInput::Space::None) input.Release();
        else input.Release(ScreenPoint(in));
        break;
      case K::KeyDown: input.Queue({InputEvent::Type::KeyDown, {}, in.key}); break;
      case K::KeyUp: input.Queue({InputEvent::Type::KeyUp, {}, in.key}); break;
      case K::Text: input.TypeText(in.text); break;
      case K::Scroll: input.Queue({InputEvent::Type::Scroll, {}, Key::Unknown, {}, in.scroll}); break;
    }
  }
}

}  // namespace bt::play
