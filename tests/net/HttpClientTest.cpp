/*
 * Exercises HttpClient over real loopback connections and checks Md5::Hex against known digests. A
 * fixture test typically posts with a callback from Record, which copies the response into an
 * Outcome, and then plays engine frames until that Outcome has been called. Reports arrive only
 * while frames run, so the checks made between Post and the first frame see the request still
 * waiting. Outcomes are captured by reference and live on the test's stack, so they have to stay
 * in scope for as long as frames can still deliver to them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/net/Md5.h"
#include "tests/net/TestHttpServer.h"
#include "tests/support/TestEngine.h"

using namespace bt;
using bt::test::TestHttpServer;

namespace {

class Http : public test::EngineTest {
 protected:
  HttpClient& client() { return *engine().GetOrAddSystem<HttpClient>(); }

  struct Outcome {
    HttpResponse response;
    bool inFrame = false;
    std::thread::id thread;
    int calls = 0;
  };

  // The returned callback keeps a reference to `out`, which must outlive the request. The frame
  // flag and the thread id are taken inside the callback because they describe the moment of
  // delivery and cannot be recovered later.
  HttpClient::Callback Record(Outcome& out) {
    return [this, &out](const HttpResponse& r) {
      out.response = r;
      out.inFrame = engine().InFrame();
      out.thread = std::this_thread::get_id();
      ++out.calls;
    };
  }

  /// Plays frames (with a little real time between them, as a running game
  /// would) until the outcome arrives, however many that takes on this
  /// machine; the hang guard only stops a broken client.
  bool FramesUntil(const Outcome& out) {
    auto guard = std::chrono::steady_clock::now() + std::chrono::milliseconds(TestHttpServer::kHangGuardMs);
    // Any report ends the wait, a failed one included, so callers still have to check
    // `response.ok`.
    while (out.calls == 0 && std::chrono::steady_clock::now() < guard) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      engine().Frame();
    }
    // Judged by the call count and not by the clock, so a report that arrives in the last frame
    // before the guard expires still counts.
    return out.calls > 0;
  }
};

TEST_F(Http, PostDeliversBodyAndHeadersAndReportsOnTheMainThreadDuringAFrame) {
  TestHttpServer server(TestHttpServer::Mode::Answer, "200 OK", "{\"ok\":1}");
  std::string body = "{\"app\":\"1077\",\"events\":[{\"action\":\"levelStart\"}]}";
  Outcome out;
  client().Post(server.Url(), body, {{"Content-Type", "application/json"}, {"sign", Md5::Hex(body + "key")}},
                Record(out));
  EXPECT_EQ(out.calls, 0) << "the callback never runs inside Post";
  // No frame has run since Post, so the request still counts as pending however quickly the server
  // replied.
  EXPECT_EQ(client().PendingCount(), 1u);

  ASSERT_TRUE(FramesUntil(out));
  EXPECT_TRUE(out.response.ok) << out.response.error;
  EXPECT_EQ(out.response.status, 200);
  EXPECT_EQ(out.response.body, "{\"ok\":1}");
  EXPECT_TRUE(out.response.error.empty());
  EXPECT_TRUE(out.inFrame);
  // The test plays the frames itself, so its own thread is the one the callback must run on.
  EXPECT_EQ(out.thread, std::this_thread::get_id());
  EXPECT_EQ(client().PendingCount(), 0u);

  auto got = server.Received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].path, "/track.do");
  EXPECT_EQ(got[0].body, body);
  // The server stores header names in lower case. Indexing works on the test's own copy, where a
  // missing header yields an empty string and fails the comparison instead of crashing.
  EXPECT_EQ(got[0].headers["content-type"], "application/json");
  EXPECT_EQ(got[0].headers["sign"], Md5::Hex(body + "key"));
  EXPECT_EQ(got[0].headers.count("expect"), 0u) << "no 100-continue wait";

  engine().RunFrames(5);
  EXPECT_EQ(out.calls, 1) << "exactly one report";
}

TEST_F(Http, ErrorStatusIsAFailureNamedByItsStatusLine) {
  TestHttpServer server(TestHttpServer::Mode::Answer, "400 Bad Request", "nope");
  Outcome out;
  client().Post(server.Url(), "{}", {}, Record(out));
  ASSERT_TRUE(FramesUntil(out));
  EXPECT_FALSE(out.response.ok);
  // An error status is still a complete answer, so status and body are delivered along with the
  // failure.
  EXPECT_EQ(out.response.status, 400);
  EXPECT_EQ(out.response.error, "400 Bad Request");
  EXPECT_EQ(out.response.body, "nope");
}

TEST_F(Http, RefusedConnectionReportsFailure) {
  Outcome out;
  client().Post("http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort()) + "/track.do", "{}", {},
                Record(out));
  ASSERT_TRUE(FramesUntil(out));
  EXPECT_FALSE(out.response.ok);
  // No status line was ever received, so the status stays 0 and only the error text tells what
  // happened.
  EXPECT_EQ(out.response.status, 0);
  EXPECT_FALSE(out.response.error.empty());
  EXPECT_TRUE(out.inFrame);
}

TEST_F(Http, ServerThatNeverAnswersTimesOutAsFailure) {
  TestHttpServer server(TestHttpServer::Mode::Silent);
  client().SetTimeouts(1.0f, 0.3f);
  Outcome out;
  // Taken before Post, so the measured time covers the whole request. The 250 ms bound below sits
  // just under the 0.3 s timeout.
  auto started = std::chrono::steady_clock::now();
  client().Post(server.Url(), "{}", {}, Record(out));
  ASSERT_TRUE(FramesUntil(out));
  EXPECT_FALSE(out.response.ok);
  EXPECT_EQ(out.response.status, 0);
  EXPECT_NE(out.response.error.find("timed out"), std::string::npos) << out.response.error;
  // A lower bound: a slower machine only makes it longer.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(250));
  // Whether the server's thread read the request before the client gave up
  // is up to the scheduler; that the client never sends it again is not.
  engine().RunFrames(10);
  EXPECT_LE(server.Received().size(), 1u) << "a timed-out request is not sent again";
}

TEST_F(Http, RefusesOtherSchemesAndBrokenHeadersThroughTheCallback) {
  struct Case {
    const char* url;
    HttpClient::Headers headers;
  };
  // The first five rows have an unsupported, missing or hostless URL. The last two have a
  // well-formed URL and differ in the header: a line break inside a value would start a header
  // line of its own, and a header name may not contain a space.
  const Case cases[] = {
      {"file:///etc/passwd", {}},
      {"ftp://127.0.0.1/x", {}},
      {"gopher://127.0.0.1/", {}},
      {"127.0.0.1/track.do", {}},
      {"http://", {}},
      {"http://127.0.0.1/track.do", {{"sign", "abc\r\nX-Injected: 1"}}},
      {"http://127.0.0.1/track.do", {{"bad name", "1"}}},
  };
  for (const auto& c : cases) {
    Outcome out;
    client().Post(c.url, "{}", c.headers, Record(out));
    EXPECT_EQ(out.calls, 0);
    // A single frame is enough here, unlike the tests that wait on the network: a refusal has to
    // be ready for the very next frame.
    engine().Frame();
    EXPECT_EQ(out.calls, 1) << c.url;
    EXPECT_FALSE(out.response.ok) << c.url;
    EXPECT_FALSE(out.response.error.empty()) << c.url;
    EXPECT_TRUE(out.inFrame);
  }
}

TEST_F(Http, CancelledRequestNeverReports) {
  TestHttpServer server;
  // `kept` serves as the yardstick: once it has reported, the client has demonstrably delivered
  // results, and the ten extra frames give a wrongly kept report for `cancelled` time to show up.
  Outcome cancelled, kept;
  auto id = client().Post(server.Url(), "a", {}, Record(cancelled));
  client().Post(server.Url(), "b", {}, Record(kept));
  client().Cancel(id);
  ASSERT_TRUE(FramesUntil(kept));
  engine().RunFrames(10);
  EXPECT_EQ(cancelled.calls, 0);
  EXPECT_TRUE(kept.response.ok);
}

TEST_F(Http, CallbackMayPostAgainLikeARetry) {
  TestHttpServer server(TestHttpServer::Mode::Answer, "200 OK", "ok", 4);
  Outcome second;
  Outcome first;
  // The second Post is made while the client is still delivering the first result, so delivery has
  // to tolerate a new request being added from inside a callback.
  client().Post(server.Url(), "one", {}, [&](const HttpResponse& r) {
    first.response = r;
    ++first.calls;
    client().Post(server.Url(), "two", {}, Record(second));
  });
  ASSERT_TRUE(FramesUntil(second));
  EXPECT_TRUE(second.response.ok);
  auto got = server.Received();
  ASSERT_EQ(got.size(), 2u);
  // The order is certain because "two" is posted only after the reply to "one" has arrived.
  EXPECT_EQ(got[1].body, "two");
}

// Uses a plain TEST because the engine must be destroyed before the check. The silent server keeps
// the request open until then, and `calls` is declared outside the block so that it outlives the
// engine.
TEST(HttpShutdown, DestroyingTheEngineWithRequestsInFlightRunsNoCallback) {
  TestHttpServer server(TestHttpServer::Mode::Silent);
  int calls = 0;
  {
    Engine engine;
    auto* client = engine.GetOrAddSystem<HttpClient>();
    client->Post(server.Url(), "{}", {}, [&](const HttpResponse&) { ++calls; });
    engine.RunFrames(3);
  }
  EXPECT_EQ(calls, 0);
}

TEST(Md5, KnownVectors) {
  EXPECT_EQ(Md5::Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5::Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5::Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
  // The explicit length of 3 is needed because a string built from the bare literal would end at
  // the NUL.
  EXPECT_EQ(Md5::Hex(std::string("a\0b", 3)), "70350f6027bce3713f6b76473084309b") << "bytes after a NUL count";
}

}  // namespace
