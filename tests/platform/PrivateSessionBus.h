// A D-Bus session of the test's own: a dbus-daemon started for it and,
// when asked, python3-dbusmock's notification daemon on it, writing every call
// it receives to a log file. The process's DBUS_SESSION_BUS_ADDRESS points at
// it while it lives. Waiting is bounded by a hang guard only: the verdicts
// never depend on how fast the daemons are.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bt::test {

class PrivateSessionBus {
 public:
  static constexpr const char* kDaemon = "/usr/bin/dbus-daemon";
  static constexpr const char* kPython = "/usr/bin/python3";
  /// Far beyond anything a daemon needs to start or answer on a slow machine.
  static constexpr int kHangGuardMs = 60000;

  explicit PrivateSessionBus(std::filesystem::path dir) : dir_(std::move(dir)) {
    if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) oldAddress_ = old;
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {kDaemon, "--session", "--nofork", "--print-address=1"};
    daemon_ = Spawn(args, &fa);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    // The daemon prints its address once it listens (and closes nothing before that: EOF means it died).
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    address_ = line;
    if (!address_.empty()) setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
  }

  ~PrivateSessionBus() {
    Stop(mock_);
    Stop(daemon_);
    if (oldAddress_) setenv("DBUS_SESSION_BUS_ADDRESS", oldAddress_->c_str(), 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

  bool Up() const { return !address_.empty(); }
  const std::string& Address() const { return address_; }

  /// Starts the mock notification daemon and waits until it owns its name.
  bool StartNotificationDaemon() {
    log_ = dir_ / "notifications.log";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, (dir_ / "dbusmock.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    mock_ = Spawn({kPython, "-m", "dbusmock", "--template", "notification_daemon", "-l", log_.string()}, &fa);
    posix_spawn_file_actions_destroy(&fa);
    return mock_ > 0 && WaitUntil([this] { return HasOwner("org.freedesktop.Notifications"); });
  }

  /// The Notify calls the mock daemon has logged, each its logged line.
  std::vector<std::string> Notifications() const {
    std::vector<std::string> out;
    std::ifstream in(log_);
    std::string line;
    while (std::getline(in, line))
      if (line.find(" Notify ") != std::string::npos) out.push_back(line);
    return out;
  }

  /// Calls `step` until `done`, within the hang guard.
  static bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& step = {}) {
    auto guard = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHangGuardMs);
    while (!done() && std::chrono::steady_clock::now() < guard) {
      if (step) step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

 private:
  static pid_t Spawn(const std::vector<std::string>& args, posix_spawn_file_actions_t* fa) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], fa, nullptr, argv.data(), environ) != 0) return 0;
    return pid;
  }
  static void Stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = 0;
  }
  bool HasOwner(const char* name) const {
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0) return false;
    sd_bus_set_address(bus, address_.c_str());
    sd_bus_set_bus_client(bus, 1);
    int has = 0;
    if (sd_bus_start(bus) >= 0) {
      sd_bus_message* reply = nullptr;
      if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                             "NameHasOwner", nullptr, &reply, "s", name) >= 0)
        sd_bus_message_read(reply, "b", &has);
      sd_bus_message_unref(reply);
    }
    sd_bus_flush_close_unref(bus);
    return has != 0;
  }

  std::filesystem::path dir_;
  std::filesystem::path log_;
  std::string address_;
  std::optional<std::string> oldAddress_;
  pid_t daemon_ = 0;
  pid_t mock_ = 0;
};

}  // namespace bt::test
