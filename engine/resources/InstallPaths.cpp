#include "engine/resources/InstallPaths.h"

#include <unistd.h>

#include <initializer_list>
#include <system_error>

// The data folder relative to the game's folder and to the tools' folder
// (GNUInstallDirs; both are one step below the prefix in a usual layout).
#ifndef BRIMTIDE_INSTALL_DATA_FROM_GAMES
#define BRIMTIDE_INSTALL_DATA_FROM_GAMES "../share/brimtide"
#endif
#ifndef BRIMTIDE_INSTALL_DATA_FROM_BIN
#define BRIMTIDE_INSTALL_DATA_FROM_BIN "../share/brimtide"
#endif

namespace bt {

namespace fs = std::filesystem;

std::optional<fs::path> InstallPaths::DataDirBeside(const fs::path& exe) {
  for (const char* relative : {BRIMTIDE_INSTALL_DATA_FROM_GAMES, BRIMTIDE_INSTALL_DATA_FROM_BIN}) {
    fs::path candidate = (exe.parent_path() / relative).lexically_normal();
    std::error_code ec;
    if (fs::is_directory(candidate / "assets", ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<fs::path> InstallPaths::DataDir() {
  static const std::optional<fs::path> found = [] () -> std::optional<fs::path> {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return DataDirBeside(exe);
  }();
  return found;
}

fs::path InstallPaths::LevelsDir() {
  if (auto data = DataDir()) {
    std::error_code ec;
    if (fs::is_directory(*data / "levels", ec)) return *data / "levels";
  }
#ifdef BRIMTIDE_SOURCE_LEVELS
  return BRIMTIDE_SOURCE_LEVELS;
#else
  return "levels";
#endif
}

}  // namespace bt
