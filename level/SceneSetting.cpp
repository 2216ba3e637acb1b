#include "level/SceneSetting.h"

#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Resources.h"

namespace bt {

namespace {

std::unique_ptr<SceneSetting>& Instance() {
  static std::unique_ptr<SceneSetting> inst;
  return inst;
}

void Complain(std::string_view what) { Log::Error("<color=red>SceneSetting: " + std::string(what) + "</color>"); }

// A member of the wrong type keeps the default, with a line saying so.
bool Usable(const Json& j, const char* key, bool (Json::*isType)() const, const char* typeName) {
  auto it = j.find(key);
  if (it == j.end()) return false;
  if (((*it).*isType)()) return true;
  Complain(std::string(key) + " is not " + typeName + ": " + it->dump());
  return false;
}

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
  if (Usable(j, "Height", &Json::is_number_integer, "an integer")) s.Height = j["Height"].get<int>();
  if (Usable(j, "Width", &Json::is_number_integer, "an integer")) s.Width = j["Width"].get<int>();
  if (Usable(j, "CameraAdjust", &Json::is_number, "a number")) s.CameraAdjust = j["CameraAdjust"].get<float>();
  if (Usable(j, "FristLevelId", &Json::is_string, "a string")) s.FristLevelId = j["FristLevelId"].get<std::string>();
  if (Usable(j, "WaterMaxCount", &Json::is_number_integer, "an integer"))
    s.WaterMaxCount = j["WaterMaxCount"].get<int>();
  if (Usable(j, "WaterSpawnInterval", &Json::is_number, "a number"))
    s.WaterSpawnInterval = j["WaterSpawnInterval"].get<float>();
  if (Usable(j, "waterForce", &Json::is_array, "an array")) s.waterForce = fields::ToVec3(j["waterForce"], s.waterForce);
  if (Usable(j, "RopeTexture", &Json::is_string, "a string")) s.RopeTexture = j["RopeTexture"].get<std::string>();
  if (Usable(j, "ObjTypeDic", &Json::is_array, "an array")) {
    for (const Json& e : j["ObjTypeDic"]) {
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
  inst = std::make_unique<SceneSetting>();
  auto text = Resources::LoadText(kResourcePath, {".json"});
  if (!text) return *inst;  // no asset: the defaults are the settings
  Json j = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    Complain("the asset is not valid JSON");
    return *inst;
  }
  *inst = FromJson(j);
  return *inst;
}

void SceneSetting::Reload() { Instance().reset(); }

std::vector<ObjTypeEditData> SceneSetting::FindTypeDataListbyType(std::string_view kindName) const {
  std::vector<ObjTypeEditData> out;
  for (const ObjTypeEditData& e : ObjTypeDic)
    if (ObjTypeName(e.key) == kindName) out.push_back(e);
  return out;
}

}  // namespace bt
