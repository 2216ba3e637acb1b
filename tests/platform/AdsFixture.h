// The advertising manager on a start-up node, over a scripted desktop host,
// with the analytics tracker logging what it reports and the window manager
// up for the tip dialog. Ads end by the host's script unless a test asks for
// the desktop presenter (WithPresenter), which a player taps.
#pragma once

#include "ads/ADSManager.h"
#include "ads/AdsCommon.h"
#include "ads/CorvidSdk.h"
#include "ads/DesktopAdPresenter.h"
#include "content/LevelTemplate.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "mechanisms/hints/HintComponents.h"
#include "mechanisms/hints/HinttipsView.h"
#include "tests/platform/AnalyticsFixture.h"
#include "windows/ScreensCoreComponents.h"
#include "windows/UIManager.h"

namespace bt::test {

class AdsTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    RegisterRenderComponents();
    ui::RegisterUiComponents();
    RegisterScreensCoreComponents();
    RegisterHintComponents();
    Screen::SetSize(768, 1024);
    ADSManager::ResetState();
    ADSManager::useDesktopPresenter = false;
    Corvid::Sdk::SetHost(std::make_unique<Corvid::DesktopCorvidHost>());
    AlreadyInstalled();
    StartTracker();
  }
  void TearDown() override {
    if (managerNode) Engine::DestroyImmediate(managerNode.Get());
    ADSManager::useDesktopPresenter = true;
    ADSManager::ResetState();
    AnalyticsTest::TearDown();
  }

  /// The manager as the start-up attaches it.
  ADSManager* StartManager() {
    Node* n = Node::Create("NimbusApplication");
    managerNode = n;
    return n->AddComponent<ADSManager>();
  }
  /// The start-up with the desktop presenter drawing the ads.
  ADSManager* WithPresenter() {
    ADSManager::useDesktopPresenter = true;
    return StartManager();
  }

  /// The key of the level at table index `index`.
  static std::string LevelAt(int index) {
    for (const LevelTemplate& row : LevelTemplate::Dic())
      if (row.index == index) return row.key;
    return "";
  }
  static void PlayedLevel(int index) { UserModel::Inst().SetLatelyLevel(LevelAt(index)); }

  /// The advertising events reported: sent (logged) and, while offline, queued.
  static std::vector<LoggedEvent> AdEvents(const LogCapture& log) {
    std::vector<LoggedEvent> out;
    auto keep = [&](const LoggedEvent& e) {
      if (e.action == "interstitial" || e.action == "rewardedVideo" || e.action == "banner") out.push_back(e);
    };
    for (const LoggedEvent& e : Events(log)) keep(e);
    for (const std::string& body : LSBrokenNetworkLog::jsonList) {
      nlohmann::json doc = nlohmann::json::parse(body);
      const auto& ev = doc["events"][0];
      LoggedEvent le{ev["action"], ev["level"].dump(), {}};
      for (int i = 1; ev.contains("v" + std::to_string(i)); ++i) le.values.push_back(ev["v" + std::to_string(i)]);
      keep(le);
    }
    return out;
  }
  /// "action origin failure" of each advertising event, e.g. "interstitial 3 1 NotReady".
  static std::vector<std::string> AdSteps(const LogCapture& log) {
    std::vector<std::string> out;
    for (const LoggedEvent& e : AdEvents(log))
      out.push_back(e.action + " " + e.values[0] + " " + e.values[1] + (e.values[2].empty() ? "" : " " + e.values[2]));
    return out;
  }

  /// The text of the open tip dialog, or "<none>".
  static std::string TipText() {
    auto* tip = UIManager::GetInst(false)->GetOpenWindow<HinttipsView>();
    return tip && tip->text ? tip->text->text : "<none>";
  }

  /// A player's tap on a UI node.
  void TapNode(Node* uiNode) {
    Rect r = uiNode->GetComponent<ui::RectTransform>()->ScreenRect();
    Vec2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    Input::Get().Press(at);
    engine().RunFrames(2);
    Input::Get().Release(at);
    engine().RunFrames(2);
  }
  void RunRealSeconds(float s) { engine().RunFrames(static_cast<int>(s * 60 + 0.5f)); }

  WeakRef<Node> managerNode;
};

}  // namespace bt::test
