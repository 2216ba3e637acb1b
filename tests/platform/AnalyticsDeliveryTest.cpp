// Delivery of analytics documents across quits, crashes and a failing
// service: every document stays in the offline queue, on disk, until the
// service has answered it, and a service that keeps failing is left alone for
// longer and longer. Each test plays whole runs of the game: an engine, the
// store, the tracker, frames, and the game's own quit. Waiting for the
// network uses frames of zero length, so the game's clocks (and with them the
// back-off) move only where a test moves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Store.h"
#include "platform/analytics/LSBrokenNetworkLog.h"
#include "platform/analytics/LSClock.h"
#include "platform/analytics/LarkspurHelper.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/NimbusUtils.h"
#include "profile/UserModel.h"
#include "tests/net/TestHttpServer.h"
#include "tests/support/GameGlobals.h"
#include "tests/support/TestEngine.h"

using namespace bt;
using bt::test::TestHttpServer;
namespace fs = std::filesystem;

namespace {

using Docs = std::vector<std::string>;

Docs Sorted(Docs d) {
  std::sort(d.begin(), d.end());
  return d;
}

std::string HostOf(const TestHttpServer& s) { return "127.0.0.1:" + std::to_string(s.Port()); }

Docs BodiesOf(TestHttpServer& s) {
  Docs out;
  for (auto& r : s.Received()) out.push_back(r.body);
  return out;
}

class AnalyticsDelivery : public ::testing::Test {
 protected:
  static constexpr const char* kKey = "0123456789abcdef";

  void SetUp() override {
    test::ResetGameGlobals();
    dir = test::MakeTempDir("analytics-delivery");
    LSBrokenNetworkLog::jsonList.clear();
    LSBrokenNetworkLog::sendingList.clear();
    // A fixed afternoon: the day-change tick must not report anything of its own.
    LSClock::Override([] {
      return LSClock::FromLocal(2024, 3, 14, 15, 0, 0) +
             std::chrono::duration_cast<LSClock::TimePoint::duration>(
                 std::chrono::duration<double>(Time::Current().unscaledTime));
    });
  }
  void TearDown() override {
    Quit();
    Settings::SetCurrent(Settings{});
    fs::remove_all(dir);
    test::ResetGameGlobals();
  }

  /// One run of the game on the store in `folder`: engine, store, the tracker
  /// as the start-up brings it up, and the first frame.
  void Launch(const std::string& hostSetting, const fs::path& folder) {
    engine = std::make_unique<Engine>(EngineConfig{});
    auto h = std::make_unique<DesktopHost>();
    host = h.get();
    NimbusUtils::SetHost(std::move(h));
    ASSERT_TRUE(Store::Open(folder / Store::kFileName).ok());
    UserModel::DestroyInst();
    Store::SetInt("_LS_INSTALL", 1);
    Settings::SetCurrent(Settings::Parse("analytics.host = " + hostSetting));
    LarkspurHelper::Init("1077", kKey);
    engine->Frame();
  }
  void Launch(const std::string& hostSetting) { Launch(hostSetting, dir); }

  /// A clean quit, in the game's order: tracker, profile, store, then the engine.
  void Quit() {
    if (!engine) return;
    LarkspurHelper::Shutdown();
    UserModel::DestroyInst();
    Store::Close();
    engine.reset();
  }

  /// What a process killed now would find on disk: the store's files as they are.
  void CrashImage(const fs::path& to) {
    fs::create_directories(to);
    for (const char* suffix : {"", "-wal"}) {
      fs::path from = dir / (std::string(Store::kFileName) + suffix);
      if (fs::exists(from)) fs::copy_file(from, to / from.filename(), fs::copy_options::overwrite_existing);
    }
  }

  /// The offline queue as the store in `folder` holds it (the game must not be running on it).
  static Docs SavedQueue(const fs::path& folder) {
    auto store = KeyValueStore::Open(folder / Store::kFileName);
    EXPECT_TRUE(store.ok()) << store.error();
    if (!store) return {};
    std::string saved = store.value()->GetString(LSBrokenNetworkLog::LSKeyName);
    Docs out;
    for (size_t start = 0, sep; (sep = saved.find("+++", start)) != std::string::npos; start = sep + 3)
      if (sep > start) out.push_back(saved.substr(start, sep - start));
    return out;
  }
  static void SeedQueue(const fs::path& folder, const Docs& docs) {
    auto store = KeyValueStore::Open(folder / Store::kFileName);
    ASSERT_TRUE(store.ok()) << store.error();
    std::string all;
    for (auto& d : docs) all += d + "+++";
    store.value()->SetString(LSBrokenNetworkLog::LSKeyName, all);
    ASSERT_TRUE(store.value()->Save());
  }

