// The skin store: one row per skin of the skin table with the duck of a
// level wearing it, its name, its price or way of getting it, and one action
// each: buy with coins, watch a rewarded video towards a video skin (and take
// it once the watched videos pay for it), put on, or nothing (in use,
// prize-wheel skins). The home window opens it and is shown again when it
// closes (CloseCallBack).
//
// Row template "UI/Prefab/SkinStoreItem": "Icon" with the preview image
// "Icon/Duck", "Name" (text), "Action" (button) with its text "Action/Label".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "windows/BaseView.h"

namespace bt {

class Node;
struct SkinTemplate;
namespace ui {
class Text;
}

class SkinStoreView : public BaseView {
 public:
  static constexpr const char* kItemTemplate = "UI/Prefab/SkinStoreItem";
  /// The duck shown in each row's preview: the one levels use.
  static constexpr const char* kDuckTemplate = "Prefabs/GameObj/Duck";

  /// Where a skin stands for the player.
  enum class SkinState { InUse, Owned, Gold, Video, Turntable };
  static SkinState StateOf(const SkinTemplate& skin);
  /// The price as a number; -1 (logged) when the row's price is not one.
  static int32_t Price(const SkinTemplate& skin);

  /// The name a row shows: the interface text NameKey() ("经典" for "101");
  /// without one, the look's own name, else the key.
  static std::string NameOf(const SkinTemplate& skin);

  /// Gets a skin the way its row allows: coins when there are enough, videos
  /// when the watched count pays for it. Bought skins open the new-skin
  /// dialog. True when the skin is owned afterwards.
  bool Obtain(const std::string& key);
  /// Puts an owned skin on; false for a skin not owned or unknown.
  bool Use(const std::string& key);
  /// Rebuilds every row's label from the current profile.
  void Refresh();
  /// The row nodes, in table order.
  const std::vector<WeakRef<Node>>& Items() const { return items_; }
  /// The last message shown to the player ("" when none).
  std::string StatusText() const;

  void Awake() override;

 private:
  void BuildList();
  void Act(const std::string& key);
  /// Plays a rewarded video (purpose SkinVideo) towards a video skin.
  void WatchVideo(const std::string& key);
  void ShowDuck(Node* item, const SkinTemplate& skin);
  void Say(const std::string& text);
  std::string LabelOf(const SkinTemplate& skin) const;

  std::vector<WeakRef<Node>> items_;
  std::vector<std::string> keys_;
  ui::Text* status_ = nullptr;
};

}  // namespace bt
