// The network going away and coming back while the game reports analytics:
// by the "network.offline" setting, and by the machine losing its network
// (a probe the test controls). Every event raised meanwhile is written to
// the offline queue and, back online, reaches the service once: none lost,
// none twice. Then the machine's own probe.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/host/MachineNetworkProbe.h"
#include "tests/platform/AnalyticsFixture.h"
#include "tests/platform/PrivateBus.h"

namespace bt::test {
namespace {

/// A network the test pulls the plug on.
class Plug : public NetworkProbe {
 public:
  explicit Plug(bool* up) : up_(up) {}
  NetworkState Probe() override { return {*up_, false}; }

 private:
  bool* up_;
};

class NetworkReachability : public AnalyticsTest {
 protected:
  /// Online, offline, online again, with `setOnline` switching; checks the
  /// queue on disk and what the service received.
  void PlayALossOfNetwork(const std::function<void(bool)>& setOnline) {
    TestHttpServer server(TestHttpServer::Mode::Answer, "200 OK", "ok", 64);
    AlreadyInstalled();
    std::string hostSetting = "127.0.0.1:" + std::to_string(server.Port());
    StartTracker(hostSetting);
    LogCapture log;

    // Online: straight out.
    for (int i = 0; i < 3; ++i) LarkspurHelper::Track("levelStart", {i});
    ASSERT_TRUE(FramesUntil([&] { return server.Received().size() == 3; }));
    for (auto& e : Events(log)) EXPECT_EQ(e.action, "levelStart");

    // Offline: nothing goes out, everything is written to the queue on disk.
    setOnline(false);
    EXPECT_FALSE(NimbusUtils::IsNetworkAvailable());
    LarkspurHelper::TrackADS("interstitial", 3, 1, ADS_FAILED::NetworkNotReachable);
    for (int i = 3; i < 9; ++i) LarkspurHelper::Track("levelStart", {i});
    ASSERT_EQ(LSBrokenNetworkLog::jsonList.size(), 7u);
    EXPECT_EQ(nlohmann::json::parse(LSBrokenNetworkLog::jsonList.front())["events"][0]["v4"], "NotReachable");
    std::vector<std::string> queued(LSBrokenNetworkLog::jsonList.begin(), LSBrokenNetworkLog::jsonList.end());
    std::string onDisk;
    for (auto& d : queued) onDisk += d + "+++";
    engine().RunFrames(70);  // a little over a second of frames
    EXPECT_EQ(Store::GetString("LSJsonName"), onDisk);
    EXPECT_EQ(server.Received().size(), 3u);

    // Back: the queue is sent and emptied, on disk too.
    setOnline(true);
    EXPECT_TRUE(NimbusUtils::IsNetworkAvailable());
    ASSERT_TRUE(FramesUntil([&] {
      return server.Received().size() >= 10 && LSBrokenNetworkLog::HeldCount() == 0 &&
             Store::GetString("LSJsonName").empty();
    }));
    engine().RunFrames(10);
    auto got = server.Received();
    ASSERT_EQ(got.size(), 10u) << "each event once";
    std::vector<std::string> resent;
    for (size_t i = 3; i < got.size(); ++i) resent.push_back(got[i].body);
    std::sort(resent.begin(), resent.end());
    std::sort(queued.begin(), queued.end());
    EXPECT_EQ(resent, queued) << "the queued documents, byte for byte";
  }
};

TEST_F(NetworkReachability, TheSettingTakesTheGameOfflineAndBack) {
  PlayALossOfNetwork([](bool online) {
    std::string text = std::string("analytics.host = ") + Settings::Get().GetString("analytics.host") +
                       "\nnetwork.offline = " + (online ? "no" : "yes");
    Settings::SetCurrent(Settings::Parse(text));
  });
}

TEST_F(NetworkReachability, TheMachineLosingItsNetworkQueuesAndItsReturnResends) {
  bool up = true;
  host->SetNetworkProbe(std::make_unique<Plug>(&up));
  PlayALossOfNetwork([&](bool online) { up = online; });
}

TEST_F(NetworkReachability, TheOfflineSettingOverridesAnyProbeAndEveryAnswerOfTheHost) {
  bool up = true;
  host->SetNetworkProbe(std::make_unique<Plug>(&up));
  Settings::SetCurrent(Settings::Parse("network.offline = true"));
  EXPECT_FALSE(NimbusUtils::IsNetworkAvailable());
  EXPECT_FALSE(NimbusUtils::IsWifiAvailable());
  EXPECT_FALSE(NimbusUtils::IsInterstitialReady());
  EXPECT_FALSE(NimbusUtils::IsRewardVideoReady("Hint"));
  // A value that is not a yes or a no is warned about once, not at every question.
  LogCapture log;
  Settings::SetCurrent(Settings::Parse("network.offline = maybe"));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(NimbusUtils::IsNetworkAvailable());
  EXPECT_EQ(log.Count("network.offline"), 1u);
}

TEST(MachineNetworkProbe, TheRouteIsLookedUpForTheTrackingHostWhenItIsAnAddress) {
  struct Case {
    const char* setting;
    const char* target;
  };
  for (Case c : {Case{"127.0.0.1:8080", "127.0.0.1"}, Case{"http://10.1.2.3", "10.1.2.3"},
                 Case{"https://[::1]:9000", "::1"}, Case{"localhost:5000", "127.0.0.1"},
                 Case{"track.example.com", ""}, Case{"", ""}, Case{"http://a/b", ""}})
    EXPECT_EQ(MachineNetworkProbe::RouteTarget(c.setting), c.target) << c.setting;
}

TEST(MachineNetworkProbe, ALoopbackServiceIsReachableThroughTheLoopbackInterface) {
  // Every machine that runs these tests has its loopback interface up.
  NetworkState s = MachineNetworkProbe::RouteState("127.0.0.1");
  EXPECT_TRUE(s.reachable);
  EXPECT_FALSE(s.wifi);
  Settings::SetCurrent(Settings::Parse("analytics.host = 127.0.0.1:1"));
  MachineNetworkProbe probe;
  EXPECT_TRUE(probe.Probe().reachable) << "whatever NetworkManager says of the outside";
  Settings::SetCurrent(Settings{});
  EXPECT_FALSE(MachineNetworkProbe::RouteState("not an address").reachable);
}

TEST(MachineNetworkProbe, NetworkManagerSaysWhenTheMachineIsOfflineAndWhenItIsOnWiFi) {
  struct Case {
    const char* parameters;
    const char* primaryConnection;  // added to the mock when not empty
    NetworkState expected;
  };
  const Case cases[] = {
      {"{}", "802-11-wireless", {true, true}},  // connected, through a wireless connection
      {R"({"State": 20})", "", {false, false}},   // disconnected, though a route is there
  };
  std::filesystem::path dir = MakeTempDir("network-manager");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameters);
    PrivateBus bus(dir, PrivateBus::Kind::System);
    ASSERT_TRUE(bus.Up());
    ASSERT_TRUE(bus.StartNetworkManager(c.parameters));
    if (*c.primaryConnection) {
      ASSERT_TRUE(bus.AddMockProperty("org.freedesktop.NetworkManager", "/org/freedesktop/NetworkManager",
                                      "org.freedesktop.NetworkManager", "PrimaryConnectionType", c.primaryConnection));
    }
    // A wired route to the outside, whatever this machine has.
    MachineNetworkProbe probe([](const std::string&) { return NetworkState{true, false}; });
    probe.refreshSeconds = 0;
    NetworkState s;
    EXPECT_TRUE(PrivateBus::WaitUntil([&] {
      s = probe.Probe();
      return s.reachable == c.expected.reachable && s.wifi == c.expected.wifi;
    })) << "reachable " << s.reachable << ", wifi " << s.wifi;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bt::test
