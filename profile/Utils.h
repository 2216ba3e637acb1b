// Interface text lookup: a StringsTemplate row by key, formatted with
// "{0}"-style arguments.
//
//   Utils::GetString("@level", 7)          -> "关卡 7"
//   Utils::GetString("watchvideo", 1, 3)   -> "观看视频1/3"
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "profile/UtilsTextArg.h"

namespace bt::Utils {

/// The missing-key error: this text followed by the key.
inline constexpr std::string_view kMissingKeyError = "语言配置表不包含key:";

/// The row's text for key, formatted when at least one argument is given.
/// An empty key gives no value; a key with no row logs the missing-key error
/// and gives "".
std::optional<std::string> GetString(std::string_view key, std::span<const TextArg> args);

inline std::optional<std::string> GetString(std::string_view key) { return GetString(key, std::span<const TextArg>{}); }

template <class... Args>
  requires(sizeof...(Args) > 0)
std::optional<std::string> GetString(std::string_view key, const Args&... args) {
  const TextArg list[] = {TextArg(args)...};
  return GetString(key, std::span<const TextArg>(list));
}

/// Replaces each "{n}" with the text of argument n; "{{" and "}}" stand for
/// single braces. A place with no argument, or anything else inside braces,
/// is kept as written so the gap shows on screen instead of failing.
std::string FormatText(std::string_view format, std::span<const TextArg> args);

}  // namespace bt::Utils
