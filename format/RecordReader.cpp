/*
 * Looks up keys in a JSON record and converts their values, reporting problems as failures with
 * the key named in the message. The single-key readers share one lookup that treats a missing key
 * and a non-object record alike. ReadCommonKeys combines them to fill the fields every record
 * starts with and stops at the first one that fails.
 */
#include "format/RecordReader.h"

#include "format/LevelLimits.h"
#include "format/NumberFormat.h"

namespace bt {

namespace {

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// The returned pointer refers into record, so it is valid only while record lives unchanged.
const Json* Member(const Json& record, std::string_view key) {
  if (!record.is_object()) return nullptr;
  auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
}

}  // namespace

std::optional<std::string> RecordValueText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  // Numbers go back to text so that 1.5 and "1.5" take the same path through ParseFloat and follow
  // the same rules.
  if (value.is_number()) return value.dump();
  return std::nullopt;
}

Result<float> ReadRecordNumber(const Json& record, std::string_view key) {
  const Json* value = Member(record, key);
  if (!value) return Result<float>::Fail("record lacks " + Quoted(key));
  auto text = RecordValueText(*value);
  // Two ways to fail share one message: here the JSON type is wrong, such as true or null; below,
  // a string such as "abc" does not parse.
  if (!text) return Result<float>::Fail(Quoted(key) + " is not a number: " + value->dump());
  auto number = ParseFloat(*text);
  if (!number) return Result<float>::Fail(Quoted(key) + " is not a number: " + value->dump());
  return *number;
}

Result<std::string> ReadRecordString(const Json& record, std::string_view key) {
  const Json* value = Member(record, key);
  if (!value) return Result<std::string>::Fail("record lacks " + Quoted(key));
  if (!value->is_string()) return Result<std::string>::Fail(Quoted(key) + " is not a string: " + value->dump());
  return value->get<std::string>();
}

Result<std::string> ReadOptionalRecordString(const Json& record, std::string_view key, std::string fallback) {
  const Json* value = Member(record, key);
  // Only an absent or null value takes the fallback. A value of another type, such as a number,
  // still fails in ReadRecordString.
  if (!value || value->is_null()) return fallback;
  return ReadRecordString(record, key);
}

Result<CommonRecordKeys> ReadCommonKeys(const Json& record) {
  using R = Result<CommonRecordKeys>;
  // Tested up front so that a non-object gets its own message instead of a complaint about a
  // lacking "sx".
  if (!record.is_object()) return R::Fail("record is not a JSON object: " + record.dump());
  CommonRecordKeys keys;
  struct Field {
    const char* key;
    float* target;
    ValueRange range;
  };
  // Each row ties a key to the member of keys it fills and its permitted range; the pointers refer
  // to the local keys, so it must stay in place while the loop runs.
  const Field numbers[] = {{"sx", &keys.sx, limits::kSize},
                           {"sy", &keys.sy, limits::kSize},
                           {"r", &keys.r, limits::kRotation},
                           {"px", &keys.px, limits::kPosition},
                           {"py", &keys.py, limits::kPosition}};
  for (const Field& f : numbers) {
    auto v = ReadRecordNumber(record, f.key, f.range);
    if (!v) return R::Fail(v.error());
    *f.target = *v;
  }
  auto variant = ReadOptionalRecordString(record, "prefabType");
  if (!variant) return R::Fail(variant.error());
  keys.prefabType = std::move(*variant);
  auto type = ReadRecordString(record, "type");
  if (!type) return R::Fail(type.error());
  keys.type = std::move(*type);
  return keys;
}

}  // namespace bt
