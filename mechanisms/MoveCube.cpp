/*
 * Moves a body back and forth along a list of points, or round and round when the list ends where
 * it began. Deserialization parses the path, draws it and picks the first target; StartLeg then
 * sets a velocity toward that target, and Update applies it and watches for the moment the target
 * is passed. The index, the direction flag and the last distance carry the state from frame to
 * frame. The drawn track is rebuilt from the points whenever DrawLine runs.
 */
#include "mechanisms/MoveCube.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/resources/Template.h"
#include "format/LevelLimits.h"
#include "format/NumberFormat.h"
#include "format/RecordReader.h"
#include "format/RecordWriter.h"
#include "level/factory/KindRegistration.h"
#include "level/objects/PropertySheet.h"

BRIMTIDE_KIND(MoveCube)

namespace bt {

namespace {

// Measures in the plane only; z is ignored.
float Distance(Vec3 a, Vec3 b) { return Vec2{a.x - b.x, a.y - b.y}.Length(); }

}  // namespace

void MoveCube::Awake() {
  Primitives::Awake();
  auto mat = Material::Load(kLineMaterial);
  if (mat) lineMat = *mat;
  else Log::Warning("MoveCube: " + mat.error());
}

// Every number is followed by a bar, the last one too: points (1, 2) and (3, 4) become "1|2|3|4|".
std::string MoveCube::PathText(const std::vector<Vec3>& points) {
  std::string text;
  for (const Vec3& p : points) text += FormatFloat(p.x) + "|" + FormatFloat(p.y) + "|";
  return text;
}

Result<std::vector<Vec3>> MoveCube::ParsePath(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t from = 0;
  // "1|2|3|4|" splits into five parts, the last one empty, which the loop below reads as two
  // points.
  for (size_t bar; (bar = text.find('|', from)) != std::string_view::npos; from = bar + 1)
    parts.push_back(text.substr(from, bar - from));
  parts.push_back(text.substr(from));
  std::vector<Vec3> points;
  // Two parts make a point; the unpaired last part (the text after the
  // final "|", normally empty) is not one.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    auto x = ParseFloat(parts[i]);
    auto y = ParseFloat(parts[i + 1]);
    if (!x || !y)
      return Result<std::vector<Vec3>>::Fail("\"vec\" has a point that is not a number: \"" +
                                             std::string(parts[i]) + "|" + std::string(parts[i + 1]) + "\"");
    for (float v : {*x, *y})
      if (auto in = CheckRange("vec", v, limits::kPosition); !in) return Result<std::vector<Vec3>>::Fail(in.error());
    // Tested before the point is added, so a path of exactly the maximum length still passes.
    if (points.size() == limits::kMaxPathPoints)
      return Result<std::vector<Vec3>>::Fail("\"vec\" has more than " + std::to_string(limits::kMaxPathPoints) +
                                             " points");
    points.push_back({*x, *y, 0});
  }
  return points;
}

std::string MoveCube::Serialize() {
  return RecordWriter(Primitives::Serialize()).Number("speed", Speed).String("vec", PathText(movelist)).Take();
}

Result<bool> MoveCube::Deserialization(const bt::Json& record) {
  auto common = Primitives::Deserialization(record);
  if (!common) return common;
  auto speed = ReadRecordNumber(record, "speed", limits::kLinearSpeed);
  if (!speed) return Result<bool>::Fail(speed.error());
  auto text = ReadRecordString(record, "vec");
  if (!text) return Result<bool>::Fail(text.error());
  auto points = ParsePath(*text);
  if (!points) return Result<bool>::Fail(points.error());

  // Path and speed are stored only after both have parsed, so a bad value leaves the old ones in
  // place, though the common keys have already been applied.
  movelist = std::move(*points);
  Speed = *speed;
  DrawLine();
  index = -1;
  Isforward = false;
  // Starts far above the expected distances, so the first Update does not take the cube for having
  // passed its target.
  lastDis = 9999;
  velocity = {0, 0};
  if (movelist.size() >= 2) ChooseFirstTarget();
  return true;
}

// For points at x = 0, 4 and 10 and a cube at 3, the last point is 7 away. Points 1 and 0 are both
// nearer than that, so the lower one, 0, wins even though point 1 is closest.
void MoveCube::ChooseFirstTarget() {
  Vec3 here = node()->LocalPosition();
  int last = static_cast<int>(movelist.size()) - 1;
  index = last;
  float d = Distance(here, movelist[last]);
  // Always against d: the lowest-numbered point nearer than the last one.
  for (int i = last - 1; i >= 0; --i)
    if (d > Distance(here, movelist[i])) index = i;
  // The cube already stands on the last point. A distance of 0 is greater than -1, so the first
  // Update counts the target as passed and moves on to the point before it.
  if (d == 0) lastDis = -1;
  StartLeg();
}

