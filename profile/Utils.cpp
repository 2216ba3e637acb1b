/*
 * Looks up a text by key and fills its numbered placeholders in one left-to-right pass; inserted
 * arguments are not scanned again.
 */
#include "profile/Utils.h"

#include "content/StringsTemplate.h"
#include "engine/core/Log.h"

namespace bt::Utils {

std::optional<std::string> GetString(std::string_view key, std::span<const TextArg> args) {
  if (key.empty()) return std::nullopt;
  const StringsTemplate* row = StringsTemplate::Tem(key);
  if (!row) {
    Log::Error(std::string(kMissingKeyError) + std::string(key));
    // Empty text marks a missing row, while nullopt is kept for an empty key.
    return std::string();
  }
  if (args.empty()) return row->text;
  return FormatText(row->text, args);
}

std::string FormatText(std::string_view format, std::span<const TextArg> args) {
  std::string out;
  out.reserve(format.size());
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    // Doubled braces give one literal brace: "{{0}}" becomes "{0}".
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      i += 2;
      continue;
    }
    if (c == '{') {
      size_t close = format.find('}', i + 1);
      if (close != std::string_view::npos && close > i + 1) {
        std::string_view digits = format.substr(i + 1, close - i - 1);
        // Nine digits at most keep std::stoul from overflowing.
        bool numeric = digits.size() <= 9 && digits.find_first_not_of("0123456789") == std::string_view::npos;
        if (numeric) {
          size_t n = std::stoul(std::string(digits));
          if (n < args.size()) {
            out += args[n].Text();
            i = close + 1;
            continue;
          }
        }
      }
    }
    // Whatever is no valid placeholder is copied as it stands, such as "{x}", or "{2}" with two
    // arguments.
    out += c;
    ++i;
  }
  return out;
}

}  // namespace bt::Utils
