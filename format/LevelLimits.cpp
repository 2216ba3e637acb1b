/*
 * Checks document text for excessive nesting and record numbers for their allowed range, giving
 * failures that name the key, the value and the bounds.
 */
#include "format/LevelLimits.h"

#include <string>

#include "format/NumberFormat.h"
#include "format/RecordReader.h"

namespace bt {

bool JsonNestingWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;  // the escaped character cannot end the string
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        // Counts open brackets, not total ones: with maxDepth 1, "[[1]]" fails at its second
        // bracket, while "[1],[2]" passes because each close steps back down.
        if (++depth > maxDepth) return false;
        break;
      case ']':
      case '}':
        // An unbalanced close is the parser's to refuse; it cannot deepen.
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return true;
}

Result<float> CheckRange(std::string_view key, float value, ValueRange range) {
  // A NaN fails both comparisons in Holds and so is refused; the bounds themselves are accepted.
  if (range.Holds(value)) return value;
  return Result<float>::Fail("\"" + std::string(key) + "\" is " + FormatFloat(value) + ", outside " +
                             FormatFloat(range.lo) + " to " + FormatFloat(range.hi));
}

Result<float> ReadRecordNumber(const Json& record, std::string_view key, ValueRange range) {
  auto value = ReadRecordNumber(record, key);
  // A failed read is passed on with its own message, before the value is dereferenced.
  if (!value) return value;
  return CheckRange(key, *value, range);
}

}  // namespace bt
