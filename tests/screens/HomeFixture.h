// The home screen as a player meets it: a fresh profile in a store of its
// own, the window manager, the real home and skin templates, a native host
// that counts vibrations, and the skin rows a build with skins would have.
#pragma once

#include <memory>
#include <string>

#include "app/game/EveryKind.h"
#include "content/SkinTemplate.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/store/Store.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "hud/HudComponents.h"
#include "level/objects/LevelComponents.h"
#include "mechanisms/MechanismComponents.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/NimbusUtils.h"
#include "platform/sound/Common.h"
#include "platform/sound/Voice.h"
#include "profile/UserModel.h"
#include "screens/HomeComponents.h"
#include "screens/HomeView.h"
#include "tests/screens/ScreensFixture.h"
#include "water/WaterComponents.h"

namespace bt::test {

/// A desktop host that counts the haptic pulses it is asked for.
class CountingHost : public DesktopHost {
 public:
  int vibrations = 0;
  void ImpactFeedback(int strength) override { ++vibrations; }
};

class HomeTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    ASSERT_TRUE(Store::Open(TempDir() / "profile.db").ok());
    UserModel::DestroyInst();
    Voice::Reset();
    Common::Reset();
    RegisterHomeComponents();
    auto h = std::make_unique<CountingHost>();
    host = h.get();
    NimbusUtils::SetHost(std::move(h));
    HomeView::devPanel = false;
  }
  void TearDown() override {
    ScreensTest::TearDown();  // windows go first: they still talk to the profile
    HomeView::devPanel = false;
    SkinTemplate::Reset();
    UserModel::DestroyInst();
    Store::Close();
    NimbusUtils::SetHost(std::make_unique<DesktopHost>());
  }

  /// What playing a level from home needs: bodies, the level's objects and
  /// every kind, the water, the mechanisms and the HUD.
  static void RegisterLevelPlay() {
    RegisterPhysicsComponents();
    RegisterLevelComponents();
    RegisterWaterComponents();
    RegisterMechanismComponents();
    RegisterWaterSeams();
    RegisterEveryKind();
    RegisterHudComponents();
  }

  HomeView* OpenHome() {
    auto* home = UIManager::OpenWindow<HomeView>();
    engine().RunFrames(2);
    return home;
  }
  static Node* At(BaseView* view, const char* path) { return view->node()->Find(path); }
  static std::string TextAt(BaseView* view, const char* path) {
    auto* t = view->Find<ui::Text>(path);
    return t ? t->text : "<none>";
  }
  /// Whether a switch shows its "off" look.
  static bool ShowsOff(BaseView* view, const char* path) {
    Node* off = view->node()->Find(std::string(path) + "/off");
    return off && off->ActiveSelf();
  }
  /// Skin rows standing in for a build that ships skins (the shipped table is empty).
  static void AddSkin(const std::string& key, const std::string& price, int32_t way) {
    SkinTemplate::Dic();
    SkinTemplate row;
    row.key = key;
    row.price = price;
    row.obtainWay = way;
    row.aniIcon = "TestSkins/" + key;
    row.yanPartical = "TestSkins/Eye" + key;
    SkinTemplate::msData.Add(row);
  }

  CountingHost* host = nullptr;
};

}  // namespace bt::test
