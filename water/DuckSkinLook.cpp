/*
 * Turns a JSON document into a DuckSkinLook, or into an error message that names its source. Of
 * builds the path from a skin row, Load fetches and parses the text, and FromJson checks it, with
 * field tables for the plain members and ReadShape for the shapes. Good looks are cached by path;
 * failures are not, so a later Load tries again.
 */
#include "water/DuckSkinLook.h"

#include <map>

#include "content/SkinTemplate.h"
#include "engine/resources/FieldTable.h"
#include "engine/resources/Resources.h"

namespace bt {

namespace {

using R = Result<DuckSkinLook>;

// The transparent comparator std::less<> lets Load search with a string_view without building a
// string first.
std::map<std::string, DuckSkinLook, std::less<>>& Cache() {
  static std::map<std::string, DuckSkinLook, std::less<>> cache;
  return cache;
}

const FieldTable<DuckSkinShape> kShapeFields = FieldTable<DuckSkinShape>("shape")
                                                   .Field("offset", &DuckSkinShape::offset)
                                                   .Field("size", &DuckSkinShape::size)
                                                   .Field("rotation", &DuckSkinShape::rotation);
// The shapes array is not in this table; FromJson reads it by hand because each element has its
// own checks.
const FieldTable<DuckSkinAccessory> kAccessoryFields = FieldTable<DuckSkinAccessory>("accessory")
                                                           .Field("name", &DuckSkinAccessory::name)
                                                           .Field("anchor", &DuckSkinAccessory::anchor)
                                                           .Field("order", &DuckSkinAccessory::order);

// One object serves two readers: ShapeSpec takes the drawing, the field table the placement on the
// anchor.
Result<DuckSkinShape> ReadShape(const Json& j, const std::string& where) {
  using S = Result<DuckSkinShape>;
  if (!j.is_object()) return S::Fail(where + ": a shape is an object, got " + j.dump());
  auto drawn = ShapeSpec::FromJson(j);
  if (!drawn) return S::Fail(where + ": " + drawn.error());
  DuckSkinShape s;
  s.shape = *drawn;
  std::string noRanges;
  kShapeFields.Read(s, j, noRanges);
  // One bad axis is enough to reject the shape: [0.7, 0] fails.
  if (s.size.x <= 0 || s.size.y <= 0) return S::Fail(where + ": size must be positive, got " + j.dump());
  return s;
}

}  // namespace

// Stops at the first error, so no partial look is returned. Either list may be absent and then
// stays empty, but one of the wrong JSON type is an error.
R DuckSkinLook::FromJson(const Json& j, std::string_view source) {
  std::string src(source);
  if (!j.is_object()) return R::Fail(src + ": a skin look is a JSON object");
  DuckSkinLook look;
  look.name = fields::String(j, "name", "");
  if (auto it = j.find("colors"); it != j.end()) {
    if (!it->is_object()) return R::Fail(src + ": colors maps part names to \"#RRGGBB\"");
    for (auto& [part, value] : it->items()) {
      Color c;
      // The type test has to come first, since get<std::string>() throws on a value that is not a
      // string.
      if (!value.is_string() || !Color::FromHex(value.get<std::string>().c_str(), c))
        return R::Fail(src + ": colour of " + part + " is not \"#RRGGBB\": " + value.dump());
      look.colors.emplace_back(part, c);
    }
  }
  if (auto it = j.find("accessories"); it != j.end()) {
    if (!it->is_array()) return R::Fail(src + ": accessories must be an array");
    for (const Json& a : *it) {
      DuckSkinAccessory acc;
      std::string noRanges;
      kAccessoryFields.Read(acc, a, noRanges);
      std::string where = src + ": accessory " + acc.name;
      if (acc.name.empty() || acc.anchor.empty()) return R::Fail(where + " needs a name and an anchor part");
      auto shapes = a.find("shapes");
      if (shapes == a.end() || !shapes->is_array() || shapes->empty())
        return R::Fail(where + " needs a non-empty shapes array");
      for (const Json& s : *shapes) {
        auto shape = ReadShape(s, where);
        if (!shape) return R::Fail(shape.error());
        acc.shapes.push_back(*shape);
      }
      look.accessories.push_back(std::move(acc));
    }
  }
  return look;
}

// Returns a copy, so a caller may change its look without touching the cache.
R DuckSkinLook::Load(std::string_view resourcePath) {
  auto& cache = Cache();
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  auto text = Resources::LoadText(resourcePath, {".json", ""});
  if (!text) return R::Fail("skin look not found: " + std::string(resourcePath));
  // The false turns exceptions off: a syntax error yields a discarded value, tested next.
  Json j = Json::parse(*text, nullptr, false);
  if (j.is_discarded()) return R::Fail("skin look is not valid JSON: " + std::string(resourcePath));
  auto look = FromJson(j, resourcePath);
  if (look) cache.emplace(std::string(resourcePath), *look);
  return look;
}

// An aniIcon of "skins/mint" loads "skins/mint/mc". ApplySkin handles the empty aniIcon before
// calling this.
R DuckSkinLook::Of(const SkinTemplate& skin) { return Load(skin.aniIcon + "/mc"); }

void DuckSkinLook::ClearCache() { Cache().clear(); }

}  // namespace bt
