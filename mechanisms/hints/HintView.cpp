#include "mechanisms/hints/HintView.h"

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
  // Real time: the finger must bounce while the game is frozen for it.
  bounce_ = DOTo<Vec2>([rt] { return rt->anchoredPosition; }, [rt](Vec2 v) { rt->anchoredPosition = v; },
                       Vec2{0, 0}, kBounceSeconds, fingerImage)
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
  KeepHoldPlateOnScreen();
  if (nextStep_ >= static_cast<int>(hintArr.size())) done_ = true;
}

void HintView::KeepHoldPlateOnScreen() {
  auto* plate = hold ? hold->GetComponent<ui::RectTransform>() : nullptr;
  auto* at = finger ? finger->GetComponent<ui::RectTransform>() : nullptr;
  Node* frame = finger ? finger->Parent() : nullptr;
  auto* area = frame ? frame->GetComponent<ui::RectTransform>() : nullptr;
  if (!plate || !at || !area) return;
  // Near the level's side the plate slides inwards; the finger stays on its point.
  float half = plate->rect().width * 0.5f, room = area->rect().width * 0.5f - kHoldPlateMargin;
  float x = at->anchoredPosition.x;
  float shift = 0;
  if (x - half < -room) shift = -room - (x - half);
  if (x + half > room) shift = room - (x + half);
  plate->anchoredPosition = {shift, plate->anchoredPosition.y};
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
