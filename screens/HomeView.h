// The home window: the first screen of a run. Start button (the level played
// last, behind the black transition), the way into the chapter list, the
// settings panel with its music, sound and vibration switches, the coin
// counter, the skin button with its spinning halo, and the animated duck in
// the skin in use. A developer panel ("Debug") is shown only when the game
// was started with --dev (HomeView::devPanel).
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "windows/BaseView.h"

namespace bt {

class Node;
class SkinRenderer;
struct SkinTemplate;
namespace ui {
class Button;
class Text;
class Toggle;
}  // namespace ui

class HomeView : public BaseView {
 public:
  /// The duck's head bone, where the eye effect sits.
  static constexpr const char* kHeadBone = "Panel/mc/SkeletonUtility-Root/root/all/bone/bone2/bone7/bone8";
  /// Stored vibration switch ("1" on, "0" off).
  static constexpr const char* kBrationKey = "Fennel_GameSetting_bration";

  /// Shows the developer panel in every home window opened from now on (--dev).
  static inline bool devPanel = false;

  ui::Button* startBtn = nullptr;
  ui::Button* levelBtn = nullptr;
  ui::Button* settingBtn = nullptr;
  ui::Toggle* musicBtn = nullptr;
  ui::Toggle* soundBtn = nullptr;
  ui::Toggle* vibBtn = nullptr;
  ui::Text* levelText = nullptr;
  ui::Button* skinBtn = nullptr;
  SkinRenderer* skinRenderer = nullptr;
  std::string yanName;
  WeakRef<Node> yanTrans;
  ui::Text* moneyText = nullptr;

  /// Takes no arguments.
  void Init(const ViewArgs& args) override {}
  void BtnSetVoice(bool able);
  void BtnSetMusic(bool able);
  /// Developer unlock: every level of the level table passed with three stars.
  void UnLock();

  /// Shows the "Debug" node and connects its four buttons.
  void ActivateDebug();
  /// Opens the skin store, hiding this window until the store closes.
  void OpenSkinStore();
  /// What the store's closing runs: show again, apply a changed skin.
  void RefreshSkin();
  /// Puts a skin on the duck: its look (DuckSkin) and its eye effect.
  void ApplySkin(const SkinTemplate& skin);

  void Awake() override;
  void OnDestroy() override;

 private:
  void StartGame();
  void ToggleSettings();
  void OpenChapters();
  void SetBration(bool able);
  void ShowMoney();
  void SpinHalo();
  void InitSwitch(ui::Toggle* toggle, bool on);

  Node* settine_ = nullptr;
  Event<int32_t>::Token moneyToken_ = 0;
  bool listening_ = false;
  bool starting_ = false;
  std::string skinAtStore_;
};

}  // namespace bt
