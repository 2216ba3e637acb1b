/*
 * Escapes text byte by byte for the inside of a JSON string, and can wrap the result in quotes.
 */
#include "format/JsonText.h"

namespace bt {

std::string EscapeJsonString(std::string_view text) {
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the "< 0x20" test
    // below.
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xf];
        } else {
          out += ch;
        }
    }
  }
  return out;
}

std::string QuoteJsonString(std::string_view text) { return "\"" + EscapeJsonString(text) + "\""; }

}  // namespace bt
