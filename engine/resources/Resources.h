// Resources by path below the assets root, e.g. "Prefabs/GameObj/Duck" or
// "Audio/pop". A path names a file without its extension; the loader tries
// the extensions the caller accepts. Missing resources are errors that reach
// the caller.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace bt {

class Resources {
 public:
  /// The assets root: $BRIMTIDE_ASSETS, else the installed data folder's
  /// assets/ (InstallPaths), else the source tree's assets/, else ./assets.
  static const std::filesystem::path& Root();
  static void SetRoot(std::filesystem::path root);

  /// The file a resource path names, trying each extension in turn ("" = as given).
  /// Paths that would leave the root ("..", absolute) never resolve.
  static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                      std::initializer_list<const char*> extensions = {""});
  static bool Exists(std::string_view path, std::initializer_list<const char*> extensions = {""});

  static Result<std::string> LoadText(std::string_view path,
                                      std::initializer_list<const char*> extensions = {"", ".json", ".txt", ".bytes"});
  static Result<std::vector<uint8_t>> LoadBytes(std::string_view path,
                                                std::initializer_list<const char*> extensions = {"", ".bytes", ".bin"});

  /// Reads a whole file from disk (not a resource path).
  static Result<std::vector<uint8_t>> ReadFile(const std::filesystem::path& file);

  /// Forgets cached templates (tests that rewrite assets).
  static void ClearCache();
};

}  // namespace bt
