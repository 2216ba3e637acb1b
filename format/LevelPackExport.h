// Exporting a range of level documents (<folder>/<id>.json) as a level pack,
// the way the editor's export and the brimtide-pack tool both do it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace bt {

class LevelPackExport {
 public:
  /// The most level ids one export (or one range read of the level browser)
  /// takes: each id costs a file look-up, and a mistyped end id must give a
  /// clear error, not a frozen editor.
  static constexpr int64_t kMaxLevels = 10000;

  /// Why the range first..last cannot be taken at once (more than kMaxLevels
  /// ids), or nullopt. An empty or reversed range is fine: it holds no ids.
  static std::optional<std::string> CheckRange(int first, int last);
  /// The closing line of a run of missing documents whose first ten were
  /// logged one by one: "… N more missing, not logged one by one".
  static std::string MoreMissing(size_t more);

  /// Writes the pack of ids first..last (inclusive, ascending) to outFile:
  /// count = last - first + 1, then one pair per document that exists. A
  /// range of more than kMaxLevels ids is refused before anything is read. A
  /// missing document logs "<color=red>备份文件不存在:</color>" + id (the first
  /// ten one by one, then one line with how many more) and writes nothing
  /// (the count stays the range's size). When at least one level was
  /// written, logs "<color=green>导出数据成功</color>" + outFile + " 导出关卡："
  /// + each exported id followed by ",". A byte-order mark at the start of a
  /// document is dropped. The file is replaced only once it is complete
  /// (AtomicFile), so a failed export leaves an earlier pack of the same name
  /// as it was; a symbolic link at outFile is refused.
  /// Returns the exported ids; fails on input/output errors.
  static Result<std::vector<int>> Export(const std::filesystem::path& sourceFolder, int first, int last,
                                         const std::filesystem::path& outFile);

  /// The document file of an id: folder + "/" + id + ".json".
  static std::filesystem::path DocumentPath(const std::filesystem::path& folder, int id);
};

}  // namespace bt
