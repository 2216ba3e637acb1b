// The tracker as the game uses it: events reported, signed and posted to a
// loopback service, queued while offline and sent once online, failed sends
// dropped or posted again.
#include "engine/net/Md5.h"
#include "level/Seams.h"
#include "tests/net/TestHttpServer.h"
#include "tests/platform/AnalyticsFixture.h"

using namespace bt;
using bt::test::TestHttpServer;

namespace {

// The fixture for every test here. A test sets the host state and stored values first, then calls
// StartTracker, because the tracker reads the saved queue and the host setting from there on.
class Analytics : public test::AnalyticsTest {
 protected:
  static std::string HostOf(const TestHttpServer& s) { return "127.0.0.1:" + std::to_string(s.Port()); }
};

// A report made too early must leave no trace but the warning: no event in the log and no document
// in the offline queue that a later start could send.
TEST_F(Analytics, TrackBeforeInitWarnsAndDrops) {
  LogCapture log;
  LarkspurHelper::Track("levelStart", {1});
  EXPECT_TRUE(log.Contains("未正确初始化[LarkspurHelper],请在游戏启动调用LarkspurHelper.Init!此次操作将不做统计!"));
  EXPECT_TRUE(Events(log).empty());
  EXPECT_TRUE(LSBrokenNetworkLog::jsonList.empty());
}

// Nine values lose the whole event, which is not cut down to the first eight. Eight is the largest
// count that still goes through.
TEST_F(Analytics, MoreThanEightValuesWarnAndDrop) {
  AlreadyInstalled();
  StartTracker();
  LogCapture log;
  LarkspurHelper::Track("levelEnd", {1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_TRUE(log.Contains("Larkspur 统计参数不能超过8个!此次操作将不做统计!"));
  EXPECT_TRUE(Events(log).empty());

  LarkspurHelper::Track("levelEnd", {1, 2, 3, 4, 5, 6, 7, 8});
  auto sent = Events(log, "levelEnd");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].values.size(), 8u);
}

// The capture opens before the tracker starts, so a warning given at start counts as well as one
// given at a report. Two reports and three frames must still add up to one warning.
TEST_F(Analytics, WithoutAHostEventsAreLoggedNotSentAndThatIsSaidOnce) {
  AlreadyInstalled();
  LogCapture log;
  StartTracker();
  LarkspurHelper::Track("levelStart", {1});
  LarkspurHelper::Track("levelStart", {2});
  engine().RunFrames(3);
  EXPECT_EQ(Events(log, "levelStart").size(), 2u);
  EXPECT_EQ(log.Count("no tracking host is set"), 1u);
  // The HTTP client may not exist at all when nothing was posted, so a null pointer is as good a
  // result as an idle client.
  auto* client = engine().GetSystem<HttpClient>();
  EXPECT_TRUE(client == nullptr || client->PendingCount() == 0);
}

TEST_F(Analytics, OneTrackerSurvivesSceneLoadsAndTakesTheStageAndProfileReports) {
  AlreadyInstalled();
  StartTracker();
  LarkspurHelper* tracker = LarkspurHelper::Instance;
  LarkspurHelper::Init("1077", kKey);  // a second Init makes no second tracker or queue
  EXPECT_EQ(LarkspurHelper::Instance, tracker);
  EXPECT_EQ(tracker->node()->ChildCount(), 1u);

  engine().RegisterScene("GameScene", [] {});
  engine().LoadScene("GameScene");
  engine().Frame();
  // An ASSERT, since the next line goes through the pointer.
  ASSERT_EQ(LarkspurHelper::Instance, tracker);
  EXPECT_TRUE(tracker->IsAlive());

  LogCapture log;
  // The seam is set only while a tracker lives, so it is tested before the call. The end of the
  // test checks that stopping the tracker empties it again.
  ASSERT_TRUE(Seams::Get().analytics.track);
  Seams::Get().analytics.track("levelEnd", {1.5f, 0, 4, 0, std::string("0;0")});
  auto sent = Events(log, "levelEnd");
  ASSERT_EQ(sent.size(), 1u);
  // Values of mixed types all arrive as text: 1.5f becomes "1.5" without trailing zeros, and a
  // string is passed on unchanged.
  EXPECT_EQ(sent[0].values, (std::vector<std::string>{"1.5", "0", "4", "0", "0;0"}));

  StopTracker();
  EXPECT_FALSE(Seams::Get().analytics.track) << "no reports into a tracker that is gone";
}

TEST_F(Analytics, EventIsPostedSignedToTrackDo) {
  TestHttpServer server(TestHttpServer::Mode::Answer, "200 OK", "ok", 2);
  AlreadyInstalled();
  // Stored before the report, as this text becomes the event's level. It comes out as the bare
  // number 1007, while the time and v1 are quoted.
  Store::SetString("MaxPassName", "1007");
  StartTracker(HostOf(server));
  LogCapture log;
  // Rounds to the nearest second where a cast would cut off: 10.6 s gives 11, not 10. The
  // document's time has to match this.
  int64_t now = std::chrono::round<std::chrono::seconds>(LSClock::Now().time_since_epoch()).count();
  LarkspurHelper::Track("levelStart", {2});
  ASSERT_TRUE(FramesUntil([&] { return log.Contains("LS request successed"); }));

  auto got = server.Received();
  ASSERT_EQ(got.size(), 1u);
  // Spelled out as text and not compared as parsed JSON, because the signature covers the exact
  // bytes: another key order or an added space would change it.
  std::string expected = R"({"app":"1077","client":"Android","uid":")" + NimbusUtils::GetDeviceId() +
                         R"(","ver":")" + LarkspurHelper::AppVersion +
                         R"(","confVersion":1000,"fbid":null,"events":[{"action":"levelStart","level":1007,"time":")" +
                         std::to_string(now) + R"(","v1":"2"}]})";
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].path, "/track.do");
  EXPECT_EQ(got[0].body, expected);
  EXPECT_EQ(got[0].headers["content-type"], "application/json");
  // The signature is the MD5 in hex of the body with the key joined directly to its end, with
  // nothing between them.
  EXPECT_EQ(got[0].headers["sign"], Md5::Hex(expected + kKey));
  for (const LogEntry& e : log.Entries()) EXPECT_EQ(e.text.find(kKey), std::string::npos) << "key in the log";
  EXPECT_TRUE(log.Contains("<color=#00FF00>TRACK-LS-EVENT:</color> <color=#F020F0>levelStart</color>\n" + expected));
}

