// Named sorting layers, drawn in list order (earlier = further back). The
// defaults cover the game: "Background", "Default", "Water", "WaterUp",
// "Foreground", "Effect", "UI". A name not in the list draws as "Default"
// after one warning, so a typo shows in the log instead of vanishing art.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bt {

class SortingLayers {
 public:
  /// Position of the layer in drawing order; "Default"'s position when unknown.
  static int IndexOf(std::string_view name);
  static bool Exists(std::string_view name);
  /// Appends a layer in front of all others (no effect when it exists).
  static void Add(std::string name);
  /// Replaces the whole order.
  static void Set(std::vector<std::string> names);
  static const std::vector<std::string>& Names();
  /// Grows whenever the order changes (renderers re-read their layer index).
  static int Version();
};

}  // namespace bt
