// The 32 named layers every node belongs to, and layer masks built from names.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace bt {

constexpr int kLayerCount = 32;

class Layers {
 public:
  /// The layer number of a name, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  /// The name of a layer, "" for an unnamed one.
  static const std::string& LayerToName(int layer);
  /// Names a layer (0..31). Built-in names are set at start.
  static void SetName(int layer, std::string name);
  /// A mask with the bits of every named layer set; unknown names are skipped.
  template <class... Names>
  static uint32_t GetMask(Names... names) {
    uint32_t m = 0;
    ((m |= MaskOf(names)), ...);
    return m;
  }
  static uint32_t MaskOf(std::string_view name) {
    int l = NameToLayer(name);
    return l < 0 ? 0u : (1u << l);
  }
  static constexpr uint32_t kAll = 0xffffffffu;
};

}  // namespace bt