TEST_F(Analytics, AdvertisingEventsCarryTheNetworkState) {
  AlreadyInstalled();
  StartTracker();
  LogCapture log;
  // The two numbers become v1 and v2, the failure v3 and the network state v4. ADS_FAILED::None is
  // sent as an empty string, so the state keeps its place as the fourth value.
  LarkspurHelper::TrackADS("interstitial", 1, 2, ADS_FAILED::None);
  // The network itself stays available, so losing Wi-Fi alone turns the state into the carrier
  // network and the event still goes out.
  host->wifiAvailable = false;
  LarkspurHelper::TrackADS("rewardedVideo", 3, 4, ADS_FAILED::Timeout);
  auto sent = Events(log);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].values, (std::vector<std::string>{"1", "2", "", "ReachableViaLocalAreaNetwork"}));
  EXPECT_EQ(sent[1].values, (std::vector<std::string>{"3", "4", "Timeout", "ReachableViaCarrierDataNetwork"}));

  host->networkAvailable = false;  // offline: not sent now, queued with its state
  LarkspurHelper::TrackADS("banner", 3, 1, ADS_FAILED::NetworkNotReachable);
  ASSERT_EQ(LSBrokenNetworkLog::jsonList.size(), 1u);
  auto doc = nlohmann::json::parse(LSBrokenNetworkLog::jsonList.front());
  EXPECT_EQ(doc["events"][0]["action"], "banner");
  EXPECT_EQ(doc["events"][0]["v3"], "NetworkNotReachable");
  EXPECT_EQ(doc["events"][0]["v4"], "NotReachable");
}

