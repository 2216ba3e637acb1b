// Reading numbers from text the one way the code base does it: the whole
// text, in the C locale, as one decimal number of the asked type.
#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace bt {

enum class NumberRead {
  Ok,
  /// Empty, not a number of that type, or something before or after it.
  NotANumber,
  /// A number, but beyond what the type holds; for floats also infinity and NaN.
  OutOfRange,
};

/// Reads the whole of `text` into `out` (left alone unless Ok). Integers take
/// an optional "-" and digits ("12", "-3"; an unsigned type refuses "-");
/// floats also a point and an exponent ("1.5", "1e-05"), in `format` (fixed:
/// no exponent). No spaces and no "+": callers that allow them strip them first.
template <class T>
NumberRead ReadNumber(std::string_view text, T& out, std::chars_format format = std::chars_format::general) {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
  if (text.empty()) return NumberRead::NotANumber;
  const char* last = text.data() + text.size();
  T value{};
  std::from_chars_result res;
  if constexpr (std::is_floating_point_v<T>) res = std::from_chars(text.data(), last, value, format);
  else res = std::from_chars(text.data(), last, value);
  if (res.ec == std::errc::result_out_of_range) return NumberRead::OutOfRange;
  if (res.ec != std::errc{} || res.ptr != last) return NumberRead::NotANumber;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(value)) return NumberRead::OutOfRange;
  out = value;
  return NumberRead::Ok;
}

/// The whole text as a number of type T, or nothing (see ReadNumber).
template <class T>
std::optional<T> ParseNumber(std::string_view text, std::chars_format format = std::chars_format::general) {
  T value{};
  if (ReadNumber(text, value, format) != NumberRead::Ok) return std::nullopt;
  return value;
}

/// As ParseNumber, and only a value in [lo, hi].
template <class T>
std::optional<T> ParseNumberIn(std::string_view text, T lo, T hi) {
  std::optional<T> v = ParseNumber<T>(text);
  if (v && (*v < lo || *v > hi)) return std::nullopt;
  return v;
}

}  // namespace bt
