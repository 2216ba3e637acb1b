/*
 * Turns UTF-8 text with colour tags into code points that each carry an index into a colour list.
 * Parse() walks the text once, asks ReadTag() at each '<' and pushes or pops a stack of indices,
 * so a closing tag brings back the enclosing colour. Whatever is not a recognised tag goes through
 * Decode() as ordinary characters. Strip() runs the same parse and encodes the code points again
 * without their colours.
 */
#include "engine/render/RichText.h"

#include <cctype>

namespace bt {

namespace {
struct NamedColor {
  const char* name;
  const char* hex;
};
// The names rich text accepts, with the values players know from them.
constexpr NamedColor kNames[] = {
    {"aqua", "#00ffff"},   {"black", "#000000"},  {"blue", "#0000ff"},     {"brown", "#a52a2a"},
    {"cyan", "#00ffff"},   {"darkblue", "#0000a0"}, {"fuchsia", "#ff00ff"}, {"green", "#008000"},
    {"grey", "#808080"},   {"gray", "#808080"},   {"lightblue", "#add8e6"}, {"lime", "#00ff00"},
    {"magenta", "#ff00ff"}, {"maroon", "#800000"}, {"navy", "#000080"},    {"olive", "#808000"},
    {"orange", "#ffa500"}, {"purple", "#800080"}, {"red", "#ff0000"},      {"silver", "#c0c0c0"},
    {"teal", "#008080"},   {"white", "#ffffff"},  {"yellow", "#ffff00"}};

// Decodes one code point at text[i], advancing i.
char32_t Decode(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation
  // byte such as 0x80 fits no case and gives 0.
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc >> 6) != 2) {
      // Skips the lead byte alone, so a valid character that cut the sequence short is still
      // decoded.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += len;
  return cp;
}

enum class TagKind { None, ColorOpen, ColorClose, Ignored };

// Recognises a tag starting at s[i] == '<'; sets its length and colour.
TagKind ReadTag(std::string_view s, size_t i, size_t& len, Color& color) {
  size_t close = s.find('>', i);
  if (close == std::string_view::npos) return TagKind::None;
  std::string_view body = s.substr(i + 1, close - i - 1);
  len = close - i + 1;
  if (body.starts_with("color=")) {
    std::string_view v = body.substr(6);
    // One matching pair of quotes is removed; the size check keeps a lone quote from counting as
    // both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    return RichText::ParseColor(v, color) ? TagKind::ColorOpen : TagKind::None;
  }
  if (body == "/color") return TagKind::ColorClose;
  if (body == "b" || body == "/b" || body == "i" || body == "/i" || body == "/size" || body.starts_with("size="))
    return TagKind::Ignored;
  return TagKind::None;
}
}  // namespace

// Splits the code point into groups of six bits behind a lead byte that tells the length: U+00E9
// becomes 0xC3 0xA9.
void RichText::AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool RichText::ParseColor(std::string_view text, Color& out) {
  if (!text.empty() && text[0] == '#') {
    std::string hex(text);
    if (hex.size() == 4 || hex.size() == 5) {  // #rgb and #rgba shorthands
      std::string longer = "#";
      // Doubles each digit, so #f80 becomes #ff8800.
      for (size_t k = 1; k < hex.size(); ++k) longer += std::string(2, hex[k]);
      hex = longer;
    }
    return Color::FromHex(hex.c_str(), out);
  }
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (auto& n : kNames)
    if (lower == n.name) return Color::FromHex(n.hex, out);
  return false;
}

RichTextParse RichText::Parse(std::string_view s, bool rich) {
  RichTextParse p;
  std::vector<int> stack;
  size_t i = 0;
  while (i < s.size()) {
    if (rich && s[i] == '<') {
      size_t len = 0;
      Color c;
      TagKind k = ReadTag(s, i, len, c);
      if (k == TagKind::ColorOpen) {
        p.colors.push_back(c);
        // The stack holds indices, not colours: entries stay in p.colors after their tag closes,
        // because earlier characters still point at them.
        stack.push_back(static_cast<int>(p.colors.size()) - 1);
        i += len;
        continue;
      }
      if (k == TagKind::ColorClose) {
        // A closing tag with nothing open is removed from the text and changes no colour.
        if (!stack.empty()) stack.pop_back();
        i += len;
        continue;
      }
      if (k == TagKind::Ignored) {
        i += len;
        continue;
      }
    }
    char32_t cp = Decode(s, i);
    p.chars.push_back({cp, stack.empty() ? -1 : stack.back()});
  }
  return p;
}

std::string RichText::Strip(std::string_view utf8) {
  RichTextParse p = Parse(utf8, true);
  std::string out;
  for (auto& c : p.chars) AppendUtf8(out, c.code);
  return out;
}

}  // namespace bt
