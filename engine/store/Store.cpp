#include "engine/store/Store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"

namespace bt {

namespace {
std::unique_ptr<KeyValueStore>& Current() {
  // The store commits when the process ends and may log then: make sure the
  // log is constructed first, so that it is destroyed after the store.
  static bool logFirst = (Log::Enabled(), true);
  (void)logFirst;
  static std::unique_ptr<KeyValueStore> store;
  return store;
}

/// Set by Close(), cleared by Open(): the process is done with the store.
bool& Closed() {
  static bool closed = false;
  return closed;
}

/// What Get() hands out after Close(): reads give defaults, writes are refused.
KeyValueStore& ClosedStore() {
  static std::unique_ptr<KeyValueStore> closed = [] {
    auto s = KeyValueStore::InMemory();
    s->Close();
    return s;
  }();
  return *closed;
}

StoreProblem gLastOpenProblem = StoreProblem::None;

const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

std::filesystem::path Home() {
  if (const char* h = Env("HOME")) return h;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}
}  // namespace

std::filesystem::path Store::DataDir() {
  if (const char* d = Env("BRIMTIDE_DATA_DIR")) return d;
  // XDG asks to ignore relative values: they would depend on the working folder.
  if (const char* x = Env("XDG_DATA_HOME"); x && x[0] == '/') return std::filesystem::path(x) / "brimtide";
  return Home() / ".local" / "share" / "brimtide";
}

std::filesystem::path Store::DefaultPath() { return DataDir() / kFileName; }

Result<KeyValueStore*> Store::Open(const std::filesystem::path& path) {
  Close();
  Closed() = false;
  auto opened = KeyValueStore::Open(path, &gLastOpenProblem);
  if (!opened) {
    // Keep the game playable without touching the file the player may want back.
    Current() = KeyValueStore::InMemory();
    return Result<KeyValueStore*>::Fail(opened.error());
  }
  Current() = std::move(opened.value());
  return Current().get();
}

Result<KeyValueStore*> Store::OpenDefault() { return Open(DefaultPath()); }

KeyValueStore& Store::Get() {
  if (!Current()) {
    if (Closed()) return ClosedStore();
    // A failed open has logged why and left a store in memory; LastOpenProblem()
    // keeps the reason for whoever tells the player.
    (void)OpenDefault();
  }
  return *Current();
}

bool Store::IsDurable() { return Current() && Current()->IsOpen() && Current()->IsDurable(); }

StoreProblem Store::LastOpenProblem() { return gLastOpenProblem; }

void Store::Close() {
  Current().reset();
  Closed() = true;
}

bool Store::IsClosed() { return Closed(); }

}  // namespace bt
