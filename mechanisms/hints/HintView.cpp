#include "mechanisms/hints/HintView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/LevelStage.h"
#include "level/ObjectBounds.h"
#include "mechanisms/InteractObj.h"
#include "profile/Utils.h"
#include "windows/UGUIEvent.h"
#include "windows/UIManager.h"

namespace bt {

namespace {

/// Seconds as the hold label shows them: one decimal ("2.0").
std::string HoldSecondsText(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(seconds));
  return text;
}

float OverlapArea(const Rect& a, const Rect& b) {
  float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

Rect Around(const std::array<Vec2, 4>& p) {
  float x0 = p[0].x, y0 = p[0].y, x1 = p[0].x, y1 = p[0].y;
  for (const Vec2& q : p) {
    x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
    x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

/// How far the rectangle reaches past the room (a rectangle in the same space).
float Overflow(const Rect& r, const Rect& room) {
  return std::max(0.0f, room.x - r.x) + std::max(0.0f, r.xMax() - room.xMax()) + std::max(0.0f, room.y - r.y) +
         std::max(0.0f, r.yMax() - room.yMax());
}

}  // namespace

Vec2 HintView::ToVector2(const std::string& text) { return HintScript::ToVector2(text); }

void HintView::Awake() {
  finger = node()->Find("finger");
  fingerImage = finger ? finger->FindChild("finger") : nullptr;
  hold = finger ? finger->FindChild("hold") : nullptr;
  if (Node* label = hold ? hold->FindChild("Text") : nullptr) holdText = label->GetComponent<ui::Text>();
  if (!finger || !fingerImage) {
    Log::Error("<color=red>HintView: the template has no finger/finger</color>");
    return;
  }
  auto* rt = fingerImage->GetComponent<ui::RectTransform>();
  if (!rt) return;
  // Real time: the finger must bounce while the game is frozen for it. It
  // moves along the hand's length, whichever way the hand is turned.
  rt->anchoredPosition = handAxis_ * (bounceShare_ * kBounceDistance);
  bounce_ = DOTo<float>([this] { return bounceShare_; },
                        [this, rt](float share) {
                          bounceShare_ = share;
                          rt->anchoredPosition = handAxis_ * (share * kBounceDistance);
                        },
                        0.0f, kBounceSeconds, fingerImage)
                .SetEase(Ease::InOutBack)
                .SetLoops(-1, LoopType::Yoyo)
                .SetIgnoreTimeScale();
}

void HintView::Init(const ViewArgs&) {
  if (finger) finger->SetActive(false);
  LevelStage* stage = LevelStage::CurStageInst;
  if (!stage) return;
  if (stage->HintStr.empty()) {
    Log::Error("<color=red>该关没有提示！</color>");
    return;
  }
  // From now on the player's taps are ignored; each step frees one object.
  for (auto& ref : stage->InteractObjs) {
    if (!ref) continue;
    if (InteractObj* obj = ref->AsInteractObj()) {
      obj->hintClick = true;
      held_.emplace_back(obj);
    }
  }
  hintArr = HintScript::SplitSteps(stage->HintStr);
  running_ = true;
}

void HintView::Update() {
  if (!running_ || pointing_ || pouring_ || done_) return;
  scriptTime_ += Time::deltaTime();
  // Several steps may fall due together; only the first one shows, since
  // its finger stops the script's clock until the player answers it.
  if (nextStep_ >= static_cast<int>(hintArr.size())) {
    done_ = true;
    return;
  }
  auto step = HintScript::ParseStep(hintArr[nextStep_]);
  if (!step) {
    Log::Error("<color=red>HintView: " + step.error() + "</color>");
    done_ = true;
    return;
  }
  if (scriptTime_ < step->time) return;
  if (step->kind == HintStep::Kind::Pour) ShowPour(nextStep_, *step);
  else ShowStep(nextStep_, step->at);
}

void HintView::ShowStep(int i, Vec2 pos) {
  shownStep_ = i;
  ++nextStep_;
  ArmTarget(pos);
  pointing_ = true;
  Time::setTimeScale(0);
  if (hold) hold->SetActive(false);
  if (finger) finger->SetActive(true);
  PlaceFinger(pos);
  if (nextStep_ >= static_cast<int>(hintArr.size())) done_ = true;
}

void HintView::ShowPour(int i, const HintStep& step) {
  shownStep_ = i;
  ++nextStep_;
  target_ = nullptr;
  pouring_ = true;
  ListenToTouches();
  if (holdText) holdText->text = Utils::GetString("hintHold", HoldSecondsText(step.holdSeconds)).value_or("");
  if (hold) hold->SetActive(true);
  if (finger) finger->SetActive(true);
  PlaceFinger(step.at);
  PlaceHoldPlate();
  if (nextStep_ >= static_cast<int>(hintArr.size())) done_ = true;
}

void HintView::PoseHand() {
  auto* at = finger ? finger->GetComponent<ui::RectTransform>() : nullptr;
  auto* picture = fingerImage ? fingerImage->GetComponent<ui::RectTransform>() : nullptr;
  Node* frame = finger ? finger->Parent() : nullptr;
  auto* area = frame ? frame->GetComponent<ui::RectTransform>() : nullptr;
  if (!at || !picture || !area) return;
  // The hand below-right of the point; mirrored, or above it, where the
  // window's edge would cut it.
  const Vec2 p = at->anchoredPosition;
  const Rect r = area->rect();
  const Rect room{r.x + kHoldPlateMargin, r.y + kHoldPlateMargin, r.width - 2 * kHoldPlateMargin,
                  r.height - 2 * kHoldPlateMargin};
  const float length = picture->sizeDelta.y + kBounceDistance, half = picture->sizeDelta.x * 0.5f;
  const float s = std::sin(kHandTilt * kDeg2Rad), c = std::cos(kHandTilt * kDeg2Rad);
  float best = -1;
  for (Vec2 axis : {Vec2{s, -c}, Vec2{-s, -c}, Vec2{s, c}, Vec2{-s, c}}) {
    Vec2 across{-axis.y, axis.x};
    Vec2 end = p + axis * length;
    float over = Overflow(Around({p + across * half, p - across * half, end + across * half, end - across * half}),
                          room);
    if (best < 0 || over < best - 0.5f) {
      best = over;
      handAxis_ = axis;
    }
    if (over <= 0) break;
  }
  // The picture hangs down from its tip: turned so that down runs along the axis.
  fingerImage->SetLocalRotation(std::atan2(handAxis_.x, -handAxis_.y) * kRad2Deg);
  picture->anchoredPosition = handAxis_ * (bounceShare_ * kBounceDistance);
  picture->ForceUpdate();
}

void HintView::PlaceHoldPlate() {
  auto* plate = hold ? hold->GetComponent<ui::RectTransform>() : nullptr;
  auto* at = finger ? finger->GetComponent<ui::RectTransform>() : nullptr;
  auto* picture = fingerImage ? fingerImage->GetComponent<ui::RectTransform>() : nullptr;
  Node* frame = finger ? finger->Parent() : nullptr;
  auto* area = frame ? frame->GetComponent<ui::RectTransform>() : nullptr;
  if (!plate || !at || !area) return;
  const Vec2 p = at->anchoredPosition;
  const Rect r = area->rect();
  const float w = plate->rect().width, h = plate->rect().height;
  const Rect room{r.x + kHoldPlateMargin, r.y + kHoldPlateMargin, r.width - 2 * kHoldPlateMargin,
                  r.height - 2 * kHoldPlateMargin};

  // What the plate should leave uncovered, in the frame's space: the point's
  // ring, the hand and the level's objects (labels included: they are read too).
  const float ring = 80;
  const Rect spot{p.x - ring, p.y - ring, 2 * ring, 2 * ring};
  std::optional<Rect> hand;
  if (picture) {
    auto corners = picture->GetWorldCorners();
    for (Vec2& q : corners) q = frame->InverseTransformPoint(q);
    hand = Around(corners);
  }
  std::vector<Rect> objects;
  Camera* main = Camera::main();
  ui::Canvas* canvas = at->canvas();
  if (LevelStage* stage = LevelStage::CurStageInst; stage && main && canvas)
    for (const Rect& b : StageObjectBounds(*stage, true)) {
      std::array<Vec2, 4> q{Vec2{b.x, b.y}, Vec2{b.xMax(), b.y}, Vec2{b.x, b.yMax()}, Vec2{b.xMax(), b.yMax()}};
      for (Vec2& v : q)
        v = frame->InverseTransformPoint(canvas->ScreenToWorld(main->WorldToScreenPoint({v.x, v.y, 0}).xy()));
      objects.push_back(Around(q));
    }
  const Rect top{r.x, r.yMax() - kTopBand, r.width, kTopBand}, bottom{r.x, r.y, r.width, kBottomBand};

  // Below, above, then on the side away from the hand, then beside it; each
  // slid inside the window, and the one that covers least wins.
  const float gapY = ring + h * 0.5f, gapX = ring + w * 0.5f;
  const float away = handAxis_.x > 0 ? -1.0f : 1.0f;
  const Vec2 offsets[] = {{0, -gapY}, {0, gapY}, {away * gapX, 0}, {-away * gapX, 0}};
  Vec2 chosen = offsets[0];
  float bestCost = -1;
  for (size_t i = 0; i < std::size(offsets); ++i) {
    Vec2 c = p + offsets[i];
    c.x = std::clamp(c.x, room.x + w * 0.5f, std::max(room.x + w * 0.5f, room.xMax() - w * 0.5f));
    c.y = std::clamp(c.y, room.y + h * 0.5f, std::max(room.y + h * 0.5f, room.yMax() - h * 0.5f));
    Rect box{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    float cost = 4 * OverlapArea(box, spot) + 2 * OverlapArea(box, top) + 2 * OverlapArea(box, bottom);
    if (hand) cost += 4 * OverlapArea(box, *hand);
    for (const Rect& o : objects) cost += OverlapArea(box, o);
    cost += (c - (p + offsets[i])).Length() * h * 0.25f + static_cast<float>(i);
    if (bestCost < 0 || cost < bestCost) {
      bestCost = cost;
      chosen = c - p;
    }
  }
  plate->anchoredPosition = chosen;
  plate->ForceUpdate();
}

void HintView::ListenToTouches() {
  if (surface_) return;
  UIManager* manager = UIManager::GetInst(true);
  UGUIEvent* surface = manager ? manager->TouchEvent : nullptr;
  if (!surface) {
    Log::Error("<color=red>HintView: no touch surface; a pour step ends only with the window</color>");
    return;
  }
  surface_ = surface;
  WeakRef<HintView> self(this);
  touchToken_ = surface->onPointerDown.Add([self](ui::PointerEventData&, UGUIEvent*) {
    if (HintView* view = self.Get()) view->OnPlayerTouch();
  });
}

void HintView::StopListening() {
  if (UGUIEvent* surface = surface_.Get()) surface->onPointerDown.Remove(touchToken_);
  surface_ = nullptr;
}

void HintView::OnPlayerTouch() {
  if (!pouring_) return;
  pouring_ = false;
  if (finger) finger->SetActive(false);
}

void HintView::ArmTarget(Vec2 pos) {
  target_ = nullptr;
  LevelStage* stage = LevelStage::CurStageInst;
  if (!stage) return;
  InteractObj* best = nullptr;
  float bestDist = 0;
  for (auto& ref : stage->InteractObjs) {
    InteractObj* obj = ref ? ref->AsInteractObj() : nullptr;
    if (!obj || obj->IsBroken() || obj->node()->IsDestroyPending()) continue;
    Vec3 p = obj->node()->Position();
    float dx = p.x - pos.x, dy = p.y - pos.y;
    float d = dx * dx + dy * dy;
    if (!best || d < bestDist) {  // strict: the earlier in the list wins a tie
      best = obj;
      bestDist = d;
    }
  }
  if (!best) return;
  target_ = best;
  WeakRef<HintView> self(this);
  best->ObjClickEvent.Add([self](Vec2) {
    if (HintView* view = self.Get()) view->OnTargetTapped();
  });
  best->hintClick = false;
}

void HintView::OnTargetTapped() {
  if (!pointing_) return;
  pointing_ = false;
  target_ = nullptr;
  Time::setTimeScale(1);
  if (finger) finger->SetActive(false);
}

void HintView::PlaceFinger(Vec2 worldPos) {
  if (!finger) return;
  auto* rt = finger->GetComponent<ui::RectTransform>();
  Camera* main = Camera::main();
  ui::Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (!rt || !main || !canvas) {
    Log::Error("<color=red>HintView: no main camera or UI canvas to place the finger</color>");
    return;
  }
  Vec3 screen = main->WorldToScreenPoint({worldPos.x, worldPos.y, 0});
  // The canvas's own camera (the UI camera) takes the screen point back to the UI's world.
  Vec2 uiWorld = canvas->ScreenToWorld(screen.xy());
  // The finger is anchored at the centre of the window, whose pivot is its centre.
  Node* frame = finger->Parent() ? finger->Parent() : node();
  rt->anchoredPosition = frame->InverseTransformPoint(uiWorld);
  rt->ForceUpdate();
  PoseHand();
}

void HintView::ReleaseAllObjects() {
  for (auto& ref : held_)
    if (InteractObj* obj = ref.Get()) obj->hintClick = false;
  held_.clear();
}

void HintView::Close() {
  if (IsClosed()) return;
  // The base close may destroy this window at once (outside a frame), so
  // everything it owns is put right first.
  running_ = false;
  pointing_ = false;
  pouring_ = false;
  StopListening();
  // A level that goes on without the hint display takes the player's taps again.
  ReleaseAllObjects();
  BaseView::Close();
  Time::setTimeScale(1);
}

void HintView::OnDestroy() {
  bounce_.Kill();
  StopListening();
  // Destroyed without a close (the UI root went): never leave the game frozen.
  if (running_) Time::setTimeScale(1);
  running_ = false;
}

}  // namespace bt
