// A D-Bus bus of the test's own: a dbus-daemon started for it and, when
// asked, python3-dbusmock's services on it (a notification daemon writing
// every call it receives to a log file, a NetworkManager). The process's
// DBUS_SESSION_BUS_ADDRESS (or, standing in for the system bus,
// DBUS_SYSTEM_BUS_ADDRESS) points at it while it lives. Waiting is bounded by
// a hang guard only: the verdicts never depend on how fast the daemons are.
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

class PrivateBus {
 public:
  static constexpr const char* kDaemon = "/usr/bin/dbus-daemon";
  static constexpr const char* kPython = "/usr/bin/python3";
  /// Far beyond anything a daemon needs to start or answer on a slow machine.
  static constexpr int kHangGuardMs = 60000;

  enum class Kind { Session, System };

  explicit PrivateBus(std::filesystem::path dir, Kind kind = Kind::Session)
      : dir_(std::move(dir)),
        variable_(kind == Kind::Session ? "DBUS_SESSION_BUS_ADDRESS" : "DBUS_SYSTEM_BUS_ADDRESS"),
        system_(kind == Kind::System) {
    if (const char* old = std::getenv(variable_)) oldAddress_ = old;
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
    if (!address_.empty()) setenv(variable_, address_.c_str(), 1);
  }

  ~PrivateBus() {
    Stop(mock_);
    Stop(daemon_);
    if (oldAddress_) setenv(variable_, oldAddress_->c_str(), 1);
    else unsetenv(variable_);
  }

  bool Up() const { return !address_.empty(); }
  const std::string& Address() const { return address_; }

  /// Starts the mock notification daemon and waits until it owns its name.
  bool StartNotificationDaemon() {
    log_ = dir_ / "notifications.log";
    return StartMock({"notification_daemon", "-l", log_.string()}, "org.freedesktop.Notifications");
  }
  /// Starts a mock NetworkManager with the template's parameters (JSON) and waits for it.
  bool StartNetworkManager(const std::string& parameters) {
    return StartMock({"networkmanager", "-p", parameters}, "org.freedesktop.NetworkManager");
  }
  /// Gives a mock object one more text property (dbusmock's AddProperty).
  bool AddMockProperty(const char* service, const char* path, const char* iface, const char* name,
                       const std::string& value) {
    return WithBus([&](sd_bus* bus) {
      return sd_bus_call_method(bus, service, path, "org.freedesktop.DBus.Mock", "AddProperty", nullptr, nullptr,
                                "ssv", iface, name, "s", value.c_str()) >= 0;
    });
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
  bool StartMock(std::vector<std::string> templateArgs, const char* name) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, (dir_ / "dbusmock.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = {kPython, "-m", "dbusmock"};
    if (system_) args.push_back("--system");
    args.push_back("--template");
    args.insert(args.end(), templateArgs.begin(), templateArgs.end());
    mock_ = Spawn(args, &fa);
    posix_spawn_file_actions_destroy(&fa);
    return mock_ > 0 && WaitUntil([this, name] { return HasOwner(name); });
  }
  bool WithBus(const std::function<bool(sd_bus*)>& use) const {
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0) return false;
    sd_bus_set_address(bus, address_.c_str());
    sd_bus_set_bus_client(bus, 1);
    bool ok = sd_bus_start(bus) >= 0 && use(bus);
    sd_bus_flush_close_unref(bus);
    return ok;
  }
  bool HasOwner(const char* name) const {
    int has = 0;
    WithBus([&](sd_bus* bus) {
      sd_bus_message* reply = nullptr;
      if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                             "NameHasOwner", nullptr, &reply, "s", name) >= 0)
        sd_bus_message_read(reply, "b", &has);
      sd_bus_message_unref(reply);
      return true;
    });
    return has != 0;
  }

  std::filesystem::path dir_;
  const char* variable_;
  bool system_;
  std::filesystem::path log_;
  std::string address_;
  std::optional<std::string> oldAddress_;
  pid_t daemon_ = 0;
  pid_t mock_ = 0;
};

}  // namespace bt::test
