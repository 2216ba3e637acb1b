/*
 * Builds materials from JSON and shares them by resource path. Load answers from a static map
 * first; on a miss it reads and parses the text, hands it to FromJson and stores the result.
 * FromJson never touches that map, so each direct call gives a separate material.
 */
#include "engine/render/Material.h"

#include <map>

#include "engine/resources/FieldTable.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Resources.h"

namespace bt {

namespace {
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<Material>, std::less<>> m;
  return m;
}
}  // namespace

float Material::GetFloat(std::string_view property, float def) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? def : it->second;
}

// A value that is not an object or a texture that won't load fails the whole material, while float
// entries that aren't numbers and keywords that aren't strings are skipped.
Result<std::shared_ptr<Material>> Material::FromJson(const Json& f, std::string_view source) {
  using R = Result<std::shared_ptr<Material>>;
  if (!f.is_object()) return R::Fail(std::string(source) + ": a material must be a JSON object");
  auto m = std::make_shared<Material>();
  m->name = fields::String(f, "name", std::string(source));
  if (auto tex = fields::String(f, "texture"); !tex.empty()) {
    auto t = Texture::Load(tex);
    if (!t) return R::Fail(std::string(source) + ": " + t.error());
    m->mainTexture = *t;
  }
  static const FieldTable<Material> kFields = FieldTable<Material>("Material")
                                                  .Field("color", &Material::color)
                                                  .Field("mainTextureScale", &Material::mainTextureScale)
                                                  .Field("mainTextureOffset", &Material::mainTextureOffset);
  std::string noRanges;
  kFields.Read(*m, f, noRanges);
  if (auto it = f.find("floats"); it != f.end() && it->is_object())
    for (auto& [k, v] : it->items())
      if (v.is_number()) m->SetFloat(k, v.get<float>());
  if (auto it = f.find("keywords"); it != f.end() && it->is_array())
    for (auto& k : *it)
      if (k.is_string()) m->EnableKeyword(k.get<std::string>());
  return m;
}

Result<std::shared_ptr<Material>> Material::Load(std::string_view resourcePath) {
  using R = Result<std::shared_ptr<Material>>;
  auto& cache = Cache();
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  auto text = Resources::LoadText(resourcePath, {".json", ".mat", ""});
  if (!text) return R::Fail("material not found: " + std::string(resourcePath));
  // With exceptions turned off, bad JSON comes back as a discarded value, tested below.
  Json j = Json::parse(*text, nullptr, false);
  if (j.is_discarded()) return R::Fail("material is not valid JSON: " + std::string(resourcePath));
  auto m = FromJson(j, resourcePath);
  // Only successes are stored, so a failed path is read again on the next call.
  if (m) cache.emplace(std::string(resourcePath), *m);
  return m;
}

// Drops just the map's references: materials held elsewhere live on, and the next Load of their
// path makes a new object.
void Material::ClearCache() { Cache().clear(); }

}  // namespace bt
