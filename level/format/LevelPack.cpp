#include "level/format/LevelPack.h"

#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "level/format/PackStream.h"

namespace bt {

namespace {

std::string WithKey(std::string_view format, std::string_view key) {
  std::string text(format);
  text.replace(text.find("{0}"), 3, key);
  return text;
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
  for (int32_t index = 0; index < pack.count; ++index) {
    // Past the end every further index fails alike; with nobody listening to
    // the log, a damaged count must not cost billions of empty turns.
    if (in.AtEnd() && !Log::Enabled()) break;
    auto key = in.ReadString();
    if (!key) {
      Log::Error("Length:" + std::to_string(pack.count) + ":实际长度：" + std::to_string(index) + " " + key.error());
      continue;
    }
    if (key->empty()) {
      Log::Error(WithKey("<color=red>内置关卡数据读取失败:{0}</color>", *key));
      // The pair's document still follows; step over it so the next pair
      // is read as key and document, not document and key.
      auto skipped = in.ReadString();
      if (!skipped)
        Log::Error("Length:" + std::to_string(pack.count) + ":实际长度：" + std::to_string(index) + " " +
                   skipped.error());
      continue;
    }
    auto json = in.ReadString();
    if (!json) {
      Log::Error("Length:" + std::to_string(pack.count) + ":实际长度：" + std::to_string(index) + " " + json.error());
      continue;
    }
    if (!seen.insert(*key).second) {
      Log::Error(WithKey("<color=red>key 重复:{0}</color>", *key));
      continue;
    }
    pack.entries.push_back(LevelPackEntry{std::move(*key), index, std::move(*json)});
  }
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
