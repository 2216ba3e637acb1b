#include "mechanisms/hints/QuickHintItem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/DrawContext.h"
#include "engine/resources/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "mechanisms/hints/QuickHint.h"
#include "windows/UiUtils.h"

namespace bt {

namespace {

ui::RectTransform* RectOf(Node* n) { return n ? n->GetComponent<ui::RectTransform>() : nullptr; }

// Messages stack along y in their column; the rect drives the node's place.
float LocalY(const QuickHintItem& item) {
  auto* rt = RectOf(item.go);
  return rt ? rt->anchoredPosition.y : (item.go ? item.go->LocalPosition().y : 0);
}

void MoveUp(QuickHintItem& item, float dy) {
  if (auto* rt = RectOf(item.go)) {
    rt->anchoredPosition.y += dy;
    rt->ForceUpdate();
  } else if (item.go) {
    Vec3 p = item.go->LocalPosition();
    item.go->SetLocalPosition({p.x, p.y + dy, p.z});
  }
}

}  // namespace

QuickHintItem* QuickHintItem::Create(Node* templ, Node* parent, QuickHintItem* last, const std::string& content) {
  if (!templ || !parent) return nullptr;
  auto made = Templates::Instantiate(kItemTemplate, parent);
  if (!made) {
    Log::Error("<color=red>QuickHintItem: " + made.error() + "</color>");
    return nullptr;
  }
  Node* n = *made;
  // The copy sits where the window's Board sits.
  n->SetLocalPosition(templ->LocalPosition());
  n->SetLocalRotation(templ->LocalRotation());
  n->SetLocalScale(templ->LocalScale());
  if (auto* from = RectOf(templ); auto* to = RectOf(n)) {
    to->anchorMin = from->anchorMin;
    to->anchorMax = from->anchorMax;
    to->pivot = from->pivot;
    to->anchoredPosition = from->anchoredPosition;
    to->sizeDelta = from->sizeDelta;
  }
  n->SetActive(true);
  auto* item = n->AddComponent<QuickHintItem>();
  item->go = n;
  item->image = n->GetComponent<ui::Image>();
  item->text = Utils::Find<ui::Text>(n, "Lb_description");
  if (item->text) item->text->text = content;
  item->canv = n->GetComponent<ui::CanvasGroup>();
  item->last = last;
  if (last) last->newer_ = item;
  item->FitToText();
  if (auto* rt = RectOf(n)) item->height = rt->sizeDelta.y;
  return item;
}

void QuickHintItem::FitToText() {
  auto* plate = RectOf(go);
  auto* box = text ? RectOf(text->node()) : nullptr;
  if (!plate || !box) return;
  // Measured as laid out in the widest, tallest plate (the text's rect is the
  // plate's less its margins), then the plate shrinks around what it takes.
  plate->sizeDelta = kMaxSize;
  plate->ForceUpdate();
  DrawContext measure;
  Vec2 used = text->PreferredSize(measure);
  Vec2 margins = {-box->sizeDelta.x, -box->sizeDelta.y};
  // A little slack, so the same words wrap the same way in the shrunk box.
  constexpr float kSlack = 4;
  plate->sizeDelta = {std::clamp(used.x + margins.x + kSlack, kMinSize.x, kMaxSize.x),
                      std::clamp(used.y + margins.y + kSlack, kMinSize.y, kMaxSize.y)};
  plate->ForceUpdate();
}

void QuickHintItem::Reset() {
  hasGoneS = 0;
  if (auto* rt = RectOf(go)) {
    rt->anchoredPosition = {0, 0};
    rt->ForceUpdate();
  } else if (go) {
    go->SetLocalPosition({0, 0, 0});
  }
  if (canv) canv->alpha = 1;
}

void QuickHintItem::CheakLast() {
  if (!last || last->IsDestroy || last->Alpha() <= 0) return;
  // Centre to centre: half of each plate (they differ with their texts).
  float gap = std::fabs(LocalY(*this) - LocalY(*last)), need = (height + last->height) * 0.5f;
  if (gap >= need) return;
  MoveUp(*last, need - gap);
  last->CheakLast();
}

void QuickHintItem::Start() { CheakLast(); }

void QuickHintItem::Update() {
  if (IsDestroy) return;
  if (hasGoneS < waitS) {
    hasGoneS += Time::unscaledDeltaTime();
    return;
  }
  MoveUp(*this, riseSpeed.y);
  float a = Alpha() - perCutA;
  if (canv) canv->alpha = a;
  // Float arithmetic leaves 1 − 20 × 0.05 a hair above 0; the 20th step ends it.
  if (a <= 1e-4f || !canv) {
    IsDestroy = true;
    Engine::Destroy(node());
  }
}

void QuickHintItem::OnDestroy() {
  IsDestroy = true;
  if (newer_ && newer_->last == this) newer_->last = nullptr;
  if (last && last->newer_ == this) last->newer_ = nullptr;
  if (QuickHint::slef && QuickHint::slef->last == this) QuickHint::slef->last = nullptr;
  go = nullptr;
  last = nullptr;
  newer_ = nullptr;
}

float QuickHintItem::Alpha() const { return canv ? canv->alpha : 1; }

std::string QuickHintItem::Text() const { return text ? text->text : ""; }

}  // namespace bt
