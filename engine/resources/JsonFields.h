// Reading typed fields of a template's component: vectors as [x, y] or
// [x, y, z], colours as [r, g, b, a] (0..1) or "#RRGGBB(AA)".
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace bt::fields {

// Reads typed values out of a JSON object without reporting errors: an absent key or a value of
// the wrong kind gives the caller's default. The key readers look the key up and check its type;
// those for vectors and colours pass the found value to ToVec2, ToVec3 or ToColor, which can also
// be used directly on a value that has no key, such as a list element.
inline float Float(const Json& j, std::string_view key, float def = 0) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : def;
}
// Accepts fractional numbers too and drops the fraction: 2.7 reads as 2.
inline int Int(const Json& j, std::string_view key, int def = 0) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<int>() : def;
}
inline bool Bool(const Json& j, std::string_view key, bool def = false) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : def;
}
inline std::string String(const Json& j, std::string_view key, std::string def = "") {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}
// A single number fills both components, so 2 gives (2, 2); elements after the second are ignored.
inline Vec2 ToVec2(const Json& v, Vec2 def = {}) {
  if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number()) return {v[0].get<float>(), v[1].get<float>()};
  if (v.is_number()) return {v.get<float>(), v.get<float>()};
  return def;
}
inline Vec2 Vector2(const Json& j, std::string_view key, Vec2 def = {}) {
  auto it = j.find(key);
  return it != j.end() ? ToVec2(*it, def) : def;
}
inline Vec3 ToVec3(const Json& v, Vec3 def = {}) {
  if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number()) {
    // A two-element array keeps the default's z: [1, 2] with a default z of 5 gives (1, 2, 5). A
    // single number likewise sets only x and y.
    float z = v.size() >= 3 && v[2].is_number() ? v[2].get<float>() : def.z;
    return {v[0].get<float>(), v[1].get<float>(), z};
  }
  if (v.is_number()) return {v.get<float>(), v.get<float>(), def.z};
  return def;
}
inline Vec3 Vector3(const Json& j, std::string_view key, Vec3 def = {}) {
  auto it = j.find(key);
  return it != j.end() ? ToVec3(*it, def) : def;
}
inline Color ToColor(const Json& v, Color def = Color::White()) {
  if (v.is_string()) {
    // Parsed into a local, so a malformed string returns def untouched.
    Color c;
    return Color::FromHex(v.get<std::string>().c_str(), c) ? c : def;
  }
  if (v.is_array() && v.size() >= 3) {
    // Three elements mean alpha 1, not def's alpha: [1, 0, 0] is opaque red.
    float a = v.size() >= 4 ? v[3].get<float>() : 1.0f;
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), a};
  }
  return def;
}
inline Color ColorOf(const Json& j, std::string_view key, Color def = Color::White()) {
  auto it = j.find(key);
  return it != j.end() ? ToColor(*it, def) : def;
}

}  // namespace bt::fields
