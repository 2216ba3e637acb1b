// The process-wide key-value store the game reads and writes (the player's
// profile, settings switches, analytics session, editor paths). One file in
// the user's data folder, opened on first use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/store/KeyValueStore.h"

namespace bt {

class Store {
 public:
  /// File name of the store inside the data folder.
  static constexpr const char* kFileName = "profile.db";

  /// $BRIMTIDE_DATA_DIR if set, else $XDG_DATA_HOME/brimtide, else ~/.local/share/brimtide.
  static std::filesystem::path DataDir();
  /// DataDir() / kFileName.
  static std::filesystem::path DefaultPath();

  /// Closes the current store (committing it) and opens the one at `path`.
  /// On failure the error is logged and returned, the file is left untouched
  /// and the game goes on with a store held in memory (nothing is saved).
  static Result<KeyValueStore*> Open(const std::filesystem::path& path);
  /// Open(DefaultPath()).
  static Result<KeyValueStore*> OpenDefault();
  /// The current store; opens the default one on first use. After Close() it
  /// is a closed store until the next Open: reads give defaults and writes are
  /// refused with an error, so nothing written during teardown reopens the file.
  static KeyValueStore& Get();
  /// True when a store is open and backed by a file.
  static bool IsDurable();
  /// Why the last Open fell back to a store in memory; None after a good one.
  static StoreProblem LastOpenProblem();
  /// Commits and closes the current store. Only Open()/OpenDefault() open one again.
  static void Close();
  /// True between Close() and the next Open.
  static bool IsClosed();

  // The current store's operations, for call sites that read like prefs.
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) { return Get().GetInt(key, defaultValue); }
  static float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Get().GetFloat(key, defaultValue); }
  static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
    return Get().GetString(key, defaultValue);
  }
  static void SetInt(std::string_view key, int32_t value) { Get().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Get().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Get().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Get().HasKey(key); }
  static void DeleteKey(std::string_view key) { Get().DeleteKey(key); }
  static void DeleteAll() { Get().DeleteAll(); }
  static bool Save() { return Get().Save(); }
};

}  // namespace bt
