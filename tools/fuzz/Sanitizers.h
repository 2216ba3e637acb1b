// Whether this build runs under AddressSanitizer, which keeps its own
// signal handlers and cannot live under an address-space limit.
#pragma once

namespace bt::fuzz {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAsan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAsan = true;
#else
inline constexpr bool kAsan = false;
#endif
#else
inline constexpr bool kAsan = false;
#endif

}  // namespace bt::fuzz
