// The global tuning asset (resource "SceneSetting"): design size, camera size,
// first level id, water cap, spawn interval and push, and the editor's list
// of variants per kind. Read once per run through SceneSetting::inst().
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "level/ObjTypeEditData.h"

namespace bt {

class SceneSetting {
 public:
  /// Resource path of the asset.
  static constexpr std::string_view kResourcePath = "SceneSetting";
  /// The largest WaterMaxCount the asset may set (the emitter reserves room
  /// for that many particles at level start).
  static constexpr int kMostWaterParticles = 20000;

  /// Design height of the play area, pixels.
  int Height = 2048;
  /// Design width, pixels (portrait 3:4).
  int Width = 1536;
  /// Camera size at the design aspect; the floor of the fitted size.
  float CameraAdjust = 20;
  /// Id of the first level: always open, start of the pack export range.
  std::string FristLevelId = "1001";
  /// Most water particles alive at once.
  int WaterMaxCount = 500;
  /// Least time between two emissions while the finger is down, seconds.
  float WaterSpawnInterval = 0.025f;
  /// Impulse given to each new particle (x and y used).
  Vec3 waterForce{0, 0, 0};
  /// The variants the editor offers per kind, in list order.
  std::vector<ObjTypeEditData> ObjTypeDic;
  /// Carried with the asset; nothing reads it.
  std::string RopeTexture;

  /// The instance: loaded from the asset on first read, defaults when there is
  /// none. A field of the wrong type, or outside its range (docs/level-format.md),
  /// logs an error and keeps its default.
  static SceneSetting& inst();
  /// Forgets the instance so the next inst() reads the asset again (tests, tools).
  static void Reload();

  /// The entries of ObjTypeDic whose key has this kind name, in list order.
  std::vector<ObjTypeEditData> FindTypeDataListbyType(std::string_view kindName) const;

  /// Reads the asset's form (docs/level-objects.md); problems are logged.
  static SceneSetting FromJson(const Json& j);
};

}  // namespace bt
