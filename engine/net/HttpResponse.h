// What a finished HTTP request reports to its caller.
#pragma once

#include <string>

namespace bt {

struct HttpResponse {
  /// True only when the server answered with a 2xx status.
  bool ok = false;
  /// The HTTP status code, or 0 when no answer arrived (refused, timed out, cancelled, bad URL).
  long status = 0;
  /// The answer's body (also kept for error statuses).
  std::string body;
  /// Empty when ok. For an error status: the status line's code and reason,
  /// e.g. "400 Bad Request". Otherwise a description of why no answer came.
  std::string error;
};

}  // namespace bt
