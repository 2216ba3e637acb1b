#include "format/LevelPack.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/LimitedLog.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "format/PackStream.h"

namespace bt {

namespace {

std::string WithKey(std::string_view format, std::string_view key) {
  std::string text(format);
  text.replace(text.find("{0}"), 3, key);
  return text;
}

constexpr std::string_view kEmptyKey = "<color=red>内置关卡数据读取失败:{0}</color>";
constexpr std::string_view kDuplicate = "<color=red>key 重复:{0}</color>";

std::string MoreNotLogged(size_t more) { return "… " + std::to_string(more) + " more, not logged one by one"; }

std::string LengthLine(int32_t count, std::string_view index, std::string_view reason) {
  return "Length:" + std::to_string(count) + ":实际长度：" + std::string(index) + " " + std::string(reason);
}

// Once a read fails nothing after it can be told apart into pairs, so every
// index from there to the count is missing for the same reason. Each is
// logged up to a limit and the rest summed up in one line: a damaged count of
// two billion must cost neither two billion turns nor two billion lines.
void LogMissingPairs(int32_t count, int32_t from, const std::string& reason) {
  const int64_t missing = static_cast<int64_t>(count) - from;
  const int64_t logged = std::min<int64_t>(missing, static_cast<int64_t>(LimitedLog::kDefaultLimit));
  for (int64_t i = 0; i < logged; ++i) Log::Error(LengthLine(count, std::to_string(from + i), reason));
  if (missing > logged)
    Log::Error(LengthLine(count, std::to_string(from + logged) + "-" + std::to_string(count - 1), reason) + " (" +
               std::to_string(missing - logged) + " more missing pairs, not logged one by one)");
}

}  // namespace

LevelPackContents LevelPack::Read(std::span<const uint8_t> data) {
  LevelPackContents pack;
  PackReader in(data);
  auto count = in.ReadInt32();
  if (!count) {
    // Too short even for its count: nothing to read, but the game goes on.
    Log::Error("level pack of " + std::to_string(data.size()) + " bytes holds no level count");
    return pack;
  }
  pack.count = *count;
  std::unordered_set<std::string> seen;
  // A pair costs at least two bytes, so a hostile pack of a few megabytes
  // could still log a million of these; the first ten of each kind tell.
  LimitedLog emptyKeys, duplicates;
  size_t wholePairsEnd = in.Position();
  for (int32_t index = 0; index < pack.count; ++index, wholePairsEnd = in.Position()) {
    auto key = in.ReadString();
    if (!key) {
      LogMissingPairs(pack.count, index, key.error());
      break;
    }
    if (key->empty()) {
      emptyKeys.Error(WithKey(kEmptyKey, *key));
      // The pair's document still follows; step over it so the next pair
      // is read as key and document, not document and key.
      auto skipped = in.ReadString();
      if (!skipped) {
        LogMissingPairs(pack.count, index, skipped.error());
        break;
      }
      continue;
    }
    auto json = in.ReadString();
    if (!json) {
      LogMissingPairs(pack.count, index, json.error());
      break;
    }
    if (!seen.insert(*key).second) {
      duplicates.Error(WithKey(kDuplicate, *key));
      continue;
    }
    pack.entries.push_back(LevelPackEntry{std::move(*key), index, std::move(*json)});
  }
  pack.strayBytes = data.size() - wholePairsEnd;
  emptyKeys.Finish([](size_t more) { return WithKey(kEmptyKey, MoreNotLogged(more)); });
  duplicates.Finish([](size_t more) { return WithKey(kDuplicate, MoreNotLogged(more)); });
  return pack;
}

std::optional<LevelPackContents> LevelPack::Load(std::string_view resourcePath) {
  auto bytes = Resources::LoadBytes(resourcePath);
  if (!bytes || bytes->empty()) return std::nullopt;
  return Read(*bytes);
}

Result<std::vector<uint8_t>> LevelPack::Encode(int32_t count, const std::vector<LevelPackPair>& pairs) {
  using R = Result<std::vector<uint8_t>>;
  PackWriter out;
  out.WriteInt32(count);
  for (const LevelPackPair& pair : pairs) {
    if (pair.key.empty()) return R::Fail("a level pack key must not be empty");
    auto k = out.WriteString(pair.key);
    if (!k) return R::Fail(k.error());
    auto j = out.WriteString(pair.json);
    if (!j) return R::Fail(j.error());
  }
  return out.Take();
}

}  // namespace bt