// From (0, 0) to (3, 4) at Speed 10 the length is 5 and the velocity (6, 8). A leg of no length
// gets zero velocity instead of a division by zero.
void MoveCube::StartLeg() {
  startposition = node()->LocalPosition();
  targetpostion = movelist[index];
  Vec2 toward{targetpostion.x - startposition.x, targetpostion.y - startposition.y};
  float length = toward.Length();
  velocity = length > 0 ? toward * (Speed / length) : Vec2{0, 0};
}

void MoveCube::Update() {
  if (isSleep || movelist.size() < 2 || index < 0) return;
  Node* n = node();
  nowDis = Distance(n->LocalPosition(), targetpostion);
  // The distance shrinks while the cube approaches, so the first frame in which it grows means the
  // target lies behind.
  if (nowDis > lastDis) {
    // Passed the target (noticed a frame late): snap back onto it, next leg.
    n->SetLocalPosition(targetpostion);
    index += Isforward ? 1 : -1;
    int count = static_cast<int>(movelist.size());
    if (index >= count) {
      Vec3 first = movelist.front(), last = movelist.back();
      if (first.x == last.x && first.y == last.y) {
        index = 1;  // a closed path goes round for ever
      } else {
        // An open path turns round at its end: with three points, index 3 becomes 1 and the cube
        // heads back. The end point itself is skipped because the cube was just placed on it.
        index = count - 2;
        Isforward = false;
      }
    }
    // Reached when a backward run has passed point 0. Index 1 exists because paths of fewer than
    // two points returned at the top.
    if (index < 0) {
      Isforward = true;
      index = 1;
    }
    StartLeg();
    // Stored in lastDis below, so the new leg is not compared with the old leg's distance.
    nowDis = 9999;
  }
  lastDis = nowDis;
  // Set again every frame, so a velocity changed by a collision does not last.
  if (rigidbody2D) rigidbody2D->SetVelocity(velocity);
}

void MoveCube::SetVec(Vec3 point) {
  movelist.push_back({point.x, point.y, 0});
  DrawLine();
}

void MoveCube::DrawLine() {
  // The old lines go first, because every segment is made anew and would otherwise be drawn twice.
  RemoveLines();
  for (size_t i = 0; i + 1 < movelist.size(); ++i) CreateLine(movelist[i], movelist[i + 1]);
}

void MoveCube::CreateLine(Vec3 p, Vec3 q) {
  auto made = Templates::Instantiate(kLineTemplate, node());
  if (!made) {
    Log::Error("MoveCube: the track cannot be drawn: " + made.error());
    return;
  }
  auto* line = (*made)->GetComponent<LineRenderer>();
  if (!line) {
    Log::Error(std::string("MoveCube: ") + kLineTemplate + " has no LineRenderer");
    Engine::DestroyImmediate(*made);
    return;
  }
  // One unit behind the scene; the object parent sits at the world origin,
  // so path points are world points.
  Vec3 points[2] = {{p.x, p.y, 1}, {q.x, q.y, 1}};
  line->useWorldSpace = true;
  line->SetPositions(points);
  float width = line->widthMultiplier > 0 ? line->widthMultiplier : 1;
  // Repeats the texture by length over width so it is not stretched: a segment 6 long and 0.5 wide
  // gets 12 repeats.
  line->material().mainTextureScale = {Distance(p, q) / width, 1};
  linelist.push_back(line);
}

void MoveCube::RemoveLines() {
  // The references are weak, so a line already destroyed elsewhere is simply passed over.
  for (const WeakRef<LineRenderer>& line : linelist)
    if (LineRenderer* l = line.Get()) Engine::DestroyImmediate(l->node());
  linelist.clear();
}

void MoveCube::OnDestroy() {
  // The lines are children of the cube's node and go with it; only forget them.
  linelist.clear();
}

const PropertySheet& MoveCube::EditableProperties() const {
  // One sheet serves every cube, so its functions capture nothing and work on the object passed
  // in. Appending goes through SetVec, which redraws the track; clearing empties only the points
  // and leaves the drawn lines until the next DrawLine.
  static const PropertySheet sheet = [] {
    PropertySheet s;
    PathProperty path;
    path.key = "vec";
    path.points = [](Primitives& o) { return static_cast<MoveCube&>(o).movelist; };
    path.clear = [](Primitives& o) { static_cast<MoveCube&>(o).movelist.clear(); };
    path.append = [](Primitives& o, Vec3 p) { static_cast<MoveCube&>(o).SetVec(p); };
    path.speed = DecimalProperty<MoveCube>("", "speed", limits::kLinearSpeed, &MoveCube::Speed);
    s.path = std::move(path);
    return s;
  }();
  return sheet;
}

}  // namespace bt
