// Exporting a range of level documents (<folder>/<id>.json) as a level pack,
// the way the editor's export and the brimtide-pack tool both do it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace bt {

class LevelPackExport {
 public:
  /// Writes the pack of ids first..last (inclusive, ascending) to outFile:
  /// count = last - first + 1, then one pair per document that exists. A
  /// missing document logs "<color=red>备份文件不存在:</color>" + id and writes
  /// nothing (the count stays the range's size). When at least one level was
  /// written, logs "<color=green>导出数据成功</color>" + outFile + " 导出关卡："
  /// + each exported id followed by ",". A byte-order mark at the start of a
  /// document is dropped. The file is replaced only once it is complete, so a
  /// failed export leaves an earlier pack of the same name as it was.
  /// Returns the exported ids; fails on input/output errors.
  static Result<std::vector<int>> Export(const std::filesystem::path& sourceFolder, int first, int last,
                                         const std::filesystem::path& outFile);

  /// The document file of an id: folder + "/" + id + ".json".
  static std::filesystem::path DocumentPath(const std::filesystem::path& folder, int id);
};

}  // namespace bt