TEST_F(Analytics, OfflineEventsAreQueuedSavedAndSentFivePerFrameOnceOnline) {
  TestHttpServer server(TestHttpServer::Mode::Answer, "200 OK", "ok", 7);
  AlreadyInstalled();
  StartTracker(HostOf(server));
  host->networkAvailable = false;
  LogCapture log;
  // Seven events need two frames at five per frame: the first sends 5 and leaves 2, the second
  // sends those 2.
  for (int i = 0; i < 7; ++i) LarkspurHelper::Track("levelStart", {i});
  EXPECT_TRUE(Events(log).empty()) << "nothing goes out while offline";
  ASSERT_EQ(LSBrokenNetworkLog::jsonList.size(), 7u);
  // Copied now, because the resend empties the list and the bodies are compared with these
  // documents at the end.
  std::vector<std::string> docs(LSBrokenNetworkLog::jsonList.begin(), LSBrokenNetworkLog::jsonList.end());

  // Saved within about a second, each document followed by "+++".
  engine().RunFrames(30);
  // Thirty frames are too few for the timed save; the 35 that follow bring the total to 65, which
  // is enough.
  EXPECT_EQ(Store::GetString("LSJsonName"), "");
  engine().RunFrames(35);
  std::string saved;
  for (auto& d : docs) saved += d + "+++";
  EXPECT_EQ(Store::GetString("LSJsonName"), saved);

  host->networkAvailable = true;
  engine().Frame();
  EXPECT_EQ(log.Count("RESEND-TRACK-LS-EVENT:"), 5u);
  EXPECT_EQ(LSBrokenNetworkLog::jsonList.size(), 2u);
  engine().Frame();
  EXPECT_EQ(log.Count("RESEND-TRACK-LS-EVENT:"), 7u);
  EXPECT_TRUE(LSBrokenNetworkLog::jsonList.empty());
  EXPECT_EQ(Store::GetString("LSJsonName"), saved) << "kept on disk until the service has answered";

  // The saved copy may go only after all seven answers, so a process that ends between sending and
  // answer still has the documents on disk.
  ASSERT_TRUE(FramesUntil([&] { return log.Count("LS request successed") == 7; }));
  EXPECT_EQ(Store::GetString("LSJsonName"), "");
  auto got = server.Received();
  ASSERT_EQ(got.size(), 7u);
  std::vector<std::string> bodies;
  for (auto& r : got) {
    EXPECT_EQ(r.headers["sign"], Md5::Hex(r.body + kKey));
    bodies.push_back(r.body);
  }
  // Both sides are sorted because the order in which the requests arrive is not part of the check.
  std::sort(bodies.begin(), bodies.end());
  std::sort(docs.begin(), docs.end());
  EXPECT_EQ(bodies, docs);
}

TEST_F(Analytics, SavedQueueRestoresWithoutEmptyPiecesAndGoesOnDisk) {
  AlreadyInstalled();
  // Split at "+++", this gives six pieces: an empty one, the first document, two empty ones from
  // the nine plus signs, the second document and an empty one. Only the two documents may be
  // restored.
  Store::SetString("LSJsonName", "+++{\"a\":1}+++++++++{\"b\":2}+++");
  // Offline before the start, so the restored documents stay in the list to be looked at.
  host->networkAvailable = false;
  StartTracker();
  EXPECT_EQ(std::vector<std::string>(LSBrokenNetworkLog::jsonList.begin(), LSBrokenNetworkLog::jsonList.end()),
            (std::vector<std::string>{"{\"a\":1}", "{\"b\":2}"}));

  // Going to the background saves it in its clean form.
  LarkspurHelper::OnApplicationPause(true);
  std::string saved = Store::GetString("LSJsonName");
  // Only the beginning is compared, so more text may follow the two restored documents.
  EXPECT_EQ(saved.find("{\"a\":1}+++{\"b\":2}+++"), 0u) << saved;
}

TEST_F(Analytics, QueueKeepsTheNewestTwoThousand) {
  // Adds 2001 documents, one over the limit. The oldest, doc0, is pushed out, which leaves doc1 to
  // doc2000.
  for (int i = 0; i <= 2000; ++i) LSBrokenNetworkLog::AddNewLog("doc" + std::to_string(i));
  ASSERT_EQ(LSBrokenNetworkLog::jsonList.size(), 2000u);
  EXPECT_EQ(LSBrokenNetworkLog::jsonList.front(), "doc1");
  EXPECT_EQ(LSBrokenNetworkLog::jsonList.back(), "doc2000");
  EXPECT_TRUE(LSBrokenNetworkLog::NeedToSave);
  // The list is static and outlives the test object, so the made-up documents are removed here.
  LSBrokenNetworkLog::jsonList.clear();
}

