#include "mechanisms/RecordInteger.h"

#include <charconv>
#include <string>

namespace bt {

Result<int> ReadRecordInteger(const Json& record, std::string_view key) {
  std::string k(key);
  auto it = record.find(k);
  if (it == record.end() || it->is_null()) return Result<int>::Fail("missing key \"" + k + "\"");
  if (it->is_number_integer()) return static_cast<int>(it->get<long long>());
  if (it->is_string()) {
    const std::string& s = it->get_ref<const std::string&>();
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return value;
  }
  return Result<int>::Fail("\"" + k + "\" is not an integer: " + it->dump());
}

}  // namespace bt
