// A persistent key-value store of typed values (int, float, text) in one
// SQLite file. Writes collect in an open transaction; Save() commits them
// durably, so a crash loses at most what was written since the last Save and
// never leaves the file half-written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bt {

/// Why a store file could not be opened, in the terms a player is told.
enum class StoreProblem {
  None,
  Folder,      // the folder cannot be made
  NotAFile,    // the path names a folder or a device
  Unwritable,  // no permission, a read-only file or file system
  Damaged,     // not a database, or one that fails its integrity check
  Foreign,     // another program's database
  Other,       // anything else (locked, out of memory, ...)
};

class KeyValueStore {
 public:
  /// Opens (creating when absent) the store at `path`, creating missing parent
  /// folders. Fails, leaving the file as it was, when the folder cannot be made,
  /// the file cannot be written or the file is not a store of ours; `problem`,
  /// when given, receives the kind of failure (None on success).
  static Result<std::unique_ptr<KeyValueStore>> Open(const std::filesystem::path& path,
                                                     StoreProblem* problem = nullptr);
  /// A store that lives in memory only: everything works, Save() reports false.
  static std::unique_ptr<KeyValueStore> InMemory();

  /// Commits what was not saved yet (the clean way to close).
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

 private:
  static inline uint64_t revision_ = 0;

 public:

  /// The value under `key`, or `defaultValue` when absent or stored as another type.
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  std::string GetString(std::string_view key, std::string_view defaultValue = "");

  /// Stores a value (replacing one of any type). Durable after the next Save().
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  /// True when a value of any type is stored under `key`.
  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Commits every write since the last Save to disk (synchronous). False, with
  /// the reason logged, when nothing could be made durable.
  bool Save();
  /// Commits and closes; later calls read defaults, and writes are refused with an error.
  void Close();

  bool IsOpen() const { return db_ != nullptr; }
  /// Changes with every write, delete, open and close of any store in the
  /// process, so a reader may keep a value until the revision moves.
  static uint64_t Revision() { return revision_; }
  /// False for an in-memory store.
  bool IsDurable() const { return durable_; }
  /// The file, empty for an in-memory store.
  const std::filesystem::path& Path() const { return path_; }

 private:
  enum class Kind { Int = 1, Float = 2, Text = 3 };
  KeyValueStore() = default;
  bool Prepare(std::string& error);
  bool Exec(const char* sql);
  /// Opens the write transaction if needed; false (and said) on a closed store.
  bool Begin(std::string_view what);
  sqlite3_stmt* Lookup(std::string_view key, Kind kind);
  /// The value under `key` stored as `kind`, taken from the row by `column`.
  template <class T>
  T Read(std::string_view key, Kind kind, T defaultValue, T (*column)(sqlite3_stmt*));
  void Put(std::string_view key, Kind kind, const std::function<void(sqlite3_stmt*)>& bind);
  void Report(std::string_view what) const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  std::filesystem::path path_;
  bool durable_ = true;
  bool warnedNotDurable_ = false;
};

}  // namespace bt
