// Where an installed game keeps its read-only data: the data folder
// <prefix>/share/brimtide with assets/ and levels/ (solutions.json among the
// levels). It is found from the executable's own location, so `cmake
// --install` into any prefix, or a package unpacked anywhere, works unmoved.
// The player's own files never go here: they live in Store::DataDir().
#pragma once

#include <filesystem>
#include <optional>

namespace bt {

class InstallPaths {
 public:
  /// The installed data folder of an executable at `exe`: each folder the
  /// build placed the data at relative to the program folders (normally
  /// "../share/brimtide"), the first that holds assets/.
  static std::optional<std::filesystem::path> DataDirBeside(const std::filesystem::path& exe);
  /// DataDirBeside(this process's executable); empty in a build tree.
  static std::optional<std::filesystem::path> DataDir();
  /// The built-in level documents: the installed <data>/levels, else the
  /// source tree's levels/.
  static std::filesystem::path LevelsDir();
};

}  // namespace bt
