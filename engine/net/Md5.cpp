#include "engine/net/Md5.h"

#include <openssl/evp.h>

#include <cassert>

namespace bt {

std::string Md5::Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // EVP_Digest only fails when the library is out of memory or MD5 is
  // disabled by policy (FIPS); an empty digest then makes every signature
  // check fail visibly instead of sending a wrong one.
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    assert(false && "MD5 is unavailable");
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0xF]);
  }
  return out;
}

}  // namespace bt
