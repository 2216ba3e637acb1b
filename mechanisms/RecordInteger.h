// Reading a whole number from an object record (a saw's "width", a rope's
// "isPole"): a JSON integer, or a string holding one ("3"). Anything else,
// a fraction included, is a failure naming the key.
#pragma once

#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/Result.h"

namespace bt {

Result<int> ReadRecordInteger(const Json& record, std::string_view key);

}  // namespace bt
