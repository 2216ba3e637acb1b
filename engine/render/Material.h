// Drawing parameters shared by renderers: a main texture with its scale and
// offset (how often and where it repeats), a tint, named float properties
// and keywords. Drawing uses the texture, scale, offset and colour; floats
// and keywords are kept for the game code that sets and reads them.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/render/Texture.h"

namespace bt {

class Material {
 public:
  std::string name = "Material";
  std::shared_ptr<Texture> mainTexture;
  /// Repeats of the main texture across the geometry's UV range (2 = twice).
  Vec2 mainTextureScale{1, 1};
  /// Shift of the main texture in UV units.
  Vec2 mainTextureOffset{0, 0};
  Color color = Color::White();

  void SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
  /// The property, or `def` when it was never set.
  float GetFloat(std::string_view property, float def = 0) const;
  bool HasProperty(std::string_view property) const { return floats_.count(std::string(property)) > 0; }
  void EnableKeyword(std::string_view k) { keywords_.insert(std::string(k)); }
  void DisableKeyword(std::string_view k) { keywords_.erase(std::string(k)); }
  bool IsKeywordEnabled(std::string_view k) const { return keywords_.count(std::string(k)) > 0; }

  /// A material by resource path ("Material/Line/moveLine", a JSON file), cached and shared.
  static Result<std::shared_ptr<Material>> Load(std::string_view resourcePath);
  /// Fields: "texture" (resource path), "color", "mainTextureScale", "mainTextureOffset",
  /// "floats" {name: value}, "keywords" [names].
  static Result<std::shared_ptr<Material>> FromJson(const Json& fields, std::string_view source);
  static void ClearCache();

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::set<std::string, std::less<>> keywords_;
};

}  // namespace bt
