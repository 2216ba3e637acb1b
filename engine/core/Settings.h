// Settings of the installation that are not player progress: the analytics
// endpoint and keys, developer switches. Read from a small file in the user's
// config folder, each value overridable by an environment variable:
//
//   # comment lines start with '#' or ';'
//   analytics.endpoint = http://track.example.com
//   analytics.appKey   = "0123456789abcdef"
//
// The key "analytics.appKey" is overridden by BRIMTIDE_ANALYTICS_APPKEY.
// Values are never logged: some of them are secrets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace bt {

class Settings {
 public:
  /// $XDG_CONFIG_HOME/brimtide/settings.ini, else ~/.config/brimtide/settings.ini.
  static std::filesystem::path DefaultPath();
  /// The largest settings file read: a few hundred lines fit many times
  /// over; anything bigger is not a settings file, and reading it would only
  /// delay the start.
  static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
  /// Malformed lines logged one by one; the rest are counted in one line.
  static constexpr int kMaxLineWarnings = 10;

  /// Reads a settings file. A missing file gives no values; malformed lines
  /// are logged (with their line number) and skipped. A file that is not a
  /// regular file, cannot be read or is larger than kMaxFileBytes is
  /// refused with an error and gives no values (every setting its default).
  static Settings Load(const std::filesystem::path& path);
  /// Parses settings text; `origin` names it in log messages.
  static Settings Parse(std::string_view text, std::string_view origin = "settings");

  /// The process-wide settings, loaded from DefaultPath() on first use.
  static const Settings& Get();
  /// Replaces the process-wide settings (start-up with another file, tests).
  static void SetCurrent(Settings settings);

  /// "analytics.appKey" -> "BRIMTIDE_ANALYTICS_APPKEY".
  static std::string EnvName(std::string_view key);

  /// The value from the environment override, else from the file, else none.
  std::optional<std::string> Find(std::string_view key) const;
  bool Has(std::string_view key) const { return Find(key).has_value(); }
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  /// A whole number; the default (with a warning saying why) when the value
  /// is not one or does not fit an int.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  /// A finite number; the default (with a warning) otherwise: "nan", "inf"
  /// and values beyond a float's range are refused.
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  /// true/false, yes/no, on/off, 1/0 (any case).
  bool GetBool(std::string_view key, bool defaultValue = false) const;

  /// Values read from the file (without environment overrides).
  const std::map<std::string, std::string, std::less<>>& FileValues() const { return values_; }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace bt
