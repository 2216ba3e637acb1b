#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace bt {

namespace {

void GlobalInitOnce() {
  // curl_global_init is not thread-safe; once per process is enough.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

/// Empty when the URL may be requested, else why not.
std::string CheckUrl(std::string_view url) {
  size_t rest = 0;
  if (StartsWithNoCase(url, "http://")) rest = 7;
  else if (StartsWithNoCase(url, "https://")) rest = 8;
  else return "only http:// and https:// URLs are accepted: " + std::string(url);
  if (rest >= url.size() || url[rest] == '/') return "URL has no host: " + std::string(url);
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ') return "URL holds spaces or control characters";
  return {};
}

/// Empty when the header can be sent as given, else why not.
std::string CheckHeader(const std::string& name, const std::string& value) {
  if (name.empty()) return "header with an empty name";
  for (char c : name)
    if (c == ':' || static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return "header name not allowed: " + name;
  for (char c : value)
    if (c == '\r' || c == '\n' || c == '\0') return "header value of " + name + " holds a line break";
  return {};
}

std::string_view ReasonFor(long status) {
  switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return status >= 500 ? "Server Error" : status >= 400 ? "Client Error" : "Unexpected Status";
  }
}

}  // namespace

struct HttpClient::Request {
  RequestId id = 0;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string url;
  std::string body;  // curl reads the upload from here; stays put while the transfer runs
  Callback callback;
  std::string received;
  std::string reason;  // reason phrase of the latest status line
  char errorBuffer[CURL_ERROR_SIZE] = {};
  bool done = false;
  HttpResponse response;

  ~Request() {
    if (easy) curl_easy_cleanup(easy);
    if (headerList) curl_slist_free_all(headerList);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    static_cast<Request*>(self)->received.append(data, size * count);
    return size * count;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
      // "HTTP/1.1 400 Bad Request\r\n": a later status line (after 100 Continue) replaces an earlier one.
      auto& reason = static_cast<Request*>(self)->reason;
      reason.clear();
      size_t code = line.find(' ');
      size_t text = code == std::string_view::npos ? code : line.find(' ', code + 1);
      if (text != std::string_view::npos) {
        reason = std::string(line.substr(text + 1));
        while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' '))
          reason.pop_back();
      }
    }
    return size * count;
  }
};

HttpClient::HttpClient() {
  GlobalInitOnce();
  multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
  // Abandon whatever is still running: no callback runs after the client is gone.
  for (auto& r : requests_) RemoveTransfer(*r);
  requests_.clear();
  reporting_.clear();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::SetTimeouts(float connectSeconds, float totalSeconds) {
  connectTimeout_ = std::max(0.001f, connectSeconds);
  totalTimeout_ = std::max(0.001f, totalSeconds);
}

size_t HttpClient::PendingCount() const {
  size_t waiting = 0;
  for (auto& r : reporting_)
    if (r->callback) ++waiting;
  return requests_.size() + waiting;
}

HttpClient::RequestId HttpClient::Post(std::string url, std::string body, Headers headers, Callback callback) {
  auto r = std::make_unique<Request>();
  r->id = ++lastId_;
  r->url = std::move(url);
  r->body = std::move(body);
  r->callback = std::move(callback);
  RequestId id = r->id;

  // Refusals are reported like any other failure: through the callback, in a
  // later frame, so a caller never sees its callback run inside Post.
  std::string refusal = CheckUrl(r->url);
  for (auto& [name, value] : headers)
    if (refusal.empty()) refusal = CheckHeader(name, value);
  if (refusal.empty() && !multi_) refusal = "HTTP is unavailable (curl_multi_init failed)";
  if (refusal.empty() && !(r->easy = curl_easy_init())) refusal = "HTTP is unavailable (curl_easy_init failed)";
  if (!refusal.empty()) {
    Finish(*r, HttpResponse{false, 0, {}, std::move(refusal)});
    requests_.push_back(std::move(r));
    return id;
  }

  for (auto& [name, value] : headers)
    r->headerList = curl_slist_append(r->headerList, (name + ": " + value).c_str());
  // curl would otherwise wait up to a second for "100 Continue" before sending a larger body.
  r->headerList = curl_slist_append(r->headerList, "Expect:");

  CURL* e = r->easy;
  curl_easy_setopt(e, CURLOPT_URL, r->url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_POST, 1L);
  curl_easy_setopt(e, CURLOPT_POSTFIELDS, r->body.data());
  curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->body.size()));
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, r->headerList);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout_ * 1000));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeout_ * 1000));
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // timeouts must not raise signals in a game process
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Request::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Request::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, r.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->errorBuffer);
  curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());

  CURLMcode added = curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
  if (added != CURLM_OK) {
    curl_easy_cleanup(r->easy);
    r->easy = nullptr;
    Finish(*r, HttpResponse{false, 0, {}, std::string("cannot start request: ") + curl_multi_strerror(added)});
  }
  requests_.push_back(std::move(r));
  return id;
}

void HttpClient::Cancel(RequestId id) {
  auto byId = [id](auto& r) { return r && r->id == id; };
  // Finished in this frame and not yet reported: drop only its callback.
  auto reported = std::find_if(reporting_.begin(), reporting_.end(), byId);
  if (reported != reporting_.end()) (*reported)->callback = nullptr;
  auto it = std::find_if(requests_.begin(), requests_.end(), byId);
  if (it == requests_.end()) return;
  RemoveTransfer(**it);
  requests_.erase(it);
}

void HttpClient::RemoveTransfer(Request& r) {
  if (r.easy && multi_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), r.easy);
}

void HttpClient::Finish(Request& r, HttpResponse response) {
  r.done = true;
  r.response = std::move(response);
}

void HttpClient::PreUpdate() {
  if (requests_.empty()) return;
  auto* multi = static_cast<CURLM*>(multi_);

  // 1. Move every transfer along as far as it goes without waiting.
  if (multi) {
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Request* r = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &r);
      if (!r) continue;
      HttpResponse res;
      if (msg->data.result == CURLE_OK) {
        curl_easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &res.status);
        res.ok = res.status >= 200 && res.status < 300;
        if (!res.ok)
          res.error = std::to_string(res.status) + " " +
                      (r->reason.empty() ? std::string(ReasonFor(res.status)) : r->reason);
      } else {
        res.error = r->errorBuffer[0] ? std::string(r->errorBuffer) : curl_easy_strerror(msg->data.result);
      }
      res.body = std::move(r->received);
      curl_multi_remove_handle(multi, r->easy);
      Finish(*r, std::move(res));
    }
  }

  // 2. Report finished requests. Taken out of the list first: a callback may
  //    post or cancel requests of its own.
  if (std::none_of(requests_.begin(), requests_.end(), [](auto& r) { return r->done; })) return;
  reporting_.clear();
  for (auto it = requests_.begin(); it != requests_.end();) {
    if ((*it)->done) {
      reporting_.push_back(std::move(*it));
      it = requests_.erase(it);
    } else {
      ++it;
    }
  }
  for (size_t i = 0; i < reporting_.size(); ++i) {
    // Moved out so a callback that cancels its own id cannot destroy the function it runs in.
    Callback cb = std::move(reporting_[i]->callback);
    reporting_[i]->callback = nullptr;
    if (cb) cb(reporting_[i]->response);
  }
  reporting_.clear();
}

}  // namespace bt
