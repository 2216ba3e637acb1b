/*
 * Keeps one program-wide ordered list of layer names, whose positions are the drawing order, and a
 * counter that rises with each change, so a stored index can be checked for staleness.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace bt {

namespace {
// Built on first call, so other static initialisers can use it.
std::vector<std::string>& List() {
  static std::vector<std::string> names = {"Background", "Default", "Water", "WaterUp", "Foreground", "Effect", "UI"};
  return names;
}
int& VersionRef() {
  static int v = 0;
  return v;
}
}  // namespace

int SortingLayers::Version() { return VersionRef(); }

const std::vector<std::string>& SortingLayers::Names() { return List(); }

bool SortingLayers::Exists(std::string_view name) {
  auto& l = List();
  return std::find(l.begin(), l.end(), name) != l.end();
}

int SortingLayers::IndexOf(std::string_view name) {
  auto& l = List();
  auto it = std::find(l.begin(), l.end(), name);
  if (it != l.end()) return static_cast<int>(it - l.begin());
  // Remembers reported names, so each is logged once; an empty name falls back silently.
  static std::set<std::string, std::less<>> warned;
  if (!name.empty() && warned.insert(std::string(name)).second)
    Log::Warning("unknown sorting layer \"" + std::string(name) + "\", drawn as \"Default\"");
  auto def = std::find(l.begin(), l.end(), "Default");
  // With the initial list an unknown name gives 1; without "Default" it gives 0, the furthest
  // back.
  return def == l.end() ? 0 : static_cast<int>(def - l.begin());
}

void SortingLayers::Add(std::string name) {
  if (Exists(name)) return;
  List().push_back(std::move(name));
  ++VersionRef();
}

void SortingLayers::Set(std::vector<std::string> names) {
  List() = std::move(names);
  ++VersionRef();
}

}  // namespace bt
