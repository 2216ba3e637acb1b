// The home window's developer panel: reachable only with --dev, for trying
// late levels, skins and coin flows without playing up to them.
#include <string>

#include "content/LevelTemplate.h"
#include "content/SkinTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "profile/UserModel.h"
#include "screens/HomeView.h"

namespace bt {

// Shows the panel and wires its buttons once. The node's active state is the marker for that, so
// the template must hold it inactive; if it were active from the start, the early return would
// leave the buttons unconnected.
void HomeView::ActivateDebug() {
  Node* debug = node()->Find("Debug");
  if (!debug) {
    Log::Error("<color=red>HomeView: the window has no Debug node</color>");
    return;
  }
  if (debug->ActiveSelf()) return;  // already connected
  debug->SetActive(true);
  // A missing button is logged and the remaining ones are still connected.
  auto connect = [this](const char* path, std::function<void()> action) {
    if (auto* b = Find<ui::Button>(path)) b->onClick.Add(std::move(action));
    else Log::Error(std::string("<color=red>HomeView: no button at ") + path + "</color>");
  };
  connect("Debug/DebugBtn", [this] { UnLock(); });
  connect("Debug/ClearBtn", [] {
    Store::DeleteAll();
    Store::Save();
    Log::Info("<color=green>debug: every stored key deleted</color>");
  });
  connect("Debug/MoneyBtn", [] {
    UserModel& user = UserModel::Inst();
    user.SetMoney(user.Money() + 100000);
    user.SetHintCount(user.HintCount() + 99);
  });
  connect("Debug/LockSkinsBtn", [] {
    for (const SkinTemplate& skin : SkinTemplate::Dic()) UserModel::BuyGoods(skin.key, true);
  });
}

// Overwrites the stored pass record from the number of table rows alone, without reading their
// keys, so it counts on level keys running from 1001 without gaps. With three rows it stores
// "1001,3|1002,3|1003,3" and 9 under MaxStarNum.
void HomeView::UnLock() {
  int32_t count = static_cast<int32_t>(LevelTemplate::Dic().size());
  std::string record;
  for (int32_t i = 1; i <= count; ++i) {
    if (!record.empty()) record += '|';
    record += std::to_string(1000 + i) + ",3";
  }
  Store::SetString("PassLevelName", record);
  Store::SetInt("MaxStarNum", count * 3);
  Store::Save();
  Log::Info("<color=green>debug: " + std::to_string(count) + " levels unlocked with three stars</color>");
}

}  // namespace bt
