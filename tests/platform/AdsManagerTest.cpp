// When interstitials and rewarded videos show, what the player is told when
// they cannot, and what the analytics tracker hears, over the scripted host.
#include <gtest/gtest.h>

#include "engine/store/Store.h"
#include "tests/platform/AdsFixture.h"

namespace bt::test {
namespace {

using Steps = std::vector<std::string>;

/// A host whose interstitial was loaded before the network went away.
class CachedAdHost : public DesktopHost {
 public:
  // Answers "1" for interstitial readiness whatever the network state and leaves other requests to
  // DesktopHost. That gets a request past the readiness check, so the network is what refuses it.
  std::string CallActionRetString(int action, const std::string& param) override {
    if (action == HostAction::InterstitialReady) return "1";
    return DesktopHost::CallActionRetString(action, param);
  }
};

using AdsManager = AdsTest;

// Takes the conditions one at a time, so each refusal has a single cause, and reads the reports to
// see which one applied.
TEST_F(AdsManager, InterstitialsWaitForLevelTenAReadyAdANetworkAndTheCooldown) {
  StartManager();
  shift = std::chrono::seconds(61);  // past the cool-down that starts with the run
  LogCapture log;

  PlayedLevel(9);
  EXPECT_FALSE(ADSManager::ShowChartBoost(CBLoaction::LevelEnd));
  EXPECT_EQ(AdSteps(log), Steps{}) << "the first nine levels: no request, no report";

  PlayedLevel(10);
  host->interstitialReady = false;
  EXPECT_FALSE(ADSManager::ShowChartBoost(CBLoaction::Restart));
  // In these steps the first number is 3 for a refusal, and the second is the place that asked: 3
  // for Restart, 1 for LevelEnd.
  EXPECT_EQ(AdSteps(log), Steps{"interstitial 3 3 NotReady"});
  // The place is remembered even though nothing was shown.
  EXPECT_EQ(ADSManager::slastShowChartBoostLocation, CBLoaction::Restart);

  host->interstitialReady = true;
  EXPECT_TRUE(ADSManager::ShowChartBoost(CBLoaction::LevelEnd));
  EXPECT_TRUE(host->AdShowing());
  // The host ends the ad by its script; the extra 0.1 s makes sure that the end has been handled.
  RunRealSeconds(host->scriptedAdSeconds + 0.1f);
  EXPECT_FALSE(host->AdShowing());
  // The log was not cleared, so the earlier refusal still leads. A shown ad adds two reports, 1
  // when it starts and 2 when it ends.
  EXPECT_EQ(AdSteps(log), (Steps{"interstitial 3 3 NotReady", "interstitial 1 1", "interstitial 2 1"}));
  EXPECT_EQ(AdEvents(log).back().values[3], "ReachableViaLocalAreaNetwork");

  log.Clear();
  shift += std::chrono::seconds(59);
  EXPECT_FALSE(ADSManager::ShowChartBoost(CBLoaction::LevelEnd)) << "59 s after the last one";
  EXPECT_EQ(AdSteps(log), Steps{"interstitial 3 1 Cooldown"});
  // 59 + 2 = 61 s since the last ad shown. The refused request in between did not restart the
  // wait.
  shift += std::chrono::seconds(2);
  EXPECT_TRUE(ADSManager::ShowChartBoost(CBLoaction::LevelEnd));
}

TEST_F(AdsManager, OfflineWithALoadedInterstitialReportsTheNetwork) {
  auto h = std::make_unique<CachedAdHost>();
  // The raw pointer is taken before the move, because SetHost receives the ownership and the test
  // still needs to switch the network.
  host = h.get();
  NimbusUtils::SetHost(std::move(h));
  StartManager();
  shift = std::chrono::seconds(61);
  PlayedLevel(12);
  host->networkAvailable = false;
  LogCapture log;
  EXPECT_FALSE(ADSManager::ShowChartBoost(CBLoaction::BackGround));
  // The report could not be sent while offline; AdSteps finds it because AdEvents also reads the
  // queue of unsent ones.
  ASSERT_EQ(AdSteps(log), Steps{"interstitial 3 2 NetworkNotReachable"});
  EXPECT_EQ(AdEvents(log)[0].values[3], "NotReachable");
}

// This way in keeps its own count of requests. The clock is not moved here, yet the third request
// shows an ad and sets the count back to 0.
TEST_F(AdsManager, EveryThirdUnforcedRequestShowsTheInterstitial) {
  StartManager();
  for (int i = 1; i <= 2; ++i) {
    AdsCommon::ShowChartBoost(false, false, CBLoaction::LevelEnd);
    EXPECT_FALSE(host->AdShowing()) << i;
  }
  AdsCommon::ShowChartBoost(false, false, CBLoaction::LevelEnd);
  EXPECT_TRUE(host->AdShowing());
  EXPECT_EQ(AdsCommon::s_chartBoostCount, 0);
}

TEST_F(AdsManager, VideosOfflineOrNotReadyTellThePlayer) {
  StartManager();
  bool rewarded = false;
  LogCapture log;
  host->networkAvailable = false;
  ADSManager::PlayVideo(VedioType::Hint, [&] { rewarded = true; });
  EXPECT_EQ(TipText(), "互联网连接丢失，请检查并重试.");
  EXPECT_EQ(AdSteps(log), Steps{"rewardedVideo 3 1 NetworkNotReachable"});
  // Closed so that the next TipText reads the second message and not this one.
  UIManager::GetInst(false)->CloseOpenedWindow<HinttipsView>();
  LSBrokenNetworkLog::jsonList.clear();  // the offline report waits in the queue

  host->networkAvailable = true;
  host->rewardedReady = false;
  ADSManager::PlayVideo(VedioType::Turntable, [&] { rewarded = true; });
  EXPECT_EQ(TipText(), "广告尚未准备就绪。请过几秒钟再试.");
  EXPECT_EQ(AdSteps(log), Steps{"rewardedVideo 3 2 NotReady"});
  // Time for a reward to arrive late, if one had been scheduled by either refused request.
  RunRealSeconds(1);
  EXPECT_FALSE(rewarded);
  EXPECT_FALSE(host->AdShowing()) << "nothing was asked of the host";
}

// Plays three videos in a row, each with its own counter, so a reward given to the wrong request
// or given twice shows up.
TEST_F(AdsManager, OnlyAVideoWatchedToTheEndRunsItsOwnRewardOnce) {
  StartManager();
  int a = 0, b = 0, c = 0;
  LogCapture log;

  ADSManager::PlayVideo(VedioType::Hint, [&] { ++a; });
  EXPECT_TRUE(ADSManager::IsPlayingFreeRewardVideo);
  RunRealSeconds(host->scriptedAdSeconds + 0.1f);
  EXPECT_EQ(a, 1);
  EXPECT_FALSE(ADSManager::IsPlayingFreeRewardVideo);
  EXPECT_EQ(UserModel::WatchVideoCount(), 1);

  host->videoWatched = false;  // the player closes the next one early
  ADSManager::PlayVideo(VedioType::Hint, [&] { ++b; });
  RunRealSeconds(host->scriptedAdSeconds + 0.1f);
  EXPECT_EQ(b, 0) << "a cancelled video, though an earlier one of its key was watched";
  EXPECT_EQ(UserModel::WatchVideoCount(), 1);

  host->videoWatched = true;
  ADSManager::PlayVideo(VedioType::Turntable, [&] { ++c; });
  RunRealSeconds(host->scriptedAdSeconds + 0.1f);
  // A further second after the last video, to catch a callback that runs again.
  RunRealSeconds(1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 1);
  // Two reports for each video: 1 at the start, then 2 if watched to the end or 3 with UserCancel.
  // The second number is 1 for Hint and 2 for Turntable.
  EXPECT_EQ(AdSteps(log), (Steps{"rewardedVideo 1 1", "rewardedVideo 2 1", "rewardedVideo 1 1",
                                 "rewardedVideo 3 1 UserCancel", "rewardedVideo 1 2", "rewardedVideo 2 2"}));
}

TEST_F(AdsManager, BannerUpkeepShowsTheBannerWhenTheHostHasItHidden) {
  StartManager();
  EXPECT_TRUE(host->BannerVisible()) << "the first check runs at once";
  EXPECT_EQ(host->LastBannerParam(), ",53,-2,-2,0,0,0,0");
  EXPECT_EQ(AdsCommon::GetAdsLastPos(), AdsPosition::Bottom);

  host->networkAvailable = false;
  AdsCommon::ShowAds(AdsPosition::Top);  // the host cannot show it offline
  ASSERT_FALSE(host->BannerVisible());
  host->networkAvailable = true;
  // Long enough for the next upkeep check, which finds the network back and the banner missing.
  RunRealSeconds(2.1f);
  EXPECT_TRUE(host->BannerVisible());
  EXPECT_FALSE(host->BannerTop()) << "the upkeep puts it back at the bottom";

  ADSManager::HideAds();
  host->networkAvailable = false;
  // Asks for the banner while the host cannot show it, then withdraws the request. The hide comes
  // last, so the upkeep must not bring the banner back once the network returns.
  AdsCommon::ShowAdsLastPos();
  AdsCommon::HideAds();
  host->networkAvailable = true;
  RunRealSeconds(4.1f);
  EXPECT_FALSE(host->BannerVisible()) << "a hidden banner stays hidden until asked for";
}

// The key is "Vedio_" plus the kind's name. A missing entry counts as free and a stored 1 does
// not, and each kind has its own entry, so Hint stays free.
TEST_F(AdsManager, IsFreeReadsTheStoredCounter) {
  EXPECT_TRUE(ADSManager::IsFree(VedioType::SkinVideo));
  Store::SetInt("Vedio_SkinVideo", 1);
  EXPECT_FALSE(ADSManager::IsFree(VedioType::SkinVideo));
  EXPECT_TRUE(ADSManager::IsFree(VedioType::Hint));
}

TEST_F(AdsManager, ClicksAreReportedByKind) {
  ADSManager* m = StartManager();
  ADSManager::slastShowChartBoostLocation = CBLoaction::Restart;
  LogCapture log;
  // Actions 1, 2 and 3 stand for banner, interstitial and rewarded video; 9 is none of them and
  // adds no report.
  for (int action : {1, 2, 3, 9}) m->OnAdsClick(action);
  // The interstitial's second number is 3 because the click is reported with the last place asked
  // from, set to Restart above.
  EXPECT_EQ(AdSteps(log), (Steps{"banner 4 1", "interstitial 4 3", "rewardedVideo 4 1"}));
}

}  // namespace
}  // namespace bt::test
