#include "screens/ConfettiFall.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace bt {

namespace {

// The same pieces fall the same way every time: a small integer hash, not a
// random generator, picks each piece's fall.
float Hash01(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

constexpr float kTwoPi = 6.2831853f;
// The burst: a push towards the middle that dies away over this many seconds.
constexpr float kPushFade = 0.45f;
// A piece eases into its fall over this many seconds.
constexpr float kFallEase = 0.35f;

}  // namespace

void ConfettiFall::Awake() {
  pieces_.clear();
  templateAt_.clear();
  for (size_t i = 0; i < node()->ChildCount(); ++i) {
    Node* child = node()->GetChild(i);
    auto* rt = child->GetComponent<ui::RectTransform>();
    if (!rt) continue;
    Piece p;
    p.rt = rt;
    p.spark = child->name.rfind("Spark", 0) == 0;
    p.rotation0 = child->LocalRotation();
    pieces_.push_back(p);
    templateAt_.push_back(rt->anchoredPosition);
  }
}

void ConfettiFall::OnEnable() {
  // Every showing starts with the burst from the template's places.
  elapsed_ = 0;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    Piece& p = pieces_[i];
    uint32_t id = static_cast<uint32_t>(i);
    p.start = templateAt_[i];
    p.since = 0;
    p.cycle = 0;
    p.fall = Lerp(kMinFall, kMaxFall, Hash01(id, 1));
    p.push = (p.start.x < 0 ? 1.0f : -1.0f) * Lerp(180, 420, Hash01(id, 2));
    p.swayAmp = Lerp(25, 70, Hash01(id, 3));
    p.swayHz = Lerp(0.8f, 1.8f, Hash01(id, 4));
    p.spin = (Hash01(id, 5) < 0.5f ? -1.0f : 1.0f) * Lerp(90, 300, Hash01(id, 6));
    p.flipHz = Lerp(1.2f, 2.6f, Hash01(id, 7));
    p.phase = Hash01(id, 8) * kTwoPi;
    Place(p);
  }
}

Vec2 ConfettiFall::HalfSize() const {
  auto* rt = node()->GetComponent<ui::RectTransform>();
  Rect r = rt ? rt->rect() : Rect{};
  return {r.width * 0.5f, r.height * 0.5f};
}

void ConfettiFall::Update() {
  elapsed_ += Time::unscaledDeltaTime();
  Vec2 half = HalfSize();
  for (size_t i = 0; i < pieces_.size(); ++i) {
    Piece& p = pieces_[i];
    if (!p.rt) continue;
    Place(p);
    if (p.spark || half.y <= 0) continue;
    // Gone below the window: it comes down again from above, somewhere else.
    float margin = p.rt->sizeDelta.y + p.swayAmp;
    if (p.rt->anchoredPosition.y < -half.y - margin) {
      uint32_t id = static_cast<uint32_t>(i);
      p.cycle += 1;
      p.since = elapsed_;
      p.push = 0;
      p.start = {Lerp(-half.x, half.x, Hash01(id, 100 + p.cycle)), half.y + margin};
      Place(p);
    }
  }
}

// Where a piece is `elapsed_ - since` seconds into its fall: a closed form,
// so the picture depends on the time shown, not on the frame rate.
void ConfettiFall::Place(Piece& p) const {
  if (!p.rt) return;
  float t = elapsed_ - p.since;
  Node* n = p.rt->node();
  if (p.spark) {
    // A twinkle: the star swells and shrinks and turns a little.
    float s = 0.8f + 0.3f * std::sin(kTwoPi * p.flipHz * t + p.phase);
    n->SetLocalScale({s, s, 1});
    n->SetLocalRotation(p.rotation0 + 25 * std::sin(kTwoPi * 0.5f * t + p.phase));
    return;
  }
  float pushed = p.push * kPushFade * (1 - std::exp(-t / kPushFade));
  float sway = p.swayAmp * std::sin(kTwoPi * p.swayHz * t + p.phase);
  float fallen = p.fall * (t - kFallEase * (1 - std::exp(-t / kFallEase)));
  p.rt->anchoredPosition = {p.start.x + pushed + sway, p.start.y - fallen};
  // The strip turns over as it flutters: its width shrinks to an edge and back.
  float flip = 0.2f + 0.8f * std::fabs(std::cos(kTwoPi * p.flipHz * t + p.phase));
  n->SetLocalScale({flip, 1, 1});
  n->SetLocalRotation(p.rotation0 + p.spin * t);
}

}  // namespace bt
