/*
 * Keeps typed values in one SQLite table, kv, with a key, a kind and a value per row. Open checks
 * a file before writing to it, sets up journal and table, and has Prepare compile the four
 * statements that later calls reuse. Getters go through Read and Lookup; setters and deletes call
 * Begin, so the first write opens a transaction and later ones join it until Save or Close
 * commits. Reads share that connection and therefore see unsaved writes. Each shared statement
 * must be reset between uses.
 */
#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <system_error>

#include "engine/core/Log.h"

namespace bt {

namespace {
// Marks files made by this store ('BRMT'), so that we never write our table
// into some other program's database that happens to sit at our path.
constexpr int kApplicationId = 0x42524D54;

// SQLite may leave no connection at all when memory runs out, so a null db falls back to the
// general text for rc.
std::string Describe(sqlite3* db, int rc) {
  const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return msg ? msg : sqlite3_errstr(rc);
}

// Runs a one-row query returning an integer, or -1 when it fails.
int64_t QueryInt(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  int64_t v = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    v = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return v;
}

std::string QueryText(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  std::string v;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
      sqlite3_column_text(st, 0))
    v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  return v;
}
}  // namespace

// Failures go through the fail helper, which sets the kind, logs and builds the result. Leaving
// early destroys store, and its destructor closes the connection.
Result<std::unique_ptr<KeyValueStore>> KeyValueStore::Open(const std::filesystem::path& path,
                                                           StoreProblem* problem) {
  using R = Result<std::unique_ptr<KeyValueStore>>;
  ++revision_;
  StoreProblem ignored = StoreProblem::None;
  // Lets the code below set the kind without asking whether the caller passed a pointer.
  StoreProblem& kind = problem ? *problem : ignored;
  kind = StoreProblem::None;
  auto fail = [&](StoreProblem what, const std::string& why) {
    kind = what;
    std::string msg = "<color=red>cannot open the store " + path.string() + ": " + why + "</color>";
    Log::Error(msg);
    return R::Fail(msg);
  };
  // What SQLite's answer says about the file, for the player's message.
  auto problemOf = [](int rc) {
    // Extended codes keep the primary code in the low byte: SQLITE_READONLY_ROLLBACK is 776, and
    // 776 & 0xff is 8, SQLITE_READONLY.
    switch (rc & 0xff) {
      case SQLITE_CANTOPEN:
      case SQLITE_READONLY:
      case SQLITE_PERM:
      case SQLITE_AUTH: return StoreProblem::Unwritable;
      case SQLITE_NOTADB:
      case SQLITE_CORRUPT: return StoreProblem::Damaged;
      default: return StoreProblem::Other;
    }
  };
  if (path.empty()) return fail(StoreProblem::Other, "no file name");

  // 1. The folder must exist (or be made) and the path must name a plain file.
  std::error_code ec;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return fail(StoreProblem::Folder, "cannot create the folder (" + ec.message() + ")");
  }
  bool existed = std::filesystem::exists(path, ec);
  if (existed && !std::filesystem::is_regular_file(path, ec)) return fail(StoreProblem::NotAFile, "not a regular file");

  // 2. Open without creating anything yet: a file that is not ours must stay as it is.
  std::unique_ptr<KeyValueStore> store(new KeyValueStore());
  store->path_ = path;
  int rc = sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string why = Describe(store->db_, rc);
    return fail(problemOf(rc), why);
  }
  // For a write-protected file SQLite falls back to a read-only connection and still answers
  // SQLITE_OK, so this has to be asked separately.
  if (sqlite3_db_readonly(store->db_, "main") == 1) return fail(StoreProblem::Unwritable, "the file is read-only");
  // Waits up to 2000 ms for another connection's lock before giving up with SQLITE_BUSY.
  sqlite3_busy_timeout(store->db_, 2000);

  // 3. Validate before the first write. quick_check reads every page, which
  //    also rejects files that are not databases at all.
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(store->db_, "PRAGMA quick_check", -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  std::string check = rc == SQLITE_ROW && sqlite3_column_text(st, 0)
                          ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                          : "";
  sqlite3_finalize(st);
  if (rc != SQLITE_ROW) return fail(problemOf(rc), Describe(store->db_, rc));
  if (check != "ok") return fail(StoreProblem::Damaged, "the database is damaged (" + check + ")");
  int64_t appId = QueryInt(store->db_, "PRAGMA application_id");
  int64_t tables = QueryInt(store->db_, "SELECT count(*) FROM sqlite_master");
  // A new or empty file has no tables and passes with any id, to be marked below. A file with
  // tables passes only with our id. A failed count is -1, not 0, so it is refused as well unless
  // the id matches.
  if (appId != kApplicationId && tables != 0)
    return fail(StoreProblem::Foreign, "the file is a database of another program");

  // 4. Durable commits: WAL keeps the main file consistent through a crash;
  //    synchronous=FULL makes every commit reach the disk before Save returns.
  //    Some file systems refuse WAL; the rollback journal is just as safe.
  //    Only what is missing is written, so a second connection can open the
  //    file while the first holds unsaved writes.
  if (!store->Exec("PRAGMA synchronous=FULL"))
    return fail(problemOf(sqlite3_errcode(store->db_)), Describe(store->db_, sqlite3_errcode(store->db_)));
  // The file itself remembers WAL mode, while synchronous holds for one connection only and is set
  // on every open.
  if (QueryText(store->db_, "PRAGMA journal_mode") != "wal" && !store->Exec("PRAGMA journal_mode=WAL"))
    Log::Warning("store: WAL journal unavailable, using the default");
  // The value column has no declared type, so SQLite keeps numbers and text as they are bound. The
  // table must exist before Prepare, whose statements name it.
  if (QueryInt(store->db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'kv'") != 1 &&
      !store->Exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"))
    return fail(problemOf(sqlite3_errcode(store->db_)), Describe(store->db_, sqlite3_errcode(store->db_)));
  if (appId != kApplicationId && !store->Exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str()))
    return fail(problemOf(sqlite3_errcode(store->db_)), Describe(store->db_, sqlite3_errcode(store->db_)));
  std::string error;
  if (!store->Prepare(error)) return fail(problemOf(sqlite3_errcode(store->db_)), error);
  return R(std::move(store));
}

// Does not return null on failure: the store comes back closed, so reads give defaults and writes
// are refused.
std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore());
  store->durable_ = false;
  std::string error;
  if (sqlite3_open(":memory:", &store->db_) != SQLITE_OK ||
      !store->Exec("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)") ||
      !store->Prepare(error)) {
    Log::Error("store: cannot create an in-memory store");
    store->Close();
  }
  return store;
}

