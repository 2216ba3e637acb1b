/*
 * Loads and saves a level record without knowing what its kind means. Deserialization copies the
 * placement numbers into the Primitives fields and keeps the whole parsed record; Serialize walks
 * keyOrder and takes the live field for the keys it understands and the kept value for the others.
 * kPlacement serves both directions, so a key added there is read and written alike.
 */
#include "level/objects/StandInObj.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "format/JsonText.h"
#include "format/LevelLimits.h"
#include "format/NumberFormat.h"
#include "format/RecordReader.h"

namespace bt {

namespace {

// The two member pointers together select one float: for "r" they reach originalRotation.z.
struct PlacementKey {
  const char* key;
  float Vec3::*axis;
  Vec3 Primitives::*field;
  ValueRange range;
};

const PlacementKey kPlacement[] = {
    {"sx", &Vec3::x, &Primitives::originalScale, limits::kSize},
    {"sy", &Vec3::y, &Primitives::originalScale, limits::kSize},
    {"r", &Vec3::z, &Primitives::originalRotation, limits::kRotation},
    {"px", &Vec3::x, &Primitives::originalPos, limits::kPosition},
    {"py", &Vec3::y, &Primitives::originalPos, limits::kPosition},
};

const PlacementKey* FindPlacement(std::string_view key) {
  for (const PlacementKey& p : kPlacement)
    if (key == p.key) return &p;
  return nullptr;
}

}  // namespace

Result<bool> StandInObj::Deserialization(const bt::Json& record) {
  if (!record.is_object()) return Result<bool>::Fail("record is not a JSON object: " + record.dump());
  RefreshPlacementFromNode();
  bool any = false;
  for (const PlacementKey& p : kPlacement) {
    if (!record.contains(p.key)) continue;
    auto v = ReadRecordNumber(record, p.key, p.range);
    if (!v) return Result<bool>::Fail(v.error());
    (this->*p.field).*p.axis = *v;
    any = true;
  }
  auto variant = ReadOptionalRecordString(record, "prefabType", prefabType);
  if (!variant) return Result<bool>::Fail(variant.error());
  // Replaced only after the reads above succeeded, so a failed load leaves the former record in
  // place for saving.
  kept_ = record;
  // Names already listed hold their position: with keyOrder "type", "px" and a record that also
  // has "r", "r" goes last.
  for (auto it = record.begin(); it != record.end(); ++it)
    if (std::find(keyOrder.begin(), keyOrder.end(), it.key()) == keyOrder.end()) keyOrder.push_back(it.key());
  if (any) SetTransform();
  return true;
}

std::string StandInObj::Serialize() {
  // Made without a record (the editor's palette): only the common keys exist.
  if (!kept_.contains("type")) return Primitives::Serialize();
  RefreshPlacementFromNode();
  // Built without surrounding braces, as a bare run of key:value pairs.
  std::string out;
  auto add = [&out](std::string_view key, std::string_view value) {
    if (!out.empty()) out += ',';
    out += QuoteJsonString(key);
    out += ':';
    out += value;
  };
  bool wroteVariant = false;
  for (const std::string& key : keyOrder) {
    // Loading does not clear keyOrder, so it may list names that the current record lacks.
    if (!kept_.contains(key)) continue;
    if (const PlacementKey* p = FindPlacement(key)) {
      float v = (this->*p->field).*p->axis;
      add(key, FormatFloat(key == "r" ? NormalizeDegrees(v) : v));
    } else if (key == "prefabType") {
      add(key, QuoteJsonString(prefabType));
      wroteVariant = true;
    } else if (key == "type") {
      // A variant given since the load has to reach the document too.
      if (!wroteVariant && !prefabType.empty()) add("prefabType", QuoteJsonString(prefabType));
      add(key, QuoteJsonString(keptType));
    } else {
      // Placement keys never get here, so a moved object is not saved with its old text.
      auto raw = rawText.find(key);
      add(key, raw != rawText.end() ? raw->second : kept_[key].dump());
    }
  }
  return out;
}

}  // namespace bt
