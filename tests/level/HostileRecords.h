// Records of every kind the game creates, as the editor saves them, and the
// heaviest level the limits of format/LevelLimits.h allow: shared by
// the tests that load hostile levels through the stage and through the game.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "format/LevelLimits.h"

namespace bt::test::hostile {

// One record of each kind the game creates, as the editor saves them.
inline constexpr const char* kFloor = R"({"sx":30,"sy":1,"r":0,"px":0,"py":-9,"prefabType":"","type":"Primitives"})";
inline constexpr const char* kDuck = R"({"sx":1,"sy":1,"r":0,"px":0,"py":5,"prefabType":"","type":"Duck"})";
inline constexpr const char* kBox = R"({"sx":1,"sy":1,"r":0,"px":2,"py":3,"prefabType":"Box","type":"Primitives"})";
inline constexpr const char* kBall = R"({"sx":1,"sy":1,"r":0,"px":3,"py":3,"prefabType":"Ball","type":"Primitives"})";
inline constexpr const char* kTub = R"({"sx":1,"sy":1,"r":0,"px":0,"py":-8,"prefabType":"","type":"Bathtub"})";
inline constexpr const char* kRope =
    R"({"sx":1,"sy":1,"r":0,"px":0,"py":0,"prefabType":"","type":"Rope","isPole":0,"vec":"-1|0|1|0"})";
inline constexpr const char* kPool = R"({"sx":4,"sy":2,"r":0,"px":-3,"py":-7,"prefabType":"","type":"Water2D"})";
inline constexpr const char* kSeeSaw =
    R"({"sx":4,"sy":0.3,"r":0,"px":0,"py":2,"prefabType":"","type":"Teeterboard","achor":1})";
inline constexpr const char* kPortal = R"({"r1":0,"px1":-5,"py1":6,"r2":180,"px2":5,"py2":6,"prefabType":"","type":"Portal"})";
inline constexpr const char* kBlock =
    R"({"sx":3,"sy":0.4,"r":0,"px":2,"py":-2,"prefabType":"","type":"Block","achor":0,"speed":90})";
inline constexpr const char* kFan =
    R"({"sx":1,"sy":1,"r":0,"px":-2,"py":-4,"prefabType":"","type":"Fan","height":4,"width":1,"MaxForce":30,"MinForce":5})";
inline constexpr const char* kCube =
    R"({"sx":1,"sy":1,"r":0,"px":1,"py":7,"prefabType":"","type":"MoveCube","speed":2,"vec":"1|7|4|7|"})";
inline constexpr const char* kBelt =
    R"({"sx":4,"sy":0.5,"r":0,"px":0,"py":-3,"prefabType":"","type":"Conveyor","power":2,"isright":0})";
inline constexpr const char* kTrigger =
    R"({"sx":1,"sy":1,"r":0,"px":4,"py":0,"prefabType":"","type":"TriggerObj","Other":{"sx":0.5,"sy":3,"r":0,"px":5,"py":0,"prefabType":"","type":"Primitives"}})";
inline constexpr const char* kHint =
    R"({"sx":1,"sy":1,"r":0,"px":-4,"py":4,"prefabType":"","type":"HintObj","hintStrKey":"hint_1","point":"0|0.5"})";
inline constexpr const char* kSpring =
    R"({"sx":1,"sy":1,"r":100,"px":-1,"py":-5,"prefabType":"","type":"Spring","isTrrige":1,"mass":100,"compressDis":1})";
inline constexpr const char* kBalloon = R"({"sx":1,"sy":1,"r":0,"px":3,"py":1,"prefabType":"","type":"Balloon","mass":0.5})";
inline constexpr const char* kCaster =
    R"({"sx":3,"sy":0.25,"r":0,"px":-3,"py":1,"prefabType":"","type":"PoleCaster","force":20})";
inline constexpr const char* kSaw = R"({"sx":1,"sy":1,"r":0,"px":-1,"py":1,"prefabType":"","type":"Serration","width":3,"bind":1})";
inline constexpr const char* kBreakable =
    R"({"sx":1,"sy":1,"r":0,"px":1,"py":1,"prefabType":"","type":"InteractObj","mass":1})";

// record with key set to the JSON text value ("Other.sx" reaches into the companion).
inline std::string With(const std::string& record, const std::string& key, const std::string& value) {
  Json r = Json::parse(record);
  Json v = Json::parse(value);
  if (key.rfind("Other.", 0) == 0) r["Other"][key.substr(6)] = v;
  else r[key] = v;
  return r.dump();
}

/// Every kind at the edges of its ranges: the largest, smallest, farthest,
/// fastest and heaviest values a level may hold, one record each.
inline std::vector<std::string> EdgeRecords() {
  std::string path;
  for (size_t i = 0; i < limits::kMaxPathPoints; ++i) path += (i % 2 ? "1000|" : "-1000|") + std::string("-1000|");
  return {
      kFloor, kDuck,
      With(With(With(kBox, "sx", "500"), "sy", "0.05"), "px", "1000"),
      With(With(With(kBall, "sx", "0.05"), "sy", "0.05"), "r", "-3600"),
      With(With(kBox, "px", "-1000"), "py", "-1000"),
      With(With(kDuck, "sx", "0.05"), "sy", "0.05"),  // a duck out of view would restart the level at once
      With(With(kTub, "sx", "0.05"), "sy", "500"),
      With(kRope, "vec", R"("-30|0|30|0")"),
      With(With(kPool, "sx", "500"), "sy", "0.05"),
      With(With(kSeeSaw, "sx", "500"), "achor", "1000"),
      With(With(kPortal, "px1", "-1000"), "r2", "3600"),
      With(With(kBlock, "speed", "-3600"), "sx", "500"),
      With(With(With(With(kFan, "height", "100"), "width", "100"), "MaxForce", "10000"), "MinForce", "-10000"),
      With(With(kCube, "speed", "100"), "vec", "\"" + path + "\""),
      With(With(kBelt, "power", "-100"), "sx", "500"),
      With(kTrigger, "Other.sy", "500"),
      With(kHint, "point", R"("-1000|1000")"),
      With(With(kSpring, "mass", "10000"), "compressDis", "10"),
      With(kBalloon, "mass", "0.01"),
      With(With(kCaster, "force", "10000"), "sx", "500"),
      With(kSaw, "width", "50"),
      With(kBreakable, "mass", "10000"),
  };
}

/// The records as a level document.
inline std::string Level(const std::vector<std::string>& records) {
  std::string s = R"({"tutorialHint":"","root":[)";
  for (size_t i = 0; i < records.size(); ++i) s += (i ? "," : "") + records[i];
  return s + "]}";
}

}  // namespace bt::test::hostile