KeyValueStore::~KeyValueStore() { Close(); }

// The two arrays pair up by index. ?1 is the key, ?2 the kind and ?3 the value, and the bind calls
// in the other methods rely on these numbers. When one statement fails, Close releases those
// already compiled.
bool KeyValueStore::Prepare(std::string& error) {
  const char* sql[] = {"SELECT kind, value FROM kv WHERE key = ?1",
                       "INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, ?2, ?3)",
                       "DELETE FROM kv WHERE key = ?1", "SELECT 1 FROM kv WHERE key = ?1"};
  sqlite3_stmt** out[] = {&get_, &put_, &del_, &has_};
  for (int i = 0; i < 4; ++i) {
    if (sqlite3_prepare_v3(db_, sql[i], -1, SQLITE_PREPARE_PERSISTENT, out[i], nullptr) != SQLITE_OK) {
      error = Describe(db_, sqlite3_errcode(db_));
      return false;
    }
  }
  return true;
}

bool KeyValueStore::Exec(const char* sql) {
  if (!db_) return false;
  char* err = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
  sqlite3_free(err);
  return rc == SQLITE_OK;
}

bool KeyValueStore::Begin(std::string_view what) {
  if (!db_) {
    // Written after Close (late in a teardown): refused, and said, so the order can be mended.
    Log::Error("<color=red>store" + (path_.empty() ? std::string() : " " + path_.string()) + ": " + std::string(what) +
               " after the store was closed is refused</color>");
    return false;
  }
  if (!sqlite3_get_autocommit(db_)) return true;  // already inside the open transaction
  if (Exec("BEGIN")) return true;
  Report("cannot start a transaction");
  return false;
}

// sqlite3_errmsg describes the latest call on the connection, so call this right after the
// failure, before another statement runs.
void KeyValueStore::Report(std::string_view what) const {
  Log::Error("<color=red>store " + path_.string() + ": " + std::string(what) + ": " +
             (db_ ? sqlite3_errmsg(db_) : "closed") + "</color>");
}

// On a hit the statement comes back still standing on its row, and the caller must reset it after
// reading. A missing key and a different kind both give null without a log line: after
// SetInt("coins", 5), GetFloat("coins", 1.5f) returns 1.5.
sqlite3_stmt* KeyValueStore::Lookup(std::string_view key, Kind kind) {
  if (!db_) return nullptr;
  sqlite3_reset(get_);
  // Bindings outlive sqlite3_reset, so SQLite is told to copy the key instead of keeping a pointer
  // into the caller's memory.
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW && sqlite3_column_int(get_, 0) == static_cast<int>(kind)) return get_;
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Report("cannot read \"" + std::string(key) + "\"");
  sqlite3_reset(get_);
  return nullptr;
}

