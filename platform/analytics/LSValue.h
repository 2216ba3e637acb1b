// One value of an analytics event, held as the text it is sent as: integers
// in decimal, floating-point values in their shortest text that reads back
// to the same value (with "."), texts as they are.
//
//   LarkspurHelper::Track("levelEnd", {12.5f, 1, playCount, 0, "3;5"});
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace bt {

class LSValue {
 public:
  template <class T>
  LSValue(const T& value) : text_(Format(value)) {}  // NOLINT: call sites list plain values

  /// The value's text form, unescaped.
  const std::string& Text() const { return text_; }

  /// Shortest round-trip text of a float or double ("0.1", "3", "1e+20").
  static std::string FormatFloat(float v);
  static std::string FormatDouble(double v);

 private:
  template <class T>
  static std::string Format(const T& v) {
    if constexpr (std::is_same_v<T, bool>) return v ? "True" : "False";
    else if constexpr (std::is_enum_v<T>) return std::to_string(static_cast<std::underlying_type_t<T>>(v));
    else if constexpr (std::is_integral_v<T>) return std::to_string(v);
    else if constexpr (std::is_same_v<T, float>) return FormatFloat(v);
    else if constexpr (std::is_floating_point_v<T>) return FormatDouble(static_cast<double>(v));
    else return std::string(std::string_view(v));
  }

  std::string text_;
};

}  // namespace bt
