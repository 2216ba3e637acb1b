// The level document: {"tutorialHint":"...","root":[record,record,...]}.
// Written by string concatenation in that fixed order; read by key lookup,
// so a hand-edited document may order its members and space them freely.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Result.h"

namespace bt {

struct LevelDocument {
  /// "tutorialHint" when the document has one (the hint script, opaque here).
  std::optional<std::string> tutorialHint;
  /// The elements of "root", in creation order, not yet checked record by record.
  std::vector<Json> root;

  /// The written template; "%content%" is replaced before "%tutorialHint%".
  static constexpr std::string_view kTemplate = R"({"tutorialHint":"%tutorialHint%","root":[%content%]})";

  /// The document text for object records (each a complete "{...}" text) and a
  /// hint. No records at all gives the empty text, whatever the hint.
  static std::string Write(const std::vector<std::string>& records, std::string_view tutorialHint);

  /// Parses a document. The empty text (or only whitespace), which is what a
  /// level without objects is saved as, reads as no records and no hint.
  /// Fails on invalid JSON, a top level that is not an object, a missing or
  /// non-array "root" and a "tutorialHint" that is not a string, and on a
  /// document beyond the limits of format/LevelLimits.h (nesting depth,
  /// checked before anything recurses into it; records, ducks, hint steps).
  static Result<LevelDocument> Read(std::string_view text);
};

}  // namespace bt
