// The "analytics.host" setting: a host name with an optional port, or a base
// URL read as one; anything that would carry a path, a query or user
// information somewhere is refused and nothing is sent.
#include "platform/analytics/LSEndpoint.h"
#include "tests/net/TestHttpServer.h"
#include "tests/platform/AnalyticsFixture.h"

using namespace bt;
using bt::test::TestHttpServer;

namespace {

TEST(AnalyticsEndpoint, HostNamesAndBaseUrlsAreAcceptedAsOne) {
  struct Case {
    const char* setting;
    const char* base;
  } cases[] = {
      {"h", "http://h"},
      {"track.example.com", "http://track.example.com"},
      {"127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"Track.Example.com/", "http://track.example.com"},
      {"http://h", "http://h"},
      {"https://h", "https://h"},  // was "http://https://h/track.do"
      {"HTTPS://h:8443/", "https://h:8443"},
      {"[::1]:8080", "http://[::1]:8080"},
      {"http://[fe80::1]", "http://[fe80::1]"},
  };
  for (const Case& c : cases) {
    auto base = LSEndpoint::BaseUrl(c.setting);
    ASSERT_TRUE(base.ok()) << c.setting << ": " << base.error();
    EXPECT_EQ(base.value(), c.base) << c.setting;
  }
}

// Each reason is looked for as a part of the error, so most rows give just the telling words. The
// port rows fit a split at the first colon: "h:80:90" leaves "80:90", which is no port number, and
// "::1" leaves nothing in front, hence "names no host".
TEST(AnalyticsEndpoint, AnythingElseIsRefusedWithItsReason) {
  struct Case {
    const char* setting;
    const char* reason;
  } cases[] = {
      {"h/admin?x=/track.do", "path, query or fragment (\"/admin?x=/track.do\")"},
      {"http://h/admin", "path, query or fragment"},
      {"https://h/track.do", "path, query or fragment"},
      {"h?x=1", "path, query or fragment"},
      {"h#frag", "path, query or fragment"},
      {"http://user:secret@h", "user information"},
      {"ftp://h", "the scheme \"ftp\" is neither http nor https"},
      {"http://", "names no host"},
      {":8080", "names no host"},
      {"h:", "the port is empty"},
      {"h:0", "from 1 to 65535"},
      {"h:65536", "from 1 to 65535"},
      {"h:80:90", "from 1 to 65535"},
      {"h:8o", "from 1 to 65535"},
      {"::1", "names no host"},
      {"-h.example", "not a host name"},
      {"a..b", "not a host name"},
      {"h_x", "not a host name"},
      {"[zz::1]", "bracketed IPv6"},
      {"a b", "spaces or control characters"},
      {"h\r\nX-Injected: 1", "spaces or control characters"},
  };
  for (const Case& c : cases) {
    auto base = LSEndpoint::BaseUrl(c.setting);
    // The message reads value() only when the assertion fails, which is when a value exists.
    ASSERT_FALSE(base.ok()) << c.setting << " accepted as " << base.value();
    EXPECT_NE(base.error().find(c.reason), std::string::npos) << c.setting << ": " << base.error();
    // Errors may quote a piece of the setting, as the first row shows with "/admin?x=/track.do",
    // so the absence of the password is checked separately.
    EXPECT_EQ(base.error().find("secret"), std::string::npos) << "user information is not repeated in the log";
  }
}

// GoogleTest does not allow TEST and TEST_F to share a suite name, so the tests that need the
// fixture get a name of their own.
class AnalyticsEndpointTracker : public test::AnalyticsTest {};

// The setting ends in a slash and the path must still arrive as "/track.do", not "//track.do".
// Marking the game as installed keeps the install report out, so exactly one request is expected.
TEST_F(AnalyticsEndpointTracker, ABaseUrlSettingReachesTrackDo) {
  TestHttpServer server(TestHttpServer::Mode::Answer, "200 OK", "ok", 2, 10000);
  AlreadyInstalled();
  StartTracker("http://127.0.0.1:" + std::to_string(server.Port()) + "/");
  LogCapture log;
  LarkspurHelper::Track("levelStart", {1});
  ASSERT_TRUE(FramesUntil([&] { return log.Contains("LS request successed"); }));
  auto got = server.Received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].path, "/track.do");
}

TEST_F(AnalyticsEndpointTracker, ARefusedHostIsSaidAndNothingIsSentButTheEventIsKept) {
  TestHttpServer server(TestHttpServer::Mode::Answer, "200 OK", "ok", 2, 10000);
  AlreadyInstalled();
  LogCapture log;
  // The port is that of the listening server, so a request sent in spite of the refusal would show
  // up in Received(). The capture is already open because the refusal is logged during the start.
  StartTracker("127.0.0.1:" + std::to_string(server.Port()) + "/admin?x=");
  EXPECT_TRUE(log.Contains("analytics: the tracking host setting (analytics.host) is refused: it carries a path"));
  LarkspurHelper::Track("levelStart", {1});
  engine().RunFrames(5);
  EXPECT_TRUE(Events(log).empty()) << "nothing is reported as sent";
  auto* client = engine().GetSystem<HttpClient>();
  // A missing client counts as nothing sent, because the engine need not have created one.
  EXPECT_TRUE(client == nullptr || client->PendingCount() == 0);
  EXPECT_TRUE(server.Received().empty());
  // The size is asserted first because front() on an empty list is undefined.
  ASSERT_EQ(LSBrokenNetworkLog::jsonList.size(), 1u) << "kept for a run with a usable setting";
  EXPECT_NE(LSBrokenNetworkLog::jsonList.front().find("\"action\":\"levelStart\""), std::string::npos);
}

}  // namespace
