/*
 * Turns a range of level ids into one pack file. CheckRange turns away ranges that are too big
 * before the disk is touched; Export then walks the ids, collects the text of each document it
 * finds, encodes the pairs in memory and writes the result in a single step. Since the output is
 * touched last, a read or encode failure returns before the target file is opened.
 */
#include "format/LevelPackExport.h"

#include <cstdint>
#include <limits>
#include <system_error>

#include "engine/core/LimitedLog.h"
#include "engine/core/Log.h"
#include "engine/resources/AtomicFile.h"
#include "engine/resources/Resources.h"
#include "format/LevelPack.h"

namespace bt {

namespace {

const std::string kMissing = "<color=red>备份文件不存在:</color>";

std::string WithoutByteOrderMark(const std::vector<uint8_t>& bytes) {
  // The size test comes first, so a file shorter than three bytes is never indexed and passes
  // through unchanged.
  size_t skip = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
  return std::string(reinterpret_cast<const char*>(bytes.data()) + skip, bytes.size() - skip);
}

Result<bool> WriteWhole(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  // A bare file name has no parent path, so there is no folder to create and ec stays clear for
  // the check below.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return Result<bool>::Fail("cannot create " + file.parent_path().string() + ": " + ec.message());
  return AtomicFile::Write(file, bytes);
}

}  // namespace

std::string LevelPackExport::MoreMissing(size_t more) {
  return "… " + std::to_string(more) + " more missing, not logged one by one";
}

std::optional<std::string> LevelPackExport::CheckRange(int first, int last) {
  // Widened to 64 bits before subtracting, because the span of two ints can exceed an int.
  // 1..10000 gives 10000 and passes; 0..10000 gives 10001 and is refused.
  const int64_t count = static_cast<int64_t>(last) - first + 1;
  // Export narrows the count to int32_t, so a count below that type's minimum has to stop here.
  // Milder reversals pass: 5..3 gives -1.
  if (count < std::numeric_limits<int32_t>::min())
    return "the range " + std::to_string(first) + ".." + std::to_string(last) + " is too far reversed for a level pack";
  if (count <= kMaxLevels) return std::nullopt;
  return "the range " + std::to_string(first) + ".." + std::to_string(last) + " holds " + std::to_string(count) +
         " level ids; at most " + std::to_string(kMaxLevels) + " are taken at once";
}

std::filesystem::path LevelPackExport::DocumentPath(const std::filesystem::path& folder, int id) {
  return folder / (std::to_string(id) + ".json");
}

Result<std::vector<int>> LevelPackExport::Export(const std::filesystem::path& sourceFolder, int first, int last,
                                                 const std::filesystem::path& outFile) {
  using R = Result<std::vector<int>>;
  if (auto why = CheckRange(first, last)) return R::Fail(*why);
  const int64_t count = static_cast<int64_t>(last) - first + 1;

  std::vector<LevelPackPair> pairs;
  std::vector<int> exported;
  LimitedLog missing;
  // The 64-bit counter lets the loop end when last is the largest int; an int counter would
  // overflow on the final increment. A reversed range never enters the body.
  for (int64_t id = first; id <= last; ++id) {
    const int level = static_cast<int>(id);
    std::filesystem::path doc = DocumentPath(sourceFolder, level);
    std::error_code ec;
    // The error_code overload does not throw, so a path whose status cannot be read is treated
    // like a missing document.
    if (!std::filesystem::is_regular_file(doc, ec)) {
      missing.Error(kMissing + std::to_string(level));
      continue;
    }
    auto bytes = Resources::ReadFile(doc);
    // An existing document that cannot be read aborts the whole export, unlike a missing one,
    // which is only logged and skipped.
    if (!bytes) return R::Fail(bytes.error());
    pairs.push_back(LevelPackPair{std::to_string(level), WithoutByteOrderMark(*bytes)});
    exported.push_back(level);
  }
  missing.Finish([](size_t more) { return kMissing + MoreMissing(more); });

  // The count covers the whole range, not the pairs found: ids 1..5 with two documents present
  // pass 5 along with two pairs.
  auto encoded = LevelPack::Encode(static_cast<int32_t>(count), pairs);
  if (!encoded) return R::Fail(encoded.error());
  auto written = WriteWhole(outFile, *encoded);
  if (!written) return R::Fail(written.error());

  // With no document found the pack is still written and the returned list is empty; only the
  // success line is left out.
  if (!exported.empty()) {
    std::string list;
    for (int id : exported) list += std::to_string(id) + ",";
    Log::Info("<color=green>导出数据成功</color>" + outFile.string() + " 导出关卡：" + list);
  }
  return exported;
}

}  // namespace bt