TEST_F(Analytics, DestroyingTheTrackerSavesTheQueue) {
  AlreadyInstalled();
  host->networkAvailable = false;
  StartTracker();
  LarkspurHelper::Track("levelStart", {5});
  std::string doc = LSBrokenNetworkLog::jsonList.front();
  // No frame has run since the report, so the timed save cannot have written the queue; the text
  // on disk must come from the teardown.
  StopTracker();
  EXPECT_EQ(Store::GetString("LSJsonName"), doc + "+++");

  StartTracker();  // the next run picks it up again
  ASSERT_EQ(LSBrokenNetworkLog::jsonList.size(), 1u);
  EXPECT_EQ(LSBrokenNetworkLog::jsonList.front(), doc);
}

// A 400 means the service refuses the document as it is, so it is neither posted again nor queued.
TEST_F(Analytics, BadRequestIsDropped) {
  TestHttpServer server(TestHttpServer::Mode::Answer, "400 Bad Request", "no", 2);
  AlreadyInstalled();
  StartTracker(HostOf(server));
  LogCapture log;
  LarkspurHelper::Track("levelStart", {1});
  ASSERT_TRUE(FramesUntil([&] { return log.Contains("LS error is :400 Bad Request"); }));
  engine().RunFrames(5 * 60);  // longer than the first re-post would wait
  EXPECT_EQ(server.Received().size(), 1u);
  EXPECT_FALSE(log.Contains("RESENDFAILED-TRACK-LS-EVENT"));
  EXPECT_TRUE(LSBrokenNetworkLog::jsonList.empty());
}

TEST_F(Analytics, OtherErrorsArePostedAgainLaterThenQueued) {
  TestHttpServer server(TestHttpServer::Mode::Answer, "503 Service Unavailable", "busy", 4);
  AlreadyInstalled();
  StartTracker(HostOf(server));
  LogCapture log;
  std::vector<double> errors, rePosts;
  // Notes the game time at the moment each line is logged, so the waits can be measured between an
  // error and the re-post that follows it.
  int sink = Log::AddSink([&](const LogEntry& e) {
    if (e.text.find("LS error is :503 Service Unavailable") != std::string::npos) errors.push_back(Time::unscaledTime());
    if (e.text.find("RESENDFAILED-TRACK-LS-EVENT:") != std::string::npos) {
      rePosts.push_back(Time::unscaledTime());
      // Offline before the last answer comes back, so the document stays in the queue to be seen.
      if (rePosts.size() == 3) host->networkAvailable = false;
    }
  });
  LarkspurHelper::Track("levelStart", {1});
  bool done = FramesUntil([&] { return errors.size() == 4; });
  // Removed before the ASSERT below, which may leave the function: the sink refers to local
  // variables and must not outlive them.
  Log::RemoveSink(sink);
  ASSERT_TRUE(done) << errors.size() << " errors";

  // The same bytes and signature every time, after 2, 4 and 8 seconds.
  auto got = server.Received();
  ASSERT_EQ(got.size(), 4u);
  for (auto& r : got) {
    EXPECT_EQ(r.body, got[0].body);
    EXPECT_EQ(r.headers["sign"], Md5::Hex(got[0].body + kKey));
  }
  ASSERT_EQ(rePosts.size(), 3u);
  const double waits[] = {2, 4, 8};
  // Each wait runs from the error just before it: an error at 10.0 s followed by the second
  // re-post should show that one near 14.0 s. The tolerance leaves room for whole frames.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(rePosts[i] - errors[i], waits[i], 0.05) << "re-post " << i + 1;

  // The fourth failure finds the network gone, and the document goes into the offline queue.
  ASSERT_EQ(LSBrokenNetworkLog::jsonList.size(), 1u);
  EXPECT_EQ(LSBrokenNetworkLog::jsonList.front(), got[0].body);
  engine().RunFrames(65);
  EXPECT_EQ(Store::GetString("LSJsonName"), got[0].body + "+++");
}

TEST_F(Analytics, ARePostStillWaitingWhenTheTrackerGoesIsKept) {
  TestHttpServer server(TestHttpServer::Mode::Answer, "500 Internal Server Error", "no", 2);
  AlreadyInstalled();
  StartTracker(HostOf(server));
  LogCapture log;
  LarkspurHelper::Track("levelStart", {1});
  ASSERT_TRUE(FramesUntil([&] { return log.Contains("LS error is :500 Internal Server Error"); }));
  // Taken from what the server received, so the saved document is held to the very bytes that were
  // posted.
  std::string body = server.Received().at(0).body;
  StopTracker();  // the process ends before the re-post is due
  EXPECT_EQ(Store::GetString("LSJsonName"), body + "+++");
}

}  // namespace
