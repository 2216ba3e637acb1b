/*
 * Turns the tuning asset into a settings object one field at a time, so a bad field costs only
 * itself. FromJson starts from the defaults and overwrites a field once its presence and type, and
 * for bounded fields its range, have been checked. inst() runs this on first use and keeps the
 * result until Reload() drops it; a missing or unreadable asset leaves the defaults in place.
 */
#include "level/SceneSetting.h"

#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Resources.h"
#include "format/NumberFormat.h"

namespace bt {

namespace {

// The holder is a pointer so that Reload() can empty it and inst() can tell "not loaded yet" from
// "loaded with defaults".
std::unique_ptr<SceneSetting>& Instance() {
  static std::unique_ptr<SceneSetting> inst;
  return inst;
}

void Complain(std::string_view what) { Log::Error("<color=red>SceneSetting: " + std::string(what) + "</color>"); }

// A member of the wrong type keeps the default, with a line saying so.
bool Usable(const Json& j, const char* key, bool (Json::*isType)() const, const char* typeName) {
  auto it = j.find(key);
  // A missing key is ordinary and keeps the default without a log line; only a wrong type is
  // reported.
  if (it == j.end()) return false;
  if (((*it).*isType)()) return true;
  Complain(std::string(key) + " is not " + typeName + ": " + it->dump());
  return false;
}

// The bounds of the fields that size or time something. A value outside them
// (a negative particle cap, two billion particles reserved at level start, a
// zero design height) keeps the default, with a line saying so.
struct FieldRange {
  // The JSON key travels with its bounds, so the lookup, the check and the log line use the same
  // name.
  const char* key;
  double lo, hi;
};
constexpr FieldRange kHeightRange{"Height", 16, 16384};
constexpr FieldRange kWidthRange{"Width", 16, 16384};
constexpr FieldRange kCameraRange{"CameraAdjust", 1, 1000};
constexpr FieldRange kWaterCountRange{"WaterMaxCount", 1, SceneSetting::kMostWaterParticles};
constexpr FieldRange kSpawnIntervalRange{"WaterSpawnInterval", 0, 10};
constexpr FieldRange kWaterForceRange{"waterForce", -1000, 1000};

void Refuse(const FieldRange& r, const std::string& shown) {
  Complain(std::string(r.key) + " is " + shown + ", outside " + FormatFloat(static_cast<float>(r.lo)) + " to " +
           FormatFloat(static_cast<float>(r.hi)) + "; keeping the default");
}

bool InRange(const FieldRange& r, double v, const std::string& shown) {
  // Both ends are allowed: a Height of 16 or 16384 passes, 15 does not.
  if (v >= r.lo && v <= r.hi) return true;
  Refuse(r, shown);
  return false;
}

// The integer under key when it is one and lies in range; compared as the
// JSON's own integer, so a value beyond int is never wrapped into range.
std::optional<int> BoundedInt(const Json& j, const FieldRange& r) {
  if (!Usable(j, r.key, &Json::is_number_integer, "an integer")) return std::nullopt;
  // Indexing a const Json requires the key to exist, so the Usable check has to come first.
  const Json& v = j[r.key];
  // Unsigned values are read separately because one above the signed 64-bit maximum would turn
  // negative as long long. Example: 4294967796 would wrap to 500 as a 32-bit int, but here it is
  // compared whole and refused. The rounding of a double starts far above every range used here.
  double value = v.is_number_unsigned() ? static_cast<double>(v.get<unsigned long long>())
                                        : static_cast<double>(v.get<long long>());
  if (!InRange(r, value, v.dump())) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<float> BoundedFloat(const Json& j, const FieldRange& r) {
  // Whole numbers count as numbers too, so a CameraAdjust written as 20 is accepted as well as
  // 20.0.
  if (!Usable(j, r.key, &Json::is_number, "a number")) return std::nullopt;
  double v = j[r.key].get<double>();
  if (!InRange(r, v, j[r.key].dump())) return std::nullopt;
  return static_cast<float>(v);
}

// Takes either a name, looked up by ParseObjType, or the enum's number, cast as it stands. Any
// other JSON type yields no kind.
std::optional<ObjType> ReadKind(const Json& v) {
  if (v.is_string()) return ParseObjType(v.get<std::string>());
  if (v.is_number_integer()) return static_cast<ObjType>(v.get<int32_t>());
  return std::nullopt;
}

}  // namespace

SceneSetting SceneSetting::FromJson(const Json& j) {
  SceneSetting s;
  if (!j.is_object()) {
    Complain("the asset is not a JSON object");
    return s;
  }
  if (auto v = BoundedInt(j, kHeightRange)) s.Height = *v;
  if (auto v = BoundedInt(j, kWidthRange)) s.Width = *v;
  if (auto v = BoundedFloat(j, kCameraRange)) s.CameraAdjust = *v;
  if (Usable(j, "FristLevelId", &Json::is_string, "a string")) s.FristLevelId = j["FristLevelId"].get<std::string>();
  if (auto v = BoundedInt(j, kWaterCountRange)) s.WaterMaxCount = *v;
  if (auto v = BoundedFloat(j, kSpawnIntervalRange)) s.WaterSpawnInterval = *v;
  if (Usable(j, "waterForce", &Json::is_array, "an array")) {
    // The vector is taken whole or not at all: [0, 2000, 0] has one component beyond 1000, so the
    // default is kept for all three.
    Vec3 force = fields::ToVec3(j["waterForce"], s.waterForce);
    const double parts[3] = {force.x, force.y, force.z};
    bool in = true;
    for (double p : parts) in = in && std::isfinite(p) && p >= kWaterForceRange.lo && p <= kWaterForceRange.hi;
    if (in) s.waterForce = force;
    else Refuse(kWaterForceRange, j["waterForce"].dump());
  }
  if (Usable(j, "RopeTexture", &Json::is_string, "a string")) s.RopeTexture = j["RopeTexture"].get<std::string>();
  if (Usable(j, "ObjTypeDic", &Json::is_array, "an array")) {
    for (const Json& e : j["ObjTypeDic"]) {
      // The entry must be an object holding "key" before it is indexed. A bad entry is logged and
      // skipped, and the ones after it are still read in list order.
      auto kind = e.is_object() && e.contains("key") ? ReadKind(e["key"]) : std::nullopt;
      if (!kind) {
        Complain("ObjTypeDic entry without a known kind as \"key\": " + e.dump());
        continue;
      }
      s.ObjTypeDic.push_back({*kind, fields::String(e, "EditorShowName"), fields::String(e, "ObjType")});
    }
  }
  return s;
}

SceneSetting& SceneSetting::inst() {
  auto& inst = Instance();
  if (inst) return *inst;
  // The defaults are stored before the asset is read, so every early return below hands out a
  // usable object. It also means a failed load is not tried again on the next call, only after
  // Reload().
  inst = std::make_unique<SceneSetting>();
  auto text = Resources::LoadText(kResourcePath, {".json"});
  if (!text) return *inst;  // no asset: the defaults are the settings
  // With exceptions off, malformed text gives a discarded value instead of a throw, which the next
  // check catches.
  Json j = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    Complain("the asset is not valid JSON");
    return *inst;
  }
  *inst = FromJson(j);
  return *inst;
}

// Destroys the current object, so a reference obtained from inst() must not be used past this
// call.
void SceneSetting::Reload() { Instance().reset(); }

// Compares kinds by name and returns copies, so the result stays valid after Reload(). A name that
// matches no entry gives an empty list.
std::vector<ObjTypeEditData> SceneSetting::FindTypeDataListbyType(std::string_view kindName) const {
  std::vector<ObjTypeEditData> out;
  for (const ObjTypeEditData& e : ObjTypeDic)
    if (ObjTypeName(e.key) == kindName) out.push_back(e);
  return out;
}

}  // namespace bt
