// The language the interface and notification tables are filled for: the
// name of the settings asset's Language value ("Chinese", "English", ...).
// The asset is "SettingAsset" ({"Language": "Chinese"}); the settings file's
// "language" (or BRIMTIDE_LANGUAGE) overrides it for one installation. The
// name is read once, when a table first asks, and kept for the run.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace bt {

class TableLanguage {
 public:
  /// The language when neither the settings nor the asset give one: the game's texts are Chinese.
  static constexpr std::string_view kDefault = "Chinese";
  /// The settings asset's resource name and its one field.
  static constexpr const char* kAsset = "SettingAsset";
  static constexpr const char* kAssetField = "Language";
  /// The setting that overrides the asset.
  static constexpr const char* kSetting = "language";

  /// The language's name: the fixed one, else the source's, else the one read
  /// (the first call reads the settings and the asset).
  static std::string Name();
  /// Sets a fixed name (and drops any source).
  static void SetName(std::string name);
  /// Asks source for the name each time it is needed.
  static void SetSource(std::function<std::string()> source);
  /// Back to reading the settings and the asset (again, at the next question).
  static void Restore();

  /// The name in lower case equals "chinese". Tables ask this once, when they are filled.
  static bool IsChinese();

 private:
  static std::string Read();
};

}  // namespace bt
