/*
 * Formats floats and doubles through std::to_chars, which ignores the locale and writes no
 * terminator, so r.ptr marks the end.
 */
#include "platform/analytics/LSValue.h"

#include <charconv>

namespace bt {

std::string LSValue::FormatFloat(float v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof(buf), v);
  return std::string(buf, r.ptr);
}

std::string LSValue::FormatDouble(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof(buf), v);
  return std::string(buf, r.ptr);
}

}  // namespace bt
