// MD5 digests as lower-case hexadecimal text, for request signatures.
// Not a password hash and not for anything that must resist forgery by
// someone who knows the key's length; the tracking service asks for it.
#pragma once

#include <string>
#include <string_view>

namespace bt {

class Md5 {
 public:
  /// The 32-character lower-case hexadecimal digest of the bytes of `data`.
  static std::string Hex(std::string_view data);
};

}  // namespace bt