  /// Frames of zero length until `done` (the network moves, the clocks do not);
  /// the bound only keeps a broken client from hanging the test.
  bool WaitForNetwork(const std::function<bool()>& done) {
    for (int i = 0; i < 20000; ++i) {
      if (done()) return true;
      engine->Frame(0.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  size_t Pending() {
    auto* client = engine->GetSystem<HttpClient>();
    return client ? client->PendingCount() : 0;
  }
  static Docs Held() {
    Docs out(LSBrokenNetworkLog::jsonList.begin(), LSBrokenNetworkLog::jsonList.end());
    for (auto& [ticket, json] : LSBrokenNetworkLog::sendingList) out.push_back(json);
    return out;
  }

  fs::path dir;
  std::unique_ptr<Engine> engine;
  DesktopHost* host = nullptr;
};

TEST_F(AnalyticsDelivery, QuitWithRequestsInFlightLosesNoneAndTheNextRunSendsEachOnce) {
  Docs bodies;
  {
    TestHttpServer hanging(TestHttpServer::Mode::Silent, "", "", 16, 60000);
    Launch(HostOf(hanging));
    LogCapture log;
    for (int i = 0; i < 6; ++i) LarkspurHelper::Track("levelStart", {i});
    bodies = Held();
    ASSERT_EQ(bodies.size(), 6u);
    ASSERT_TRUE(WaitForNetwork([&] { return !hanging.Received().empty(); }));
    EXPECT_EQ(Pending(), 6u) << "all six are out, none answered";
    Quit();
    EXPECT_FALSE(log.Contains("after the store was closed")) << "the queue saved before the store closed";
  }
  EXPECT_EQ(Sorted(SavedQueue(dir)), Sorted(bodies));

  TestHttpServer server(TestHttpServer::Mode::Answer, "200 OK", "ok", 16, 60000);
  Launch(HostOf(server));
  LogCapture log;
  ASSERT_TRUE(WaitForNetwork([&] { return log.Count("LS request successed") == 6; }));
  engine->RunFrames(30);
  EXPECT_EQ(Sorted(BodiesOf(server)), Sorted(bodies)) << "each document once";
  Quit();
  EXPECT_TRUE(SavedQueue(dir).empty());
}

TEST_F(AnalyticsDelivery, ACrashSendsAgainOnlyWhatWasInFlight) {
  TestHttpServer first(TestHttpServer::Mode::Answer, "200 OK", "ok", 4, 60000);
  TestHttpServer hanging(TestHttpServer::Mode::Silent, "", "", 4, 60000);
  Launch(HostOf(first));
  LogCapture log;
  LarkspurHelper::Track("levelStart", {1});
  ASSERT_TRUE(WaitForNetwork([&] { return log.Contains("LS request successed"); }));
  Docs answered = BodiesOf(first);

  // The service stops answering; two more events go out and hang.
  Settings::SetCurrent(Settings::Parse("analytics.host = " + HostOf(hanging)));
  LarkspurHelper::Init("1077", kKey);
  LarkspurHelper::Track("levelEnd", {2});
  LarkspurHelper::Track("levelStart", {3});
  Docs inFlight = Held();
  ASSERT_EQ(inFlight.size(), 2u);
  ASSERT_TRUE(WaitForNetwork([&] { return !hanging.Received().empty(); }));
  fs::path crashed = dir / "crashed";
  CrashImage(crashed);  // killed here: no quit, no last save
  Quit();

  TestHttpServer server(TestHttpServer::Mode::Answer, "200 OK", "ok", 8, 60000);
  Launch(HostOf(server), crashed);
  LogCapture after;
  ASSERT_TRUE(WaitForNetwork([&] { return after.Count("LS request successed") == 2; }));
  engine->RunFrames(30);
  EXPECT_EQ(Sorted(BodiesOf(server)), Sorted(inFlight)) << "the answered one is not sent again";
  ASSERT_EQ(answered.size(), 1u);
}

TEST_F(AnalyticsDelivery, AFailingServiceBacksTheWholeQueueOffAndAQuitLosesNothing) {
  Docs docs;
  for (int i = 0; i < 2000; ++i) docs.push_back("{\"n\":" + std::to_string(i) + "}");
  SeedQueue(dir, docs);
  TestHttpServer server(TestHttpServer::Mode::Answer, "500 Internal Server Error", "no", 400, 120000);
  Launch(HostOf(server));

  // The first answers stop the queue; until then only a bounded number went out.
  ASSERT_TRUE(WaitForNetwork([&] { return LSBrokenNetworkLog::BackingOff() && Pending() == 0; }));
  size_t firstRound = server.Received().size();
  EXPECT_GE(firstRound, 1u);
  EXPECT_LE(firstRound, LSBrokenNetworkLog::SendMaxHeld);

  // 40 s of play: each round of posts waits twice as long as the one before.
  double failedAt = Time::Current().unscaledTime;
  std::vector<double> rounds;
  while (Time::Current().unscaledTime < failedAt + 40) {
    engine->Frame();
    if (Pending() == 0) continue;
    rounds.push_back(Time::Current().unscaledTime - failedAt);
    ASSERT_TRUE(WaitForNetwork([&] { return Pending() == 0; }));
    EXPECT_TRUE(LSBrokenNetworkLog::BackingOff());
  }
  const double expected[] = {2, 6, 14, 30};
  ASSERT_EQ(rounds.size(), 4u);
  for (size_t i = 0; i < rounds.size(); ++i) EXPECT_NEAR(rounds[i], expected[i], 0.05) << "round " << i + 1;
  EXPECT_LE(server.Received().size(), 5 * LSBrokenNetworkLog::SendMaxHeld) << "not 200 requests a second";
  EXPECT_EQ(LSBrokenNetworkLog::HeldCount(), 2000u);

  Quit();
  EXPECT_EQ(Sorted(SavedQueue(dir)), Sorted(docs)) << "a quit after 40 s loses none of them";
}

TEST_F(AnalyticsDelivery, BackOffDoublesPerFailedRoundUpToFiveMinutesAndAnAnswerEndsIt) {
  TestHttpServer unused(TestHttpServer::Mode::Answer, "200 OK", "ok", 1, 10000);
  Launch(HostOf(unused));
  auto fail = [](const char* error) { LSBrokenNetworkLog::AddNewLog(error, "{\"x\":1}", {}); };
  host->networkAvailable = false;  // the failed documents stay queued while the clock is moved

  fail("500 Internal Server Error");
  EXPECT_DOUBLE_EQ(LSBrokenNetworkLog::BackoffRemaining(), 2.0);
  fail("Timeout was reached");  // failing together with the first: the same round
  EXPECT_DOUBLE_EQ(LSBrokenNetworkLog::BackoffRemaining(), 2.0);
  const double waits[] = {4, 8, 16, 32, 64, 128, 256, 300, 300};
  double previous = 2.0;
  for (double wait : waits) {
    engine->Frame(static_cast<float>(previous));
    ASSERT_FALSE(LSBrokenNetworkLog::BackingOff());
    fail("503 Service Unavailable");
    EXPECT_NEAR(LSBrokenNetworkLog::BackoffRemaining(), wait, 1e-3);
    previous = wait;
  }

  // While it backs off a new event waits in the queue instead of being posted.
  host->networkAvailable = true;
  LogCapture log;
  size_t queued = LSBrokenNetworkLog::jsonList.size();
  LarkspurHelper::Track("levelStart", {1});
  engine->Frame(0.0f);
  EXPECT_EQ(LSBrokenNetworkLog::jsonList.size(), queued + 1);
  EXPECT_FALSE(log.Contains("TRACK-LS-EVENT"));
  EXPECT_EQ(Pending(), 0u);
  EXPECT_TRUE(unused.Received().empty());

  // An answer ends it, a refusal ("400 Bad Request") too, and drops its document.
  LSBrokenNetworkLog::SendSucceeded(0);
  EXPECT_FALSE(LSBrokenNetworkLog::BackingOff());
  EXPECT_EQ(LSBrokenNetworkLog::BackoffStreak(), 0);
  fail("500 Internal Server Error");
  EXPECT_DOUBLE_EQ(LSBrokenNetworkLog::BackoffRemaining(), 2.0);
  queued = LSBrokenNetworkLog::HeldCount();
  fail("400 Bad Request");
  EXPECT_FALSE(LSBrokenNetworkLog::BackingOff());
  EXPECT_EQ(LSBrokenNetworkLog::HeldCount(), queued);
}

}  // namespace
