#include "screens/SkinStoreView.h"

#include <algorithm>

#include "ads/ADSManager.h"
#include "content/SkinObtainWay.h"
#include "content/SkinTemplate.h"
#include "content/StringsTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ParseNumber.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/ObjectBounds.h"
#include "profile/UserModel.h"
#include "profile/Utils.h"
#include "screens/NewSkinView.h"
#include "screens/RenderTexManager.h"
#include "water/DuckSkin.h"
#include "water/DuckSkinLook.h"
#include "windows/UIManager.h"

namespace bt {

namespace {
constexpr float kRowHeight = 212;
// The share of the preview's half-height the duck's longer half-side takes:
// with its accessory it stays inside the round frame, a margin all round.
constexpr float kPreviewFill = 0.62f;

// What a duck draws, in world units (it stands at the origin).
Rect DrawnBounds(Node* duck) { return DrawnWorldBounds(*duck).value_or(Rect{-0.5f, -0.5f, 1, 1}); }
}  // namespace

SkinStoreView::SkinState SkinStoreView::StateOf(const SkinTemplate& skin) {
  if (skin.key == UserModel::UsedSkinKey()) return SkinState::InUse;
  if (UserModel::IsOwnGoods(skin.key)) return SkinState::Owned;
  switch (static_cast<SkinObtainWay>(skin.obtainWay)) {
    case SkinObtainWay::Gold: return SkinState::Gold;
    case SkinObtainWay::WatchVido: return SkinState::Video;
    case SkinObtainWay::Turntable: return SkinState::Turntable;
    default: return SkinState::Owned;  // way 0: owned from the start
  }
}

int32_t SkinStoreView::Price(const SkinTemplate& skin) {
  std::optional<int32_t> v = ParseNumberIn<int32_t>(skin.price, 0, INT32_MAX);
  if (!v) {
    Log::Error("<color=red>skin " + skin.key + ": price is not a number: " + skin.price + "</color>");
    return -1;
  }
  return *v;
}

void SkinStoreView::Awake() {
  if (auto* close = Find<ui::Button>("Panel/Close")) close->onClick.Add([this] { Close(); });
  else Log::Error("<color=red>SkinStoreView: no close button at Panel/Close</color>");
  status_ = Find<ui::Text>("Panel/Status");
  BuildList();
  Refresh();
}

void SkinStoreView::BuildList() {
  Node* content = node()->Find("Panel/List/Content");
  if (!content) {
    Log::Error("<color=red>SkinStoreView: no list at Panel/List/Content</color>");
    return;
  }
  const auto& rows = SkinTemplate::Dic();
  if (Node* empty = node()->Find("Panel/Empty")) empty->SetActive(rows.size() == 0);
  float y = 0;
  for (const SkinTemplate& skin : rows) {
    auto item = Templates::Instantiate(kItemTemplate, content);
    if (!item) {
      Log::Error("<color=red>SkinStoreView: " + item.error() + "</color>");
      return;
    }
    Node* n = *item;
    n->name = "Item" + skin.key;
    if (auto* rt = n->GetComponent<ui::RectTransform>()) rt->anchoredPosition = {0, y};
    y -= kRowHeight;
    if (auto* name = Find<ui::Text>(n, "Name")) name->text = NameOf(skin);
    ShowDuck(n, skin);
    std::string key = skin.key;
    if (auto* action = Find<ui::Button>(n, "Action")) action->onClick.Add([this, key] { Act(key); });
    items_.push_back(WeakRef<Node>(n));
    keys_.push_back(key);
  }
}

std::string SkinStoreView::LabelOf(const SkinTemplate& skin) const {
  switch (StateOf(skin)) {
    case SkinState::InUse: return Utils::GetString("@InUse").value_or("");
    case SkinState::Owned: return "使用";
    case SkinState::Gold: return skin.price;
    case SkinState::Video:
      // Paid for by the videos watched so far: one tap takes it.
      if (Price(skin) >= 0 && UserModel::WatchVideoCount() >= Price(skin))
        return Utils::GetString("@Unlocked").value_or("");
      return Utils::GetString("watchvideo", UserModel::WatchVideoCount(), skin.price).value_or("");
    case SkinState::Turntable: return Utils::GetString("@TurnTable").value_or("");
  }
  return "";
}

void SkinStoreView::Refresh() {
  for (size_t i = 0; i < items_.size(); ++i) {
    Node* n = items_[i].Get();
    const SkinTemplate* skin = SkinTemplate::Tem(keys_[i]);
    if (!n || !skin) continue;
    if (auto* label = Find<ui::Text>(n, "Action/Label")) label->text = LabelOf(*skin);
    if (auto* action = Find<ui::Button>(n, "Action")) {
      SkinState s = StateOf(*skin);
      action->interactable = s != SkinState::InUse && s != SkinState::Turntable;
    }
  }
}

void SkinStoreView::Act(const std::string& key) {
  const SkinTemplate* skin = SkinTemplate::Tem(key);
  if (!skin) return;
  SkinState state = StateOf(*skin);
  if (state == SkinState::Owned) Use(key);
  else if (state == SkinState::Video && Price(*skin) > UserModel::WatchVideoCount()) WatchVideo(key);
  else Obtain(key);
}

void SkinStoreView::WatchVideo(const std::string& key) {
  Say("");
  WeakRef<SkinStoreView> self(this);
  // The manager counts the watched video before the reward runs; a store
  // closed meanwhile leaves the skin to be taken on the next visit.
  ADSManager::PlayVideo(VedioType::SkinVideo, [self, key] {
    SkinStoreView* v = self.Get();
    if (!v) return;
    v->Refresh();
    const SkinTemplate* skin = SkinTemplate::Tem(key);
    if (skin && v->StateOf(*skin) == SkinState::Video && Price(*skin) <= UserModel::WatchVideoCount()) v->Obtain(key);
  });
}

std::string SkinStoreView::NameOf(const SkinTemplate& skin) {
  if (StringsTemplate::Tem(skin.NameKey())) return Utils::GetString(skin.NameKey()).value_or(skin.key);
  // A skin without a name of its own: its look's, else its key.
  if (skin.aniIcon.empty()) return skin.key;
  auto look = DuckSkinLook::Of(skin);
  return look && !look->name.empty() ? look->name : skin.key;
}

void SkinStoreView::ShowDuck(Node* item, const SkinTemplate& skin) {
  auto* image = Find<ui::RawImage>(item, "Icon/Duck");
  if (!image) return;
  auto duck = Templates::Instantiate(kDuckTemplate);
  if (!duck) {
    Log::Error("<color=red>SkinStoreView: " + duck.error() + "</color>");
    return;
  }
  Node* d = *duck;
  // A picture only: the preview duck takes no part in any physics.
  for (auto* body : d->GetComponentsInChildren<Rigidbody2D>(true)) body->SetSimulated(false);
  DuckSkin::ApplySkin(d, skin);
  // Framed by what this skin draws: a crown or a bow moves the duck down or
  // in so that the whole of it sits in the middle of the frame.
  Rect drawn = DrawnBounds(d);
  Vec2 centre = Vec2{drawn.x + drawn.width * 0.5f, drawn.y + drawn.height * 0.5f} - d->TransformPoint({0, 0});
  float cameraSize = std::max(drawn.width, drawn.height) * 0.5f / kPreviewFill;
  if (RenderTexManager* previews = RenderTexManager::GetInstance()) {
    if (!previews->InitForShowShop(d, image, {-centre.x, -centre.y, 0}, cameraSize)) Engine::Destroy(d);
  } else {
    Engine::Destroy(d);
  }
}

bool SkinStoreView::Obtain(const std::string& key) {
  const SkinTemplate* skin = SkinTemplate::Tem(key);
  if (!skin) {
    Log::Error("<color=red>SkinStoreView: no skin " + key + "</color>");
    return false;
  }
  SkinState state = StateOf(*skin);
  if (state == SkinState::InUse || state == SkinState::Owned) return true;
  if (state == SkinState::Turntable) {
    Say(Utils::GetString("@TurnTable").value_or(""));
    return false;
  }
  int32_t price = Price(*skin);
  if (price < 0) return false;
  UserModel& user = UserModel::Inst();
  if (state == SkinState::Gold) {
    if (user.Money() < price) {
      Say(Utils::GetString("@MoneyNotEnough").value_or(""));
      return false;
    }
    user.SetMoney(user.Money() - price);
  } else if (UserModel::WatchVideoCount() < price) {
    // Every completed rewarded video counts (the store's own watch button
    // and the other offers alike); the counter only has to reach the price.
    Say(Utils::GetString("watchvideo", UserModel::WatchVideoCount(), price).value_or(""));
    return false;
  }
  UserModel::BuyGoods(key, true);
  Say("");
  Refresh();
  WeakRef<SkinStoreView> self(this);
  UIManager::OpenWindow<NewSkinView>(skin, std::function<void(bool)>([self](bool) {
                                       if (SkinStoreView* v = self.Get()) v->Refresh();
                                     }));
  return true;
}

bool SkinStoreView::Use(const std::string& key) {
  const SkinTemplate* skin = SkinTemplate::Tem(key);
  if (!skin || !UserModel::IsOwnGoods(key)) return false;
  UserModel::SetUsedSkinKey(key);
  Refresh();
  return true;
}

void SkinStoreView::Say(const std::string& text) {
  if (status_) status_->text = text;
}

std::string SkinStoreView::StatusText() const { return status_ ? status_->text : ""; }

}  // namespace bt
