// The tracking service's address from the "analytics.host" setting. Two forms
// are accepted: a host name (or IPv4 address, or [IPv6] address) with an
// optional port, reached over plain HTTP, or a base URL "http://host[:port]"
// or "https://host[:port]" read as one, scheme included. Anything carrying a
// path, query, fragment or user information is refused, so a setting can
// never point the requests anywhere but "<base>/track.do".
//
//   auto base = LSEndpoint::BaseUrl("track.example.com:8080");  // "http://track.example.com:8080"
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace bt {

class LSEndpoint {
 public:
  /// "http://host[:port]" or "https://host[:port]" (scheme in lower case), or
  /// why the setting is refused. An empty setting is refused as "empty".
  static Result<std::string> BaseUrl(std::string_view setting);
};

}  // namespace bt
