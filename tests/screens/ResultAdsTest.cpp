// The interstitials a player meets on the result windows: the direct
// advertising component's every third result, drawn by the desktop
// presenter, and never two on one result.
#include <gtest/gtest.h>

#include "ads/AdsControl.h"
#include "ads/DesktopAdPresenter.h"
#include "platform/analytics/LSClock.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/NimbusUtils.h"
#include "screens/ResultView.h"
#include "tests/screens/LevelScreensFixture.h"

namespace bt::test {
namespace {

class ResultAds : public LevelScreensTest {
 protected:
  void SetUp() override {
    LevelScreensTest::SetUp();
    auto h = std::make_unique<DesktopHost>();
    host = h.get();
    NimbusUtils::SetHost(std::move(h));
    // The wall clock the ad manager's cool-down reads, moved by hand.
    LSClock::Override([this] { return LSClock::FromLocal(2024, 3, 14, 15, 0, 0) + shift; });
    Node* startup = Node::Create("NimbusApplication");
    manager = startup->AddComponent<ADSManager>();
    ads = AdsControl::Create();
  }
  void TearDown() override {
    if (AdsControl::Instance) Engine::DestroyImmediate(AdsControl::Instance->node());
    if (ADSManager::Inst) Engine::DestroyImmediate(ADSManager::Inst->node());
    LevelScreensTest::TearDown();  // the clock goes back with the other seams
  }
  DesktopAdPresenter* Presenter() { return manager->Presenter(); }

  DesktopHost* host = nullptr;
  ADSManager* manager = nullptr;
  AdsControl* ads = nullptr;
  std::chrono::seconds shift{0};
};

TEST_F(ResultAds, EveryResultShowsThePlayerOneInterstitialTheThirdTheCountersOwn) {
  ASSERT_NE(ads, nullptr);
  ASSERT_NE(Presenter(), nullptr);
  for (int win = 1; win <= 3; ++win) {
    SCOPED_TRACE("win " + std::to_string(win));
    // Past the first levels and past the ad manager's cool-down: its own rule offers one each time.
    shift += std::chrono::seconds(61);
    PlayAndWin("1012", 3);
    ResultView* result = Window<ResultView>();
    ASSERT_NE(result, nullptr);
    engine().Frame();
    EXPECT_EQ(Presenter()->InterstitialShown(), win == 3) << "as the window opens: the counter's offer";
    if (win == 3) {
      // Closed at once, before the star show ends: the ad manager's turn must not bring a second.
      Tap(ScreenCentre(Presenter()->node()->Find("Interstitial/Close")));
      EXPECT_FALSE(Presenter()->InterstitialShown());
    }
    Seconds(2.1f);  // the star show, and the ad manager's turn at its end
    EXPECT_EQ(Presenter()->InterstitialShown(), win != 3) << "the ad manager's, unless the counter's came";
    EXPECT_EQ(host->AdShowing(), win != 3);
    if (win != 3) Tap(ScreenCentre(Presenter()->node()->Find("Interstitial/Close")));
    EXPECT_FALSE(Presenter()->InterstitialShown());
    Seconds(2.5f);
    EXPECT_FALSE(Presenter()->InterstitialShown()) << "and no second one";
    EXPECT_TRUE(Shown(result, "Panel/Button"));
    TapPath(result, "Panel/Button/btn_restart");
    Seconds(1);
  }
  EXPECT_EQ(ads->InterstitialsShown(), 1);
}

}  // namespace
}  // namespace bt::test
