// The request body of one analytics event: a JSON object written by string
// concatenation in the service's fixed key order, with no whitespace:
//
//   {"app":"1077","client":"Android","uid":"…","ver":"0.1.0","confVersion":1000,
//    "fbid":null,"events":[{"action":"levelStart","level":1001,"time":"1700000000","v1":"1"}]}
//
// Quoted texts are escaped (quote, backslash, control characters) so that a
// value holding one of them still gives valid JSON; the game's own values
// hold none, so their bytes are unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/LSValue.h"

namespace bt {

struct LSEventFields {
  std::string app;      ///< application id, e.g. "1077"
  std::string uid;      ///< device identifier from the native host
  std::string ver;      ///< application version text
  std::string action;   ///< event name
  std::string level;    ///< numeric level key, written bare
  int64_t time = 0;     ///< UTC seconds since 1970, written quoted
};

class LSEventBody {
 public:
  /// The body text for one event with its values "v1".."vn" in order.
  static std::string Build(const LSEventFields& fields, const std::vector<LSValue>& values);
  /// `text` with ", \ and control characters escaped for a JSON string.
  static std::string Escape(std::string_view text);
};

}  // namespace bt
