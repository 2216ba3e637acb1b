// The direct advertising component: every third result window offers its
// interstitial, drawn by the desktop ad presenter, and a result never shows
// the player two interstitials.
#include <gtest/gtest.h>

#include "ads/AdsControl.h"
#include "profile/GameSetting.h"
#include "tests/platform/AdsFixture.h"

namespace bt::test {
namespace {

using Steps = std::vector<std::string>;

class AdsControlTest : public AdsTest {
 protected:
  void TearDown() override {
    if (AdsControl::Instance) Engine::DestroyImmediate(AdsControl::Instance->node());
    AdsTest::TearDown();
  }
  /// The player looks at the interstitial for a moment, then closes it on the screen (a tap
  /// straight after the last close would be kept from falling through to it).
  void CloseInterstitial(DesktopAdPresenter* p) {
    RunRealSeconds(0.5f);
    TapNode(p->node()->Find("Interstitial/Close"));
  }
};

TEST_F(AdsControlTest, EveryThirdResultOffersTheInterstitialAndTheCountOutlivesARun) {
  DesktopAdPresenter* p = WithPresenter()->Presenter();
  ASSERT_NE(p, nullptr);
  AdsControl* ads = AdsControl::Create();
  ASSERT_NE(ads, nullptr);
  EXPECT_TRUE(ads->InterstitialLoaded());

  struct Result {
    bool shown;
    int stored;
  };
  const Result results[] = {{false, 1}, {false, 2}, {true, 0}, {false, 1}, {false, 2}, {true, 0}, {false, 1}};
  for (size_t i = 0; i < std::size(results); ++i) {
    SCOPED_TRACE("result " + std::to_string(i + 1));
    EXPECT_EQ(ads->showAds(), results[i].shown);
    EXPECT_EQ(GameSetting::GetConfig_Int("AdsCounter", -1), results[i].stored);
    engine().Frame();
    EXPECT_EQ(p->InterstitialShown(), results[i].shown);
    if (results[i].shown) {
      CloseInterstitial(p);
      EXPECT_FALSE(p->InterstitialShown());
      EXPECT_TRUE(ads->InterstitialLoaded()) << "a new one is loaded when the old one closes";
    }
  }
  EXPECT_EQ(ads->InterstitialsShown(), 2);

  // The next run goes on counting from the stored 1.
  Engine::DestroyImmediate(ads->node());
  ads = AdsControl::Create();
  ASSERT_NE(ads, nullptr);
  EXPECT_FALSE(ads->showAds());
  EXPECT_TRUE(ads->showAds());
}

TEST_F(AdsControlTest, OfflineTheOfferShowsNothingAndTheNextOfferLoadsAgain) {
  DesktopAdPresenter* p = WithPresenter()->Presenter();
  host->networkAvailable = false;
  AdsControl* ads = AdsControl::Create();
  ASSERT_NE(ads, nullptr);
  EXPECT_FALSE(ads->InterstitialLoaded());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(ads->showAds());
  EXPECT_EQ(GameSetting::GetConfig_Int("AdsCounter", -1), 0) << "the offer was spent on nothing";
  engine().Frame();
  EXPECT_FALSE(p->InterstitialShown());

  host->networkAvailable = true;
  EXPECT_FALSE(ads->showAds());
  EXPECT_FALSE(ads->showAds());
  EXPECT_TRUE(ads->showAds());
  engine().Frame();
  EXPECT_TRUE(p->InterstitialShown());
}

TEST_F(AdsControlTest, AResultWhereBothWouldOfferOneShowsThePlayerOne) {
  DesktopAdPresenter* p = WithPresenter()->Presenter();
  AdsControl* ads = AdsControl::Create();
  ASSERT_NE(ads, nullptr);
  PlayedLevel(15);
  shift = std::chrono::seconds(61);  // the ad manager's cool-down is over
  GameSetting::SetConfig("AdsCounter", 2);
  LogCapture log;

  // The result window: the counter on waking, the manager's rule after the star show.
  EXPECT_TRUE(ads->showAds());
  engine().Frame();
  EXPECT_FALSE(ADSManager::ShowChartBoost(CBLoaction::LevelEnd));
  engine().Frame();
  EXPECT_TRUE(p->InterstitialShown());
  EXPECT_FALSE(host->AdShowing()) << "the host did not start a second one";
  ASSERT_EQ(AdEvents(log).size(), 1u);
  EXPECT_EQ(AdEvents(log)[0].values[0], "3") << "the manager's request is reported as refused";
  CloseInterstitial(p);
  EXPECT_FALSE(p->InterstitialShown());

  // Two results later, past the cool-down, the manager's own shows alone.
  shift += std::chrono::seconds(61);
  EXPECT_FALSE(ads->showAds());
  EXPECT_TRUE(ADSManager::ShowChartBoost(CBLoaction::LevelEnd));
  engine().Frame();
  EXPECT_TRUE(p->InterstitialShown());
  EXPECT_TRUE(host->AdShowing());
  // And the counter's offer while the manager's is on the screen waits for the next.
  EXPECT_FALSE(ads->showAds());
  EXPECT_FALSE(ads->showAds());
  EXPECT_EQ(ads->InterstitialsShown(), 1);
  CloseInterstitial(p);
  EXPECT_FALSE(host->AdShowing());
}

TEST_F(AdsControlTest, ASecondComponentRemovesItself) {
  AdsControl* first = AdsControl::Create();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(AdsControl::Create(), nullptr);
  // A second scene carrying one.
  Node::Create("SceneCopy")->AddComponent<AdsControl>();
  engine().Frame();
  EXPECT_EQ(AdsControl::Instance, first);
  int carriers = 0;
  for (const auto& n : engine().Roots())
    if (n->GetComponent<AdsControl>() && !n->IsDestroyPending()) ++carriers;
  EXPECT_EQ(carriers, 1);
}

}  // namespace
}  // namespace bt::test
