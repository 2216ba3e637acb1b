/*
 * Runs the home window from its first lookups to the hand-over to another window. Awake finds the
 * controls, shows the stored settings, level and coins, connects the taps and dresses the duck;
 * OnDestroy takes back the coin listener. Starting a level or opening the chapters closes this
 * window, whereas the skin store only hides it and brings it back through a close callback.
 * skinAtStore_ remembers the skin key across that visit, so an unchanged skin is not applied
 * again.
 */
#include "screens/HomeView.h"

#include "content/LevelTemplate.h"
#include "content/SkinTemplate.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "hud/LevelUIView.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "platform/sound/Common.h"
#include "platform/sound/Voice.h"
#include "profile/UserModel.h"
#include "profile/Utils.h"
#include "screens/ChapterView.h"
#include "screens/SkinRenderer.h"
#include "screens/SkinStoreView.h"
#include "water/DuckSkin.h"
#include "windows/UIManager.h"

namespace bt {

namespace {

// The "off" look of a switch is its target graphic.
void ShowOff(ui::Toggle* toggle, bool able) {
  if (!toggle) return;
  if (ui::Graphic* off = toggle->targetGraphic.Get()) off->node()->SetActive(!able);
}

// Looks up a component and logs the path when it is missing, but still returns null, so callers
// keep their own null checks and a damaged template loses one control rather than the window.
template <class T>
T* Required(const HomeView& view, const char* path) {
  T* c = view.Find<T>(path);
  if (!c) Log::Error(std::string("<color=red>HomeView: nothing usable at ") + path + "</color>");
  return c;
}

}  // namespace

void HomeView::Awake() {
  // 1. Nodes, and the start button.
  startBtn = Required<ui::Button>(*this, "Panel/btn_start");
  levelBtn = Required<ui::Button>(*this, "Panel/btn_level");
  settingBtn = Required<ui::Button>(*this, "btn_setting");
  settine_ = node()->Find("Settine");
  if (!settine_) Log::Error("<color=red>HomeView: no settings panel at Settine</color>");
  musicBtn = settine_ ? Find<ui::Toggle>(settine_, "btn_music") : nullptr;
  soundBtn = settine_ ? Find<ui::Toggle>(settine_, "btn_sound") : nullptr;
  vibBtn = settine_ ? Find<ui::Toggle>(settine_, "btn_shock") : nullptr;
  levelText = Required<ui::Text>(*this, "Panel/btn_start/level");
  skinBtn = Required<ui::Button>(*this, "SkinBtn");
  skinRenderer = Required<SkinRenderer>(*this, "Panel/mc");
  moneyText = Required<ui::Text>(*this, "Coinsboard/Count");
  if (startBtn) startBtn->onClick.Add([this] { StartGame(); });

  // 2. and 3.
  if (settingBtn) settingBtn->onClick.Add([this] { ToggleSettings(); });
  if (levelBtn) levelBtn->onClick.Add([this] { OpenChapters(); });

  // 4. The switches show what is stored; the handlers come after, so showing
  //    them raises nothing.
  InitSwitch(musicBtn, Voice::GetMusic());
  InitSwitch(soundBtn, Voice::GetVoice());
  InitSwitch(vibBtn, UserModel::GetBration());
  if (musicBtn) musicBtn->onValueChanged.Add([this](bool on) { BtnSetMusic(on); });
  if (soundBtn) soundBtn->onValueChanged.Add([this](bool on) { BtnSetVoice(on); });
  if (vibBtn) {
    vibBtn->onValueChanged.Add([this](bool on) { SetBration(on); });
    vibBtn->node()->SetActive(true);
  }

  // 5.
  OpeniPhoneX();

  // 6. The level the start button will play.
  UserModel& user = UserModel::Inst();
  std::string lately = user.latelyLevel();
  if (levelText) {
    // A level without a table row puts its key in the label instead of its index, and a text that
    // cannot be found gives an empty label.
    const LevelTemplate* row = LevelTemplate::Tem(lately);
    if (!row) Log::Warning("HomeView: level " + lately + " has no row in the level table");
    levelText->text = row ? Utils::GetString("@level", row->index).value_or("")
                          : Utils::GetString("@level", lately).value_or("");
  }

  // 7.
  if (skinBtn) skinBtn->onClick.Add([this] { OpenSkinStore(); });

  // 8. to 10. Coins, the halo, and coins again on every change.
  ShowMoney();
  SpinHalo();
  // The listener holds a bare pointer to this window, so OnDestroy must remove it with this token.
  moneyToken_ = user.OnMoneyChange.Add([this](int32_t) { ShowMoney(); });
  listening_ = true;

  // The duck wears the skin in use.
  if (const SkinTemplate* skin = SkinTemplate::Tem(UserModel::UsedSkinKey())) ApplySkin(*skin);
  skinAtStore_ = UserModel::UsedSkinKey();

  if (devPanel) ActivateDebug();
}

void HomeView::OnDestroy() {
  // A window destroyed before Awake subscribed has no token to give back; listening_ tells the two
  // cases apart.
  if (listening_) UserModel::Inst().OnMoneyChange.Remove(moneyToken_);
  listening_ = false;
}

void HomeView::InitSwitch(ui::Toggle* toggle, bool on) {
  if (!toggle) return;
  toggle->SetIsOnWithoutNotify(on);
  // The silent set runs no handler, so the off graphic has to be matched here.
  ShowOff(toggle, on);
}

void HomeView::ShowMoney() {
  if (moneyText) moneyText->text = std::to_string(UserModel::Inst().Money());
}

// Each loop adds 360 degrees in 5 seconds, 72 degrees a second, and linear easing keeps that speed
// across the seam between loops.
void HomeView::SpinHalo() {
  Node* halo = skinBtn ? skinBtn->node()->Find("skin_bg") : nullptr;
  if (!halo) return;
  // The halo turns whatever the game's time scale (the black transition
  // stops game time while the home window is still on screen).
  DOLocalRotate(halo, 360, 5, RotateMode::Add).SetEase(Ease::Linear).SetLoops(-1).SetIgnoreTimeScale();
}

void HomeView::StartGame() {
  if (starting_) return;  // a second tap while the curtain falls
  UserModel& user = UserModel::Inst();
  std::string key = user.latelyLevel();
  // Checked before starting_ is set: a missing level leaves the button usable, whereas starting_
  // is not cleared again once the transition begins.
  if (!user.GetLevelData(key)) {
    Log::Error("<color=red>HomeView: level " + key +
               " is not in the level pack \"LevelConfig/OfficialJson\"; nothing to start</color>");
    return;
  }
  starting_ = true;
  // The window may be gone by the time the transition calls back, so it is held weakly and the key
  // is copied.
  WeakRef<HomeView> self(this);
  UIManager::ShowBlackOrNow(
      [self, key] {
        // The catalog may have been rebuilt while the curtain fell: look again.
        if (LevelData* data = UserModel::Inst().GetLevelData(key)) {
          // The stage is built before the level window opens; a load with errors is logged and the
          // window opens all the same.
          LevelLoad load = LevelStage::Create(*data);
          if (!load.ok()) Log::Error("<color=red>level " + key + " did not load fully: " + load.error + "</color>");
          UIManager::OpenWindow<LevelUIView>(data, StartType::Home);
        }
        if (HomeView* v = self.Get()) v->Close();
      },
      {}, {});
}

void HomeView::ToggleSettings() {
  if (settine_) settine_->SetActive(!settine_->ActiveSelf());
}

void HomeView::OpenChapters() {
  UIManager::OpenWindow<ChapterView>();
  Close();
}

void HomeView::BtnSetMusic(bool able) {
  Voice::SetMusic(able, true);
  ShowOff(musicBtn, able);
}

void HomeView::BtnSetVoice(bool able) {
  Voice::SetVoice(able);
  ShowOff(soundBtn, able);
}

void HomeView::SetBration(bool able) {
  ShowOff(vibBtn, able);
  UserModel::SetConfig(kBrationKey, able ? "1" : "0");
  Common::PlayVibration(1);  // felt only when the switch is now on
}

void HomeView::OpenSkinStore() {
  auto* store = UIManager::OpenWindow<SkinStoreView>();
  if (!store) return;  // logged by the manager; the home window stays
  skinAtStore_ = UserModel::UsedSkinKey();
  // Hidden only once the store exists; hiding first would leave no window on screen when the store
  // fails to open.
  node()->SetActive(false);
  WeakRef<HomeView> self(this);
  store->CloseCallBack = [self] {
    if (HomeView* v = self.Get()) v->RefreshSkin();
  };
}

void HomeView::RefreshSkin() {
  // Comes before the early returns, so the window is visible again whether or not the skin
  // changed.
  node()->SetActive(true);
  std::string key = UserModel::UsedSkinKey();
  if (key == skinAtStore_) return;
  skinAtStore_ = key;
  const SkinTemplate* skin = SkinTemplate::Tem(key);
  if (!skin) {
    Log::Warning("HomeView: skin " + key + " has no row in the skin table");
    return;
  }
  ApplySkin(*skin);
}

void HomeView::ApplySkin(const SkinTemplate& skin) {
  // Runs before the eye check, because two skins may share an eye effect and still look different.
  if (skinRenderer) DuckSkin::ApplySkin(skinRenderer->node(), skin);
  // The effect's template name is the skin's value plus "home": "eye_a" would give "eye_ahome". An
  // empty value means no effect, not a template called "home".
  std::string eye = skin.yanPartical.empty() ? "" : skin.yanPartical + "home";
  if (yanName == eye) return;
  if (Node* old = yanTrans.Get()) Engine::Destroy(old);
  yanTrans.Reset();
  // The name is recorded before the build, so a failed effect is not tried again until a different
  // one is asked for.
  yanName = eye;
  if (eye.empty()) return;  // a skin without an eye effect
  Node* head = node()->Find(kHeadBone);
  if (!head) {
    Log::Error(std::string("<color=red>HomeView: no head bone at ") + kHeadBone + "</color>");
    return;
  }
  auto effect = Templates::Instantiate(yanName, head);
  if (!effect) {
    Log::Error("<color=red>HomeView: eye effect: " + effect.error() + "</color>");
    return;
  }
  yanTrans = WeakRef<Node>(*effect);
}

}  // namespace bt
