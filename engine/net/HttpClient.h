// Asynchronous HTTP POST over libcurl's multi interface. The client never
// blocks a frame: it is polled once per frame (PreUpdate) on the main thread
// and every completion callback runs there, inside a frame. Get it with
// Engine::Get().GetOrAddSystem<HttpClient>().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/HttpResponse.h"

namespace bt {

class HttpClient : public EngineSystem {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;
  using Callback = std::function<void(const HttpResponse&)>;
  using RequestId = uint64_t;

  /// Seconds allowed to establish a connection.
  static constexpr float kDefaultConnectTimeout = 10.0f;
  /// Seconds allowed for the whole request, connection included.
  static constexpr float kDefaultTotalTimeout = 30.0f;

  HttpClient();
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts a POST of `body` with the given headers. The callback runs exactly
  /// once, during a later frame, unless the request is cancelled or the client
  /// is destroyed first (a caller that must not lose the body keeps its own copy
  /// until the callback reports). Only http:// and https:// URLs are accepted; any other
  /// URL, or a header holding a line break, fails through the callback.
  RequestId Post(std::string url, std::string body, Headers headers, Callback callback);
  /// Abandons a request; its callback will not run. Unknown ids are ignored.
  void Cancel(RequestId id);
  /// Requests started and not yet reported.
  size_t PendingCount() const;

  /// Timeouts for requests started from now on, in seconds.
  void SetTimeouts(float connectSeconds, float totalSeconds);
  float ConnectTimeout() const { return connectTimeout_; }
  float TotalTimeout() const { return totalTimeout_; }

  int Order() const override { return -100; }
  void PreUpdate() override;

 private:
  struct Request;
  void Finish(Request& r, HttpResponse response);
  void RemoveTransfer(Request& r);

  void* multi_ = nullptr;  // CURLM*
  std::vector<std::unique_ptr<Request>> requests_;
  std::vector<std::unique_ptr<Request>> reporting_;  // finished, callbacks running
  RequestId lastId_ = 0;
  float connectTimeout_ = kDefaultConnectTimeout;
  float totalTimeout_ = kDefaultTotalTimeout;
};

}  // namespace bt
