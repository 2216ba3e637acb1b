// The ads a desktop player sees and taps, and the callback route of the
// three-star video.
#include <gtest/gtest.h>

#include "tests/platform/AdsFixture.h"

namespace bt::test {
namespace {

using Steps = std::vector<std::string>;
using AdsPresenter = AdsTest;

// The reward counter spans both requests, so the final 1 also shows that the cancelled video's
// callback did not run late. In the log the cancelled request gives step 1 and then 3 with
// UserCancel, the finished one 1 and then 2.
TEST_F(AdsPresenter, APlayerCancelsAVideoThenWatchesOneToTheEnd) {
  ADSManager* m = WithPresenter();
  DesktopAdPresenter* p = m->Presenter();
  ASSERT_NE(p, nullptr);
  int rewards = 0;
  LogCapture log;

  ADSManager::PlayVideo(VedioType::Hint, [&] { ++rewards; });
  engine().Frame();
  ASSERT_TRUE(p->VideoShown());
  EXPECT_EQ(p->SecondsLeft(), 5);
  RunRealSeconds(2);
  EXPECT_EQ(p->SecondsLeft(), 3) << "the countdown runs";
  TapNode(p->node()->Find("Video/Cancel"));
  EXPECT_FALSE(p->VideoShown());
  EXPECT_EQ(rewards, 0);

  ADSManager::PlayVideo(VedioType::Hint, [&] { ++rewards; });
  // The extra tenth of a second puts the end of the countdown inside the wait, so the check does
  // not hang on one exact frame.
  RunRealSeconds(p->videoSeconds + 0.1f);
  EXPECT_FALSE(p->VideoShown());
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(AdSteps(log), (Steps{"rewardedVideo 1 1", "rewardedVideo 3 1 UserCancel", "rewardedVideo 1 1",
                                 "rewardedVideo 2 1"}));
}

TEST_F(AdsPresenter, TheInterstitialStaysUntilClosedAndTheBannerTakesClicks) {
  ADSManager* m = WithPresenter();
  DesktopAdPresenter* p = m->Presenter();
  ASSERT_NE(p, nullptr);
  engine().Frame();
  EXPECT_TRUE(p->BannerShown());
  Vec2 size = AdsCommon::GetAdsRealSize();
  EXPECT_NEAR(size.x, 768, 1);
  EXPECT_GT(size.y, 30);

  // The clock moves on 61 s and level 15 is played before the request, which has to return true
  // here. The capture opens after both, so the log holds only what follows.
  shift = std::chrono::seconds(61);
  PlayedLevel(15);
  LogCapture log;
  ASSERT_TRUE(ADSManager::ShowChartBoost(CBLoaction::LevelEnd));
  engine().Frame();
  EXPECT_TRUE(p->InterstitialShown());
  RunRealSeconds(10);
  EXPECT_TRUE(p->InterstitialShown()) << "only the player closes it";
  // A tap on the card is logged as step 4 and leaves the interstitial open, so Close can still be
  // tapped and logs step 2.
  TapNode(p->node()->Find("Interstitial/Card"));
  TapNode(p->node()->Find("Interstitial/Close"));
  EXPECT_FALSE(p->InterstitialShown());
  TapNode(p->node()->Find("Banner"));
  EXPECT_EQ(AdSteps(log), (Steps{"interstitial 1 1", "interstitial 4 1", "interstitial 2 1", "banner 4 1"}));
}

TEST_F(AdsPresenter, CallbackRouteReportsTheVideoStates) {
  StartManager();
  std::vector<AdState> states;
  Corvid::Sdk::showVideo([&](AdState s) { states.push_back(s); });
  RunRealSeconds(host->scriptedAdSeconds + 0.1f);
  EXPECT_EQ(states, (std::vector<AdState>{AdState::SHOW, AdState::SUCC}));

  states.clear();
  host->videoWatched = false;
  Corvid::Sdk::showVideo([&](AdState s) { states.push_back(s); });
  RunRealSeconds(host->scriptedAdSeconds + 0.1f);
  EXPECT_EQ(states, (std::vector<AdState>{AdState::SHOW, AdState::CLOSE}));

  states.clear();
  host->networkAvailable = false;
  // No time is run after this request, so ERROR has to arrive inside the call itself, with no SHOW
  // before it.
  Corvid::Sdk::showVideo([&](AdState s) { states.push_back(s); });
  EXPECT_EQ(states, (std::vector<AdState>{AdState::ERROR}));
}

// The unmapped number 7 is printed but not passed on, while 4 arrives as CLICK. With an empty
// callback there is nothing to call, and the number is still printed.
TEST(NativeCallback, MapsKnownStatesAndAlwaysPrints) {
  std::vector<AdState> got;
  Corvid::NativeCallback cb([&](AdState s) { got.push_back(s); });
  LogCapture log;
  cb.onResult(7);
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(log.Contains(">>>>>>>>>>>>>>>>>>7"));
  cb.onResult(4);
  EXPECT_EQ(got, std::vector<AdState>{AdState::CLICK});
  Corvid::NativeCallback none({});
  none.onResult(1);
  EXPECT_TRUE(log.Contains(">>>>>>>>>>>>>>>>>>1"));
}

}  // namespace
}  // namespace bt::test
