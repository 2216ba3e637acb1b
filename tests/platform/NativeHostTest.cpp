#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/host/DesktopHost.h"
#include "platform/host/NimbusUtils.h"

using namespace bt;

namespace {

// Puts every kind of report into one list, so their order across kinds can be compared too. A
// video close ends in ":1" when the reward was earned and ":0" when not.
struct Recorder : HostListener {
  std::vector<std::string> got;
  void OnInterstitialStart() override { got.push_back("i-start"); }
  void OnInterstitialStop() override { got.push_back("i-stop"); }
  void OnInterstitialFail() override { got.push_back("i-fail"); }
  void OnVideoStart(const std::string& k) override { got.push_back("v-start:" + k); }
  void OnVideoClose(const std::string& k, bool r) override { got.push_back("v-close:" + k + (r ? ":1" : ":0")); }
};

class Host : public ::testing::Test {
 protected:
  // NimbusUtils takes ownership of the host, so the plain pointer is fetched before the move; it
  // is valid as long as no other host is set.
  void SetUp() override {
    auto h = std::make_unique<DesktopHost>();
    host = h.get();
    NimbusUtils::SetHost(std::move(h));
    host->SetListener(&rec);
  }
  DesktopHost* host = nullptr;
  Recorder rec;
};

TEST_F(Host, BannerAtTheAskedEdgeAndVisibility) {
  EXPECT_FALSE(NimbusUtils::IsBannerVisible());
  NimbusUtils::ShowBanner(false);
  EXPECT_EQ(host->LastBannerParam(), ",53,-2,-2,0,0,0,0");
  EXPECT_TRUE(NimbusUtils::IsBannerVisible());
  EXPECT_FALSE(host->BannerTop());
  NimbusUtils::ShowBanner(true);
  EXPECT_TRUE(host->BannerTop());
}

TEST_F(Host, RewardedVideoWatchedOrCancelledReportsWithItsLockKey) {
  ASSERT_TRUE(NimbusUtils::IsRewardVideoReady("Vedio_hint"));
  NimbusUtils::PlayRewardVideo("Vedio_hint");
  EXPECT_FALSE(NimbusUtils::IsRewardVideoReady("Vedio_hint"));  // one at a time
  host->Tick(1.0f);
  EXPECT_TRUE(NimbusUtils::IsVideoUnlocked("Vedio_hint"));

  // Stands for a player who closes the video early: the close is still reported, with ":0", and
  // the key stays locked.
  host->videoWatched = false;
  NimbusUtils::PlayRewardVideo("Vedio_skin");
  host->Tick(1.0f);
  EXPECT_FALSE(NimbusUtils::IsVideoUnlocked("Vedio_skin"));
  EXPECT_EQ(rec.got, (std::vector<std::string>{"v-start:Vedio_hint", "v-close:Vedio_hint:1", "v-start:Vedio_skin",
                                               "v-close:Vedio_skin:0"}));
}

TEST_F(Host, OfflineMeansNoAdsAndNoNetwork) {
  host->networkAvailable = false;
  EXPECT_FALSE(NimbusUtils::IsNetworkAvailable());
  EXPECT_FALSE(NimbusUtils::IsWifiAvailable());
  EXPECT_FALSE(NimbusUtils::IsInterstitialReady());
  // Neither call needs a Tick: the failure comes without a start before it, and the video reports
  // a close without reward so that a waiting caller gets its answer.
  NimbusUtils::ShowInterstitial();
  NimbusUtils::PlayRewardVideo("k");
  EXPECT_EQ(rec.got, (std::vector<std::string>{"i-fail", "v-close:k:0"}));
}

TEST_F(Host, InterstitialStartsThenStops) {
  NimbusUtils::ShowInterstitial();
  EXPECT_TRUE(host->AdShowing());
  // The ad is still up after 0.25 s and must be over by 0.75 s in total.
  host->Tick(0.25f);
  EXPECT_TRUE(host->AdShowing());
  host->Tick(0.5f);
  EXPECT_EQ(rec.got, (std::vector<std::string>{"i-start", "i-stop"}));
}

TEST_F(Host, DeviceFactsAreStable) {
  std::string id = NimbusUtils::GetDeviceId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id, NimbusUtils::GetDeviceId());
  EXPECT_FALSE(NimbusUtils::GetOSFullName().empty());
  EXPECT_EQ(NimbusUtils::GetDeviceType(), "Desktop");
}

// Builds a time in the current zone, so TZ has to be set first. Years count from 1900 and months
// from 0: March 2026 is 126 and 2. The -1 lets mktime decide about daylight saving.
std::time_t LocalTime(int year, int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

TEST(ReminderSchedule, ByHourOfDay) {
  // Fixes the zone before any time is built. UTC has no clock changes, so each day is exactly 24
  // hours and the delays below hold.
  setenv("TZ", "UTC", 1);
  tzset();
  const long long H = 3600, D = 24 * H;
  // The delays stand in the order the schedule returns them, in seconds. Evening means 18:00: from
  // 14:30, 3 * D + 3 * H + 1800 is three days and 3.5 hours.
  struct Case {
    int hour, minute;
    std::vector<long long> delays;
  } cases[] = {
      // 03:00: tonight 22:00; noons of days 1, 3, 5; evenings of days 2, 4, 6.
      {3, 0, {19 * H, D + 9 * H, 3 * D + 9 * H, 5 * D + 9 * H, 2 * D + 15 * H, 4 * D + 15 * H, 6 * D + 15 * H}},
      // 14:30: exactly a day; noons of days 2, 4, 6; evenings of days 3, 5, 7.
      {14, 30,
       {D, 2 * D - 2 * H - 1800, 4 * D - 2 * H - 1800, 6 * D - 2 * H - 1800, 3 * D + 3 * H + 1800,
        5 * D + 3 * H + 1800, 7 * D + 3 * H + 1800}},
      // 23:15: tomorrow 22:00.
      {23, 15, {D - H - 900, 2 * D - 11 * H - 900, 4 * D - 11 * H - 900, 6 * D - 11 * H - 900, 3 * D - 5 * H - 900,
                5 * D - 5 * H - 900, 7 * D - 5 * H - 900}},
  };
  for (auto& c : cases) {
    auto s = NimbusUtils::ReminderSchedule(LocalTime(2026, 3, 10, c.hour, c.minute));
    ASSERT_EQ(s.size(), 7u);
    std::vector<long long> got;
    for (auto& r : s) got.push_back(r.delaySeconds);
    EXPECT_EQ(got, c.delays) << "at " << c.hour << ":" << c.minute;
    // The index picks one of three texts: 0 for the first reminder, 1 for a noon and 2 for an
    // evening.
    EXPECT_EQ(s[0].textIndex, 0);
    EXPECT_EQ(s[1].textIndex, 1);
    EXPECT_EQ(s[6].textIndex, 2);
  }
}

TEST_F(Host, CommonNotificationsPickOneAlternativeEach) {
  // "|||" separates alternatives within one text. Which one is picked is left open, so the first
  // reminder may be either "a" or "b", while "c" has no alternative.
  NimbusUtils::AddCommonLocalNotifications("a|||b", "c", "d|||e|||f");
  ASSERT_EQ(host->Notifications().size(), 7u);
  for (auto& n : host->Notifications()) EXPECT_EQ(n.sound, "notifi.mp3");
  std::string first = host->Notifications()[0].text;
  EXPECT_TRUE(first == "a" || first == "b");
  EXPECT_EQ(host->Notifications()[1].text, "c");
  NimbusUtils::ClearLocalNotifications();
  EXPECT_TRUE(host->Notifications().empty());
}

}  // namespace
