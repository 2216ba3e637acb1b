#include "format/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "engine/core/ParseNumber.h"

namespace bt {

namespace {

constexpr int kSignificantDigits = 7;

// Fixed notation covers exponents above this and below kSignificantDigits.
constexpr int kLowestFixedExponent = -4;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// "-1.234568e+07" -> sign, digits "1234568", exponent 7. to_chars rounds the
// float's exact binary value to nearest, ties to even, like a correct printf.
struct Decimal {
  bool negative = false;
  std::string digits;  // kSignificantDigits digits, trailing zeros removed (at least one digit)
  int exponent = 0;    // of the first digit
};

Decimal ToDecimal(float value) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kSignificantDigits - 1);
  std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
  Decimal d;
  size_t i = 0;
  if (text[i] == '-') {
    d.negative = true;
    ++i;
  }
  size_t e = text.find('e');
  for (; i < e; ++i) {
    if (text[i] != '.') d.digits.push_back(text[i]);
  }
  d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

std::string Fixed(const Decimal& d) {
  std::string out = d.negative ? "-" : "";
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-d.exponent - 1), '0');
    out += d.digits;
    return out;
  }
  const int whole = d.exponent + 1;  // digits before the point
  if (count <= whole) {
    out += d.digits;
    out.append(static_cast<size_t>(whole - count), '0');
    return out;
  }
  out.append(d.digits, 0, static_cast<size_t>(whole));
  out += '.';
  out.append(d.digits, static_cast<size_t>(whole));
  return out;
}

std::string Scientific(const Decimal& d) {
  std::string out = d.negative ? "-" : "";
  out += d.digits[0];
  if (d.digits.size() > 1) {
    out += '.';
    out.append(d.digits, 1);
  }
  out += d.exponent < 0 ? "E-" : "E+";
  int magnitude = std::abs(d.exponent);
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
  return out;
}

}  // namespace

std::string FormatFloat(float value) {
  if (std::isnan(value)) return "0";
  if (std::isinf(value)) value = std::copysign(std::numeric_limits<float>::max(), value);
  // A level author never means "-0"; it appears when physics or a flip
  // leaves a signed zero behind.
  if (value == 0.0f) return "0";
  Decimal d = ToDecimal(value);
  if (d.exponent >= kLowestFixedExponent && d.exponent < kSignificantDigits) return Fixed(d);
  return Scientific(d);
}

std::optional<float> ParseFloat(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  // from_chars takes no leading "+", which hand-written documents may carry.
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  // Only digits, point and exponent: this keeps "inf", "nan" and hex out.
  for (char c : text) {
    bool ok = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    if (!ok) return std::nullopt;
  }
  std::optional<float> value = ParseNumber<float>(text);
  if (!value) return std::nullopt;
  return negative ? -*value : *value;
}

float NormalizeDegrees(float degrees) {
  if (!std::isfinite(degrees)) return 0.0f;
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // A tiny negative angle lands on 360 after the addition.
  if (r >= 360.0f || r == 0.0f) r = 0.0f;
  return r;
}

}  // namespace bt
