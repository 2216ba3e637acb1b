// The built game binary run as a separate process, the way a player, a
// script or a service manager starts it: its output is read as it comes
// (stdout and stderr together), it can be sent signals, and its data folder
// is one of the test's own.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestEngine.h"

extern char** environ;

namespace bt::test {

/// A data folder for one run of the game, removed afterwards.
struct DataFolder {
  explicit DataFolder(const char* hint) : path(MakeTempDir(hint)) {}
  ~DataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  operator const std::filesystem::path&() const { return path; }
  std::filesystem::path path;
};

class GameProcess {
 public:
  /// Starts the game with `args`, its profile in `dataDir`, and `extraEnv`
  /// ("NAME=value") over the test's own environment.
  /// `binary` is the build's game unless a test installed a copy elsewhere.
  GameProcess(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
              const std::vector<std::string>& extraEnv = {}, const std::string& binary = BRIMTIDE_GAME_BINARY) {
    std::vector<std::string> env = extraEnv;
    env.push_back("BRIMTIDE_DATA_DIR=" + dataDir.string());
    auto overridden = [&](const char* entry) {
      for (const std::string& e : env)
        if (std::strncmp(entry, e.c_str(), e.find('=') + 1) == 0) return true;
      return false;
    };
    for (char** e = environ; *e; ++e)
      if (!overridden(*e)) env.emplace_back(*e);
    std::vector<std::string> argv{binary};
    argv.insert(argv.end(), args.begin(), args.end());

    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    auto ptrs = [](std::vector<std::string>& v) {
      std::vector<char*> p;
      for (auto& s : v) p.push_back(s.data());
      p.push_back(nullptr);
      return p;
    };
    auto a = ptrs(argv), e = ptrs(env);
    if (posix_spawn(&pid_, a[0], &actions, nullptr, a.data(), e.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    fd_ = out[0];
  }
  ~GameProcess() {
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      Wait();
    }
    if (fd_ >= 0) close(fd_);
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  /// Reads the output until it holds `text`; false when the game ended first.
  bool ReadUntil(const std::string& text) {
    while (output_.find(text) == std::string::npos)
      if (!ReadSome()) return false;
    return true;
  }
  /// Everything the game printed until it ended.
  const std::string& ReadAll() {
    while (ReadSome()) {
    }
    return output_;
  }
  /// Reads to the end, then waits; the raw waitpid status.
  int Wait() {
    ReadAll();
    if (!waited_) {
      waitpid(pid_, &status_, 0);
      waited_ = true;
    }
    return status_;
  }
  /// The exit status of a game that ended by returning from main, else -1.
  int ExitCode() {
    int s = Wait();
    return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  }

 private:
  bool ReadSome() {
    if (fd_ < 0) return false;
    char buf[4096];
    ssize_t n = read(fd_, buf, sizeof buf);
    if (n <= 0) return false;
    output_.append(buf, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  int status_ = 0;
  bool waited_ = false;
  std::string output_;
};

}  // namespace bt::test
