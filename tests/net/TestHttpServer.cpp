/*
 * Accepts loopback connections one at a time on a background thread, parses one HTTP request from
 * each and either answers or stays silent. The constructor opens the listening socket before it
 * starts the thread, and the destructor raises the atomic stop flag, joins and only then closes
 * the socket. Parsed requests are the data shared between threads, so they are stored and copied
 * out under the mutex.
 */
#include "tests/net/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace bt::test {

namespace {
using Clock = std::chrono::steady_clock;

// Returns the listening descriptor, or -1 with `port` left untouched.
int ListenOnLoopback(int& port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the system for a free port, so parallel test runs do not collide; getsockname then
  // reads back which one it chose.
  addr.sin_port = 0;
  socklen_t len = sizeof(addr);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(fd, 64) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(addr.sin_port);
  return fd;
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which a plain char may hold, hence the cast to
  // unsigned char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

TestHttpServer::TestHttpServer(Mode mode, std::string statusLine, std::string replyBody, int maxRequests,
                               int lifetimeMs)
    : mode_(mode), statusLine_(std::move(statusLine)), replyBody_(std::move(replyBody)),
      maxRequests_(maxRequests), lifetimeMs_(lifetimeMs) {
  // The socket already listens when the constructor returns, so a client may connect before the
  // thread reaches accept; the system queues the connection.
  listenFd_ = ListenOnLoopback(port_);
  if (listenFd_ >= 0) thread_ = std::thread([this] { Run(); });
}

TestHttpServer::~TestHttpServer() {
  stop_ = true;
  // Joining first ensures that Run no longer polls the descriptor when it is closed.
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) close(listenFd_);
}

std::string TestHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ReceivedRequest> TestHttpServer::Received() {
  std::lock_guard lock(mutex_);
  return received_;
}

int TestHttpServer::ClosedPort() {
  int port = 0;
  int fd = ListenOnLoopback(port);
  if (fd >= 0) close(fd);
  return port;
}

void TestHttpServer::Run() {
  auto end = Clock::now() + std::chrono::milliseconds(lifetimeMs_);
  int served = 0;
  while (!stop_ && served < maxRequests_ && Clock::now() < end) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 20 ms limit bounds how long a raised stop flag can go unnoticed.
    if (poll(&p, 1, 20) <= 0) continue;
    int client = accept(listenFd_, nullptr, nullptr);
    if (client < 0) continue;
    Serve(client);
    close(client);
    ++served;
  }
}

void TestHttpServer::Serve(int client) {
  auto end = Clock::now() + std::chrono::milliseconds(lifetimeMs_);
  std::string data;
  size_t headerEnd = std::string::npos;
  size_t contentLength = 0;
  ReceivedRequest req;
  // Read the head, then as much body as Content-Length announces.
  while (!stop_ && Clock::now() < end) {
    // The 4 is the length of the blank-line terminator. With the head ending at 100 and a
    // Content-Length of 7, reading stops at 111 bytes.
    if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
    pollfd p{client, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    char buf[4096];
    ssize_t n = recv(client, buf, sizeof(buf), 0);
    // A peer that closes or fails before the request is complete leaves no record.
    if (n <= 0) return;
    data.append(buf, static_cast<size_t>(n));
    // Searches the whole buffer, so a terminator split across two reads is still found. Once it is
    // found, the head is not parsed again.
    if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
      size_t lineEnd = data.find("\r\n");
      std::string first = data.substr(0, lineEnd);
      // For "POST /track.do HTTP/1.1" the spaces are at 4 and 14, so the path is the 9 characters
      // from 5.
      size_t sp1 = first.find(' '), sp2 = first.find(' ', sp1 + 1);
      req.method = first.substr(0, sp1);
      req.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
      size_t pos = lineEnd + 2;
      while (pos < headerEnd) {
        size_t next = data.find("\r\n", pos);
        std::string line = data.substr(pos, next - pos);
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
          std::string value = line.substr(colon + 1);
          value.erase(0, value.find_first_not_of(' '));
          req.headers[Lower(line.substr(0, colon))] = value;
        }
        pos = next + 2;
      }
      if (auto it = req.headers.find("content-length"); it != req.headers.end())
        contentLength = std::stoul(it->second);
    }
  }
  if (headerEnd == std::string::npos) return;
  req.body = data.substr(headerEnd + 4, contentLength);
  {
    std::lock_guard lock(mutex_);
    // Recorded before the reply is sent, so a client that has its answer can rely on Received()
    // containing the request.
    received_.push_back(req);
  }
  // Keeps the connection open; returning at once would close it, and the client would see a
  // disconnect instead of a timeout.
  if (mode_ == Mode::Silent) {
    while (!stop_ && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return;
  }
  std::string reply = "HTTP/1.1 " + statusLine_ + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                      std::to_string(replyBody_.size()) + "\r\nConnection: close\r\n\r\n" + replyBody_;
  // Without MSG_NOSIGNAL, writing to a client that has already gone could raise SIGPIPE and end
  // the test program.
  send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
}

}  // namespace bt::test
