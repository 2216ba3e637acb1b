// Rich-text colour tags as the game writes them: "<color=#ff0000>…</color>",
// "<color=red>…</color>", nestable. <b>, <i> and <size=…> tags are removed
// (one font, one size per label); anything else that looks like a tag stays
// as typed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace bt {

struct RichChar {
  char32_t code;
  /// Index into the colour list of the parse; -1 = the label's own colour.
  int color;
};

struct RichTextParse {
  std::vector<RichChar> chars;
  std::vector<Color> colors;
};

class RichText {
 public:
  /// Decodes UTF-8 (bad bytes become U+FFFD) and, when `rich`, applies tags.
  static RichTextParse Parse(std::string_view utf8, bool rich);
  /// The text with every recognised tag removed.
  static std::string Strip(std::string_view utf8);
  /// A colour by name as the tags allow ("red", "green", "#RRGGBB", "#RRGGBBAA").
  static bool ParseColor(std::string_view text, Color& out);
  static void AppendUtf8(std::string& out, char32_t cp);
};

}  // namespace bt
