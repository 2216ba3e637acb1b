/*
 * Appends key and value pairs to one growing string, each call returning the writer so that calls
 * chain. Every value method goes through Key first, which takes care of the separators.
 */
#include "format/RecordWriter.h"

#include "format/JsonText.h"
#include "format/NumberFormat.h"

namespace bt {

void RecordWriter::Key(std::string_view key) {
  // The comma depends only on whether text exists already, so a writer started from a base's text
  // continues it correctly and an empty one gets no leading comma.
  if (!text_.empty()) text_ += ',';
  text_ += QuoteJsonString(key);
  text_ += ':';
}

RecordWriter& RecordWriter::Number(std::string_view key, float value) {
  Key(key);
  text_ += FormatFloat(value);
  return *this;
}

RecordWriter& RecordWriter::Integer(std::string_view key, long long value) {
  Key(key);
  text_ += std::to_string(value);
  return *this;
}

RecordWriter& RecordWriter::String(std::string_view key, std::string_view value) {
  Key(key);
  text_ += QuoteJsonString(value);
  return *this;
}

RecordWriter& RecordWriter::Bool(std::string_view key, bool value) {
  Key(key);
  text_ += value ? "true" : "false";
  return *this;
}

RecordWriter& RecordWriter::Raw(std::string_view key, std::string_view json) {
  Key(key);
  // Nothing is escaped or checked here, so the caller must pass complete, valid JSON.
  text_ += json;
  return *this;
}

std::string WriteCommonKeys(const CommonRecordKeys& keys) {
  RecordWriter w;
  w.Number("sx", keys.sx)
      .Number("sy", keys.sy)
      .Number("r", NormalizeDegrees(keys.r))
      .Number("px", keys.px)
      .Number("py", keys.py)
      .String("prefabType", keys.prefabType)
      .String("type", keys.type);
  return w.Take();
}

}  // namespace bt