template <class T>
T KeyValueStore::Read(std::string_view key, Kind kind, T defaultValue, T (*column)(sqlite3_stmt*)) {
  sqlite3_stmt* st = Lookup(key, kind);
  if (!st) return defaultValue;
  // The value must be copied out before the reset, which invalidates the column's text and blob
  // pointers.
  T v = column(st);
  sqlite3_reset(st);
  return v;
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) {
  return Read<int32_t>(key, Kind::Int, defaultValue,
                       [](sqlite3_stmt* st) { return static_cast<int32_t>(sqlite3_column_int64(st, 1)); });
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
  return Read<float>(key, Kind::Float, defaultValue,
                     [](sqlite3_stmt* st) { return static_cast<float>(sqlite3_column_double(st, 1)); });
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
  return Read<std::string>(key, Kind::Text, std::string(defaultValue), [](sqlite3_stmt* st) {
    // SQLite gives a null pointer for empty text, hence the fallback. Taking the length from
    // sqlite3_column_bytes preserves zero bytes inside the text.
    const auto* text = static_cast<const char*>(sqlite3_column_blob(st, 1));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 1)));
  });
}

// Shared path of the setters; bind fills in only ?3. Replacing the row also replaces its kind, so
// a key holds one type at a time. The revision moves even when the write is refused, which costs a
// caching reader just one fresh read.
void KeyValueStore::Put(std::string_view key, Kind kind, const std::function<void(sqlite3_stmt*)>& bind) {
  ++revision_;
  if (!Begin("writing \"" + std::string(key) + "\"")) return;
  sqlite3_reset(put_);
  sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(put_, 2, static_cast<int>(kind));
  bind(put_);
  if (sqlite3_step(put_) != SQLITE_DONE) Report("cannot write \"" + std::string(key) + "\"");
  sqlite3_reset(put_);
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
  Put(key, Kind::Int, [value](sqlite3_stmt* st) { sqlite3_bind_int64(st, 3, value); });
}

// A float widens to double exactly, so GetFloat returns the same number. SQLite stores a NaN as
// NULL, which reads back as 0.
void KeyValueStore::SetFloat(std::string_view key, float value) {
  Put(key, Kind::Float, [value](sqlite3_stmt* st) { sqlite3_bind_double(st, 3, value); });
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Put(key, Kind::Text, [value](sqlite3_stmt* st) {
    sqlite3_bind_text(st, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

// Ignores the kind, so it can be true where a getter of another type returns its default. A read
// error counts as absent.
bool KeyValueStore::HasKey(std::string_view key) {
  if (!db_) return false;
  sqlite3_reset(has_);
  sqlite3_bind_text(has_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  bool found = sqlite3_step(has_) == SQLITE_ROW;
  sqlite3_reset(has_);
  return found;
}

void KeyValueStore::DeleteKey(std::string_view key) {
  ++revision_;
  if (!Begin("deleting \"" + std::string(key) + "\"")) return;
  sqlite3_reset(del_);
  sqlite3_bind_text(del_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(del_) != SQLITE_DONE) Report("cannot delete \"" + std::string(key) + "\"");
  sqlite3_reset(del_);
}

// Joins the same transaction as other writes, so the old values stay on disk until Save or Close
// commits.
void KeyValueStore::DeleteAll() {
  ++revision_;
  if (!Begin("deleting all values")) return;
  if (!Exec("DELETE FROM kv")) Report("cannot delete all values");
}

bool KeyValueStore::Save() {
  if (!db_) return false;
  // With no transaction open there is nothing to commit and COMMIT would be an error; a durable
  // store then goes on to return true.
  if (!sqlite3_get_autocommit(db_)) {
    if (!Exec("COMMIT")) {
      // A busy file keeps the transaction open for the next Save; any other
      // failure has rolled it back, and the player must hear of the loss.
      if (sqlite3_get_autocommit(db_))
        Report("save failed, the changes since the last save are lost");
      else
        Report("save failed, the changes are kept for the next save");
      return false;
    }
  }
  if (!durable_) {
    if (!warnedNotDurable_) Log::Error("<color=red>store: held in memory only, nothing is saved to disk</color>");
    warnedNotDurable_ = true;
    return false;
  }
  return true;
}

// May run twice, since the destructor calls it again after an explicit Close; the null db_ ends
// the second run early. A store whose Open failed half-way also ends here, and finalizing its null
// statements does nothing.
void KeyValueStore::Close() {
  ++revision_;
  if (!db_) return;
  if (!sqlite3_get_autocommit(db_) && !Exec("COMMIT")) Report("closing lost the unsaved changes");
  // sqlite3_close refuses to close a connection that still has statements, so they are finalized
  // first.
  for (sqlite3_stmt** st : {&get_, &put_, &del_, &has_}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

}  // namespace bt
