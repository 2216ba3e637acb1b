#include "mechanisms/hints/HintView.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "level/LevelStage.h"
#include "level/format/NumberFormat.h"
#include "mechanisms/InteractObj.h"

namespace bt {

namespace {

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

/// A step "t:(x,y)": its time and position, or nothing when malformed.
bool ParseStep(const std::string& step, float& t, Vec2& pos) {
  size_t colon = step.find(':');
  if (colon == std::string::npos) return false;
  auto time = ParseFloat(step.substr(0, colon));
  if (!time) return false;
  t = *time;
  pos = HintView::ToVector2(step.substr(colon + 1));
  return true;
}

}  // namespace

Vec2 HintView::ToVector2(const std::string& text) {
  if (text.size() < 2) return {0, 0};
  std::vector<std::string> parts = Split(text.substr(1, text.size() - 2), ',');
  if (parts.size() < 2) return {0, 0};
  return {ParseFloat(parts[0]).value_or(0), ParseFloat(parts[1]).value_or(0)};
}

void HintView::Awake() {
  finger = node()->Find("finger");
  fingerImage = finger ? finger->FindChild("finger") : nullptr;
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
  hintArr = Split(stage->HintStr, '+');
  running_ = true;
}

void HintView::Update() {
  if (!running_ || pointing_ || done_) return;
  scriptTime_ += Time::deltaTime();
  float t = 0;
  Vec2 pos;
  // Several steps may fall due together; only the first one shows, since
  // showing freezes the game until its tap.
  if (nextStep_ >= static_cast<int>(hintArr.size())) {
    done_ = true;
    return;
  }
  if (!ParseStep(hintArr[nextStep_], t, pos)) {
    Log::Error("<color=red>HintView: hint step \"" + hintArr[nextStep_] + "\" is not \"time:(x,y)\"</color>");
    done_ = true;
    return;
  }
  if (scriptTime_ < t) return;
  ShowStep(nextStep_, pos);
}

void HintView::ShowStep(int i, Vec2 pos) {
  shownStep_ = i;
  ++nextStep_;
  ArmTarget(pos);
  pointing_ = true;
  Time::setTimeScale(0);
  if (finger) finger->SetActive(true);
  PlaceFinger(pos);
  if (nextStep_ >= static_cast<int>(hintArr.size())) done_ = true;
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
  // A level that goes on without the hint display takes the player's taps again.
  ReleaseAllObjects();
  BaseView::Close();
  Time::setTimeScale(1);
}

void HintView::OnDestroy() {
  bounce_.Kill();
  // Destroyed without a close (the UI root went): never leave the game frozen.
  if (running_) Time::setTimeScale(1);
  running_ = false;
}

}  // namespace bt
