#include "tools/solver/RandomPours.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/play/TimelinePlayer.h"
#include "engine/core/Node.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "scene/PBase.h"
#include "tools/solver/StopSignal.h"
#include "water/ParticleGenerator.h"

namespace bt::solver {

namespace {

constexpr int kFps = 60;
// Presses are made above every level object, as the solver's are.
constexpr float kPressY = 16;
constexpr int kDuckRestFrame = 30;

// SplitMix64: a fixed mixing function, so a draw is the same with any
// standard library (the <random> distributions are not).
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// FNV-1a of the level key.
uint64_t KeyHash(const std::string& key) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (unsigned char c : key) h = (h ^ c) * 0x100000001B3ull;
  return h;
}

// 0 to below 1 from the top 24 bits (exact in a float).
float Unit(uint64_t bits) { return static_cast<float>(bits >> 40) / static_cast<float>(1u << 24); }

// The water's centre and how many particles are in play.
struct WaterState {
  Vec2 centre;
  size_t count = 0;
};

WaterState Water() {
  WaterState w;
  if (!ParticleGenerator::Inst) return w;
  for (const DynamicParticle* p : ParticleGenerator::Inst->particleList) {
    if (!p || !p->mTrans) continue;
    w.centre = w.centre + Vec2{p->mTrans->Position().x, p->mTrans->Position().y};
    ++w.count;
  }
  if (w.count) w.centre = w.centre * (1.0f / static_cast<float>(w.count));
  return w;
}

// The duck bobs where it floats, so "at rest" is going nowhere: its track
// over the rest window fits in a square of kRestSpan.
bool DuckAtRest(const std::vector<Vec2>& track) {
  float minX = track[0].x, maxX = minX, minY = track[0].y, maxY = minY;
  for (Vec2 p : track) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  return maxX - minX < kRestSpan && maxY - minY < kRestSpan;
}

// Water at rest: none left the play or came into it, and its centre stayed put.
bool WaterAtRest(const WaterState& before, const WaterState& now) {
  if (before.count != now.count) return false;
  Vec2 d = now.centre - before.centre;
  return std::hypot(d.x, d.y) < kWaterRestTravel;
}

}  // namespace

RandomPour DrawRandomPour(uint32_t seed, const std::string& key, int index) {
  uint64_t state = Mix(Mix(seed) ^ KeyHash(key)) ^ static_cast<uint64_t>(index);
  uint64_t a = Mix(state), b = Mix(a);
  RandomPour p;
  p.across = Unit(a);
  float seconds = kShortestRandomHold + Unit(b) * (kLongestRandomHold - kShortestRandomHold);
  p.holdFrames = static_cast<int>(std::lround(seconds * kFps));
  return p;
}

PourOutcome PlayRandomPour(const std::string& key, const std::string& json, const RandomPour& pour,
                           const Plan* wayOn) {
  PourOutcome out;
  LevelSession s(key, json, kDefaultSeed);
  if (!s.LoadError().empty()) {
    out.error = s.LoadError();
    return out;
  }
  // The visible width: the corners are the screen widened by one unit.
  float left = PBase::ScreenLeftDown.x + 1, right = PBase::ScreenRightUp.x - 1;
  out.x = left + pour.across * (right - left);
  Plan plan;
  plan.steps = {PlanStep::Press(out.x, kPressY), PlanStep::Hold(pour.holdFrames), PlanStep::Release()};
  play::TimelinePlayer player(plan.ToTimeline());
  const int end = player.timeline().length + play::kSettleFrames;
  // Where the duck was, frame by frame, over the rest window.
  std::vector<Vec2> track(kRestFrames);
  WaterState waterBefore;
  // Where the duck rests half a second in, before any water reaches it.
  std::optional<Vec2> rest;
  float travel = 0;
  while (s.Frame() < end) {
    if (StopRequested()) {
      out.stopped = true;
      return out;
    }
    player.QueueDue(s.Frame());
    s.RunFrames(1);
    Vec2 duck = s.DuckPosition();
    track[static_cast<size_t>(s.Frame() % kRestFrames)] = duck;
    if (s.Frame() == end - kRestFrames) waterBefore = Water();
    if (!rest && s.Frame() >= kDuckRestFrame) rest = duck;
    if (rest) travel = std::max(travel, std::hypot(duck.x - rest->x, duck.y - rest->y));
    if (s.Won() || s.Failed()) break;
  }
  out.won = s.Won();
  out.failed = s.Failed();
  out.particles = s.Particles();
  if (out.won) out.stars = StarsFor(s.Data().StarWaterCount(), out.particles);
  if (!out.won && !out.failed && travel >= kDuckReached && s.Frame() >= 2 * kRestFrames)
    out.rested = DuckAtRest(track) && WaterAtRest(waterBefore, Water());
  if (!out.rested) return out;
  out.stuck = true;
  if (!wayOn || wayOn->steps.empty()) return out;
  // The way on: the level's own winning plan, played from where the duck rests.
  play::TimelinePlayer then(wayOn->ToTimeline());
  const int from = s.Frame(), until = from + then.timeline().length + play::kSettleFrames;
  while (s.Frame() < until && !s.Won() && !s.Failed()) {
    if (StopRequested()) {
      out.stopped = true;
      return out;
    }
    then.QueueDue(s.Frame() - from);
    s.RunFrames(1);
  }
  out.stuck = !s.Won();
  return out;
}

}  // namespace bt::solver
