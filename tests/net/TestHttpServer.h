// A one-thread HTTP server on 127.0.0.1 for tests: it answers a bounded number
// of requests the way it is told, records what arrived and stops when it is
// destroyed. Its lifetime is only a hang guard, far beyond what any test
// needs on a slow machine: no verdict may depend on how fast the client is.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bt::test {

struct ReceivedRequest {
  std::string method, path, body;
  std::map<std::string, std::string> headers;  // names in lower case
};

class TestHttpServer {
 public:
  enum class Mode {
    Answer,  // reply with the status line and body below
    Silent,  // accept, read, never answer (until the server stops)
  };
  /// `statusLine` like "200 OK" or "400 Bad Request".
  explicit TestHttpServer(Mode mode = Mode::Answer, std::string statusLine = "200 OK", std::string replyBody = "ok",
                          int maxRequests = 4, int lifetimeMs = kHangGuardMs);
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path = "/track.do") const;
  std::vector<ReceivedRequest> Received();
  /// How long a test waits at most for something the network should do in
  /// milliseconds; reached only when the code under test hangs.
  static constexpr int kHangGuardMs = 60000;

  /// A port on 127.0.0.1 where nothing listens (bound, then released).
  static int ClosedPort();

 private:
  void Run();
  void Serve(int client);

  Mode mode_;
  std::string statusLine_, replyBody_;
  int maxRequests_, lifetimeMs_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<ReceivedRequest> received_;
  std::thread thread_;
};

}  // namespace bt::test
