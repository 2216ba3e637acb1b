/*
 * Finds asset files under one root folder and reads them whole. LoadText and LoadBytes both go
 * through Resolve, which checks the relative path and tries the extensions, and then ReadFile. The
 * root is chosen on first use and stays until SetRoot replaces it.
 */
#include "engine/resources/Resources.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/resources/InstallPaths.h"
#include "engine/resources/Template.h"

namespace bt {

namespace fs = std::filesystem;

namespace {
fs::path FindRoot() {
  // An empty variable counts as unset. A set one wins without a check that the folder exists.
  if (const char* env = std::getenv("BRIMTIDE_ASSETS"); env && *env) return env;
  // An installed game reads its own copy, even when the tree it was built
  // from is still on the machine.
  if (auto installed = InstallPaths::DataDir()) return *installed / "assets";
#ifdef BRIMTIDE_SOURCE_ASSETS
  if (fs::is_directory(BRIMTIDE_SOURCE_ASSETS)) return BRIMTIDE_SOURCE_ASSETS;
#endif
  // Last resort, relative to the working directory.
  return "assets";
}

// FindRoot runs once, on the first call, so later changes to the environment have no effect.
fs::path& RootRef() {
  static fs::path root = FindRoot();
  return root;
}

// Compares whole path components: "a/../b" is refused while "a..b" passes. Absolute and empty
// paths are refused too.
bool SafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  fs::path p(path);
  for (auto& part : p)
    if (part == "..") return false;
  return true;
}
}  // namespace

const fs::path& Resources::Root() { return RootRef(); }

void Resources::SetRoot(fs::path root) {
  RootRef() = std::move(root);
  // Cached templates were read under the old root and must not be served for the new one.
  ClearCache();
}

std::optional<fs::path> Resources::Resolve(std::string_view path, std::initializer_list<const char*> extensions) {
  if (!SafeRelative(path)) return std::nullopt;
  // The order of extensions is the priority: with {".png", ""}, "Textures/Duck" tries Duck.png
  // before a file named just Duck. The error_code overload makes an unreadable candidate a miss
  // instead of an exception.
  for (const char* ext : extensions) {
    fs::path candidate = Root() / (std::string(path) + ext);
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

bool Resources::Exists(std::string_view path, std::initializer_list<const char*> extensions) {
  return Resolve(path, extensions).has_value();
}

Result<std::vector<uint8_t>> Resources::ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Result<std::vector<uint8_t>>::Fail("cannot open file: " + file.string());
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end of the file is normal here; only bad() signals a real read error.
  if (in.bad()) return Result<std::vector<uint8_t>>::Fail("cannot read file: " + file.string());
  return data;
}

Result<std::string> Resources::LoadText(std::string_view path, std::initializer_list<const char*> extensions) {
  auto file = Resolve(path, extensions);
  if (!file) return Result<std::string>::Fail("resource not found: " + std::string(path));
  auto bytes = ReadFile(*file);
  if (!bytes) return Result<std::string>::Fail(bytes.error());
  return std::string(bytes->begin(), bytes->end());
}

Result<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path, std::initializer_list<const char*> extensions) {
  auto file = Resolve(path, extensions);
  if (!file) return Result<std::vector<uint8_t>>::Fail("resource not found: " + std::string(path));
  return ReadFile(*file);
}

// Drops templates only; Texture keeps its own cache with its own ClearCache.
void Resources::ClearCache() { Templates::ClearCache(); }

}  // namespace bt
