/*
 * Reads a whole number by checking the JSON value's type before converting it, so a fraction is
 * refused, not cut short.
 */
#include "mechanisms/RecordInteger.h"

#include <climits>
#include <string>

#include "engine/core/ParseNumber.h"

namespace bt {

Result<int> ReadRecordInteger(const Json& record, std::string_view key) {
  std::string k(key);
  auto it = record.find(k);
  if (it == record.end() || it->is_null()) return Result<int>::Fail("missing key \"" + k + "\"");
  // Large unsigned values are caught before the signed conversion below: 18446744073709551615
  // would turn into -1 there and pass the range test.
  if (it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX))
    return Result<int>::Fail("\"" + k + "\" is not an integer in range: " + it->dump());
  if (it->is_number_integer()) {
    long long v = it->get<long long>();
    if (v < INT_MIN || v > INT_MAX) return Result<int>::Fail("\"" + k + "\" is not an integer in range: " + it->dump());
    return static_cast<int>(v);
  }
  if (it->is_string()) {
    const std::string& s = it->get_ref<const std::string&>();
    if (std::optional<int> value = ParseNumber<int>(s)) return *value;
  }
  // Fractions such as 2.5, booleans and text that does not parse end up here.
  return Result<int>::Fail("\"" + k + "\" is not an integer: " + it->dump());
}

}  // namespace bt
