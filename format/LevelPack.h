// The level pack: every built-in level in one little-endian byte stream,
//   count (int32) then, per pair, key (string) and level document (string),
// a string being a varint byte length and that many UTF-8 bytes. A pair's
// position in the stream, from 0, is the level's jsonIndex.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace bt {

/// One level read from a pack.
struct LevelPackEntry {
  std::string key;    ///< level id, e.g. "1001"
  int jsonIndex = 0;  ///< position of the pair in the pack, from 0: the level order
  std::string json;   ///< the level document, byte for byte
};

/// A (key, document) pair to write.
struct LevelPackPair {
  std::string key;
  std::string json;
};

struct LevelPackContents {
  int32_t count = 0;                    ///< the count field: ids in the exported range
  std::vector<LevelPackEntry> entries;  ///< the levels kept, in pack order
  /// Bytes after the last whole pair: a pair cut short, or data past the
  /// count. 0 for a pack as the export writes it, even one with ids missing.
  size_t strayBytes = 0;
};

class LevelPack {
 public:
  /// Resource path of the built-in pack.
  static constexpr std::string_view kResourcePath = "LevelConfig/OfficialJson";

  /// Reads a pack, logging each bad pair and carrying on:
  /// - an empty key logs "<color=red>内置关卡数据读取失败:{0}</color>" and the
  ///   pair's document is skipped, so the next pair still reads as a pair;
  /// - a key seen before logs "<color=red>key 重复:{0}</color>" and keeps the
  ///   earlier entry; the pair still takes its position;
  /// - of the empty-key and the repeated-key lines, the first 10 of each are
  ///   logged one by one and the rest summed up in one line at the end;
  /// - a read that fails (past the end, a malformed length) ends the reading:
  ///   nothing after it can be told apart into pairs. Each index from there
  ///   to the count logs "Length:" + count + ":实际长度：" + index + " " +
  ///   reason, the first 10 one by one and the rest in one line saying how
  ///   many more, so the cost is bounded by the data, never by the count.
  static LevelPackContents Read(std::span<const uint8_t> data);

  /// The pack at a resource path; no value (and no log) when it is missing or empty.
  static std::optional<LevelPackContents> Load(std::string_view resourcePath = kResourcePath);

  /// The pack bytes for a count and the pairs present (the count may exceed
  /// them when documents were missing from the range). Empty keys are refused.
  static Result<std::vector<uint8_t>> Encode(int32_t count, const std::vector<LevelPackPair>& pairs);
};

}  // namespace bt
