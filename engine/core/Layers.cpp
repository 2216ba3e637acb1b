/*
 * Keeps one table of 32 layer names, built on first use, which lookups scan and renames edit in
 * place.
 */
#include "engine/core/Layers.h"

namespace bt {

namespace {
std::array<std::string, kLayerCount>& Names() {
  // Built-in layers first, then the ones the game's collisions and queries name.
  static std::array<std::string, kLayerCount> names = [] {
    std::array<std::string, kLayerCount> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    n[8] = "Rope";
    n[9] = "Serration";
    n[10] = "Box";
    n[11] = "Gas";
    n[12] = "Particle";
    n[13] = "Player";
    n[14] = "Obstacle";
    n[15] = "Preview";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed slots hold an empty string, so without this check an empty name would match slot 3.
  if (name.empty()) return -1;
  auto& n = Names();
  for (int i = 0; i < kLayerCount; ++i)
    if (n[i] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string empty;
  if (layer < 0 || layer >= kLayerCount) return empty;
  return Names()[layer];
}

void Layers::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) return;
  // LayerToName hands out references into this table, so a rename also changes what earlier
  // callers still hold.
  Names()[layer] = std::move(name);
}

}  // namespace bt
