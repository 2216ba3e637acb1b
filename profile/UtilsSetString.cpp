/*
 * Looks up a text row by key, formats it and writes it to the element, falling back to the
 * element's own text as the format.
 */
#include "profile/UtilsSetString.h"

#include "content/StringsTemplate.h"
#include "engine/core/Log.h"
#include "profile/Utils.h"

namespace bt::StaticUtils {

std::string SetString(TextElement& text, std::string_view key, std::span<const TextArg> args) {
  std::string format;
  if (const StringsTemplate* row = StringsTemplate::Tem(key)) {
    format = row->text;
  } else {
    Log::Error(std::string(Utils::kMissingKeyError) + std::string(key));
    format = text.GetText();
  }
  // Without arguments FormatText is skipped, so a doubled brace stays doubled.
  std::string result = args.empty() ? format : Utils::FormatText(format, args);
  text.SetText(result);
  return result;
}

}  // namespace bt::StaticUtils
