/*
 * Turns float and double arguments into their display text at construction.
 */
#include "profile/UtilsTextArg.h"

#include <charconv>
#include <cmath>

#include "format/NumberFormat.h"

namespace bt {

TextArg::TextArg(float value) : text_(FormatFloat(value)) {}

TextArg::TextArg(double value) {
  // Zero, infinities and NaN take the float spelling, so both types show them alike.
  if (!std::isfinite(value) || value == 0.0) {
    text_ = FormatFloat(static_cast<float>(value));
    return;
  }
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  text_.assign(buf, res.ptr);
}

}  // namespace bt
