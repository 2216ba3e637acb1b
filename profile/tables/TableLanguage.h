// The language the interface and notification tables are filled for. It is
// the name of the settings asset's Language value ("Chinese", "English", ...);
// until that asset supplies it (SetSource), it is a plain settable value.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace bt {

class TableLanguage {
 public:
  /// The language a build uses when nothing else says: the game's texts are Chinese.
  static constexpr std::string_view kDefault = "Chinese";

  /// The language's name as the settings give it.
  static std::string Name();
  /// Sets a fixed name (and drops any source).
  static void SetName(std::string name);
  /// Asks source for the name each time it is needed (the settings asset plugs in here).
  static void SetSource(std::function<std::string()> source);
  /// Back to kDefault.
  static void Restore();

  /// The name in lower case equals "chinese". Tables ask this once, when they are filled.
  static bool IsChinese();
};

}  // namespace bt
