// Reading object records by key. A record's number may be a JSON number or a
// JSON string holding one ("px":1.5 and "px":"1.5" read alike); a missing
// required key or a value that does not parse is a failure the caller sees.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/Result.h"
#include "format/RecordWriter.h"

namespace bt {

/// The number under key: a JSON number or a JSON string, parsed as decimal text.
Result<float> ReadRecordNumber(const Json& record, std::string_view key);

/// The text under key, which must be a JSON string.
Result<std::string> ReadRecordString(const Json& record, std::string_view key);

/// The text under key, or fallback when the key is absent (or null).
Result<std::string> ReadOptionalRecordString(const Json& record, std::string_view key, std::string fallback = "");

/// The decimal text a record value stands for: a JSON number's own text or a
/// string's content; no value for other JSON types.
std::optional<std::string> RecordValueText(const Json& value);

/// The common keys: "sx", "sy", "r", "px", "py" and "type" required,
/// "prefabType" optional (absent reads as ""). Sizes, rotation and position
/// must lie in the ranges of format/LevelLimits.h.
Result<CommonRecordKeys> ReadCommonKeys(const Json& record);

}  // namespace bt
