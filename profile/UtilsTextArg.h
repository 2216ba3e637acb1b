// One argument of an interface text ("{0}", "{1}" places): numbers and text
// turned into the text the player sees.
#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace bt {

class TextArg {
 public:
  TextArg(std::string_view text) : text_(text) {}
  TextArg(const char* text) : text_(text ? text : "") {}
  TextArg(const std::string& text) : text_(text) {}
  TextArg(bool value) : text_(value ? "True" : "False") {}
  template <std::integral T>
  TextArg(T value) : text_(std::to_string(value)) {}
  /// Floats in the 7-digit general form documents use (0.5 -> "0.5", 3 -> "3").
  TextArg(float value);
  /// Doubles in their shortest exact form.
  TextArg(double value);

  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace bt
