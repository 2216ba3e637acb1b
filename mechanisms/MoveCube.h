// A platform travelling along a path of points at a constant speed: back and
// forth along an open path, round and round a closed one (last point = first).
// It sets its body's velocity every frame and snaps onto each point it
// passes, so no error builds up. The path is drawn as a track of lines, one
// per segment, in play and in the editor.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "level/objects/Primitives.h"

namespace bt {

class LineRenderer;
class Material;

class MoveCube : public Primitives {
 public:
  /// Template of one track segment.
  static constexpr const char* kLineTemplate = "Prefabs/Line_fan";
  /// Material loaded at set-up (the track keeps its template's own material).
  static constexpr const char* kLineMaterial = "Material/Line/moveLine";

  /// Travel speed, units per second.
  float Speed = 1;
  /// The path, in the stage's local frame (the frame of "px"/"py"); z = 0.
  std::vector<Vec3> movelist;
  /// The drawn track, one line per segment.
  std::vector<WeakRef<LineRenderer>> linelist;
  std::shared_ptr<Material> lineMat;
  /// Index of the current target point; -1 while none.
  int index = -1;
  /// Where the current leg started.
  Vec3 startposition{0, 0, 0};
  /// The current target point.
  Vec3 targetpostion{0, 0, 0};
  /// Direction along the list; false: toward lower indices.
  bool Isforward = false;
  /// Distance to the target at the previous frame (-1: count the next frame as an arrival).
  float lastDis = 9999;
  /// Distance to the target at this frame.
  float nowDis = 0;
  /// Velocity of the current leg, units per second.
  Vec2 velocity{0, 0};

  void Awake() override;
  /// The common keys, then "speed" and "vec" ("x|y|" per point).
  std::string Serialize() override;
  /// Its path and speed, edited in the path editor and applied on its confirm.
  const PropertySheet& EditableProperties() const override;
  /// Placement, "speed", "vec" (both required), the track, the first target.
  Result<bool> Deserialization(const bt::Json& record) override;
  /// The per-frame step: closes in on the target, snaps and turns on arrival.
  void Update() override;
  void OnDestroy() override;

  /// Appends a point and redraws the track (the editor's point tool).
  void SetVec(Vec3 point);
  /// Removes the old track and draws a new one.
  void DrawLine();

  /// "x|y|" for each point, in order ("" for an empty path).
  static std::string PathText(const std::vector<Vec3>& points);
  /// The points of a path text; a part that is not a number fails.
  static Result<std::vector<Vec3>> ParsePath(std::string_view text);

 private:
  void CreateLine(Vec3 p, Vec3 q);
  void RemoveLines();
  void ChooseFirstTarget();
  void StartLeg();
};

}  // namespace bt
