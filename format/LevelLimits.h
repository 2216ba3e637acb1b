// The ranges a level can hold. A document or record outside them is refused
// where it is read, like any other bad record: hostile or damaged content
// must fail the load with a message, never reach Box2D (whose asserts abort
// the process on overflowing shapes and masses) or build unbounded chains.
// Every bound is far above what the built-in levels and the editor use;
// docs/level-format.md lists them.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/Result.h"

namespace bt {

/// A closed interval of record values.
struct ValueRange {
  float lo = 0;
  float hi = 0;
  bool Holds(float v) const { return v >= lo && v <= hi; }
};

namespace limits {

/// Arrays and objects nested in one document (the built-in levels reach 4:
/// document, "root", record, "Other").
constexpr int kMaxDocumentDepth = 32;
/// Object records in a document's "root" (the built-in levels hold at most 12).
constexpr size_t kMaxObjects = 300;
/// Ducks among them (each is a bullet body with a buoyancy query every step;
/// stacked, 300 of them cost a fifth of a second per frame; levels have one).
constexpr size_t kMaxDucks = 10;
/// Steps of a hint script ("tutorialHint", steps joined by "+").
constexpr size_t kMaxHintSteps = 64;

/// "px", "py", a portal's ends, rope ends, path points, label offsets.
constexpr ValueRange kPosition{-1000, 1000};
/// "sx", "sy": sizes are positive; a zero or tiny size has no shape to simulate.
constexpr ValueRange kSize{0.05f, 500};
/// "r", "r1", "r2", degrees.
constexpr ValueRange kRotation{-3600, 3600};
/// "mass" of springs, balloons and breakable objects.
constexpr ValueRange kMass{0.01f, 10000};
/// A pole caster's "force", and a fan's "MaxForce" and "MinForce".
constexpr ValueRange kForce{-10000, 10000};
/// A fan's blowing region, "height" and "width".
constexpr ValueRange kFanRegion{0, 100};
/// A moving cube's "speed" and a conveyor's "power", world units per second.
constexpr ValueRange kLinearSpeed{-100, 100};
/// A rotating block's "speed", degrees per second.
constexpr ValueRange kAngularSpeed{-3600, 3600};
/// A spring's "compressDis".
constexpr ValueRange kCompressDistance{0, 10};
/// "achor", a whole choice (unknown values leave the pivot where it is).
constexpr ValueRange kChoice{-1000, 1000};
/// A saw's "width", its number of teeth (a width below 1 reads as 1).
constexpr int kMaxSawTeeth = 50;
/// Distance between a rope's two ends (200 links at the 0.3 spacing).
constexpr float kMaxRopeLength = 60;
/// Points of a moving cube's path.
constexpr size_t kMaxPathPoints = 64;

}  // namespace limits

/// Whether the text's arrays and objects nest at most maxDepth deep, judged
/// on the raw text (strings skipped) before any parser recurses into it.
bool JsonNestingWithin(std::string_view text, int maxDepth);

/// value, or a failure naming the key and the range.
Result<float> CheckRange(std::string_view key, float value, ValueRange range);

/// The number under key (as ReadRecordNumber) when it lies in range.
Result<float> ReadRecordNumber(const Json& record, std::string_view key, ValueRange range);

}  // namespace bt
