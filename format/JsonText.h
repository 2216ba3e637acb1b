// Writing JSON by hand: level documents and object records are built by
// string concatenation in a fixed key order, so every text value passes
// through here.
#pragma once

#include <string>
#include <string_view>

namespace bt {

/// The content of a JSON string for text (no surrounding quotes): quote,
/// backslash and control characters escaped; other UTF-8 bytes kept as they are.
std::string EscapeJsonString(std::string_view text);

/// text as a quoted JSON string.
std::string QuoteJsonString(std::string_view text);

}  // namespace bt
