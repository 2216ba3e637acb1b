// Builds the text of an object record's keys ("sx":1,"sy":1,...) in the
// order they are added, without the surrounding braces, so a derived kind
// appends its own keys to its base's text.
#pragma once

#include <string>
#include <string_view>

namespace bt {

/// The placement and identity every object record starts with.
struct CommonRecordKeys {
  float sx = 1;            ///< width: sliced/tiled sprite size or local scale x
  float sy = 1;            ///< height, same rule on y
  float r = 0;             ///< rotation about the view axis, degrees (normalised on write)
  float px = 0;            ///< local position x under the object parent, world units
  float py = 0;            ///< local position y
  std::string prefabType;  ///< variant; "" for the kind's default template
  std::string type;        ///< kind: the object's class name
};

class RecordWriter {
 public:
  RecordWriter() = default;
  /// Continues an existing key text (e.g. a base class's Serialize result).
  explicit RecordWriter(std::string existing) : text_(std::move(existing)) {}

  /// "key":<number in the document's float format>
  RecordWriter& Number(std::string_view key, float value);
  /// "key":<integer>
  RecordWriter& Integer(std::string_view key, long long value);
  /// "key":"<escaped text>"
  RecordWriter& String(std::string_view key, std::string_view value);
  /// "key":true / false
  RecordWriter& Bool(std::string_view key, bool value);
  /// "key":<json> with json inserted as it stands (a nested record, an array).
  RecordWriter& Raw(std::string_view key, std::string_view json);

  const std::string& Text() const { return text_; }
  std::string Take() { return std::move(text_); }
  /// "{" + Text() + "}"
  std::string Record() const { return "{" + text_ + "}"; }

 private:
  void Key(std::string_view key);
  std::string text_;
};

/// "sx","sy","r","px","py","prefabType","type" in that order; r is written
/// in [0, 360) so -90 degrees writes "r":270.
std::string WriteCommonKeys(const CommonRecordKeys& keys);

}  // namespace bt
