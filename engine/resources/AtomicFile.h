// Replacing a file on disk so that a reader, a crash or a full disk finds
// either the old content or the whole new one, never a part of it:
//
//   auto ok = AtomicFile::Write(folder / "1001.json", document);
//   if (!ok) Log::Error(ok.error());   // "cannot write …: No space left on device"
//
// The bytes go to a fresh temporary file in the same folder (created with
// O_EXCL | O_NOFOLLOW, so nothing planted under that name is followed), are
// flushed to the disk, and the temporary is renamed over the file; the folder
// entry is flushed last. On any failure the temporary is removed and the old
// file is left as it was.
//
// A symbolic link standing at the file's name is refused, never written
// through: it may lead out of the folder being written. Should a link appear
// between that check and the rename, the rename replaces the link itself, so
// its target is still never touched.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace bt {

class AtomicFile {
 public:
  /// Replaces (or creates) file with bytes. The folder must exist. A file
  /// that is replaced keeps its permission bits.
  static Result<bool> Write(const std::filesystem::path& file, std::string_view bytes);
  static Result<bool> Write(const std::filesystem::path& file, std::span<const uint8_t> bytes);

  /// Why file's name cannot be written to, or nullopt when it can: it is a
  /// symbolic link (dangling or not) or something other than a regular file.
  static std::optional<std::string> CheckWritable(const std::filesystem::path& file);
};

}  // namespace bt
