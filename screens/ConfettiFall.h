// The result window's celebration ("lahua"): its paper pieces ("Piece…")
// burst from where the template puts them, then fall and flutter down the
// window in real time (sway, spin and the flip of a turning strip), and each
// one that leaves the bottom comes down again from the top at a new place;
// its sparks ("Spark…") twinkle in place. Real time, so the rain goes on
// while an interstitial or the curtain holds the game still.
//
//   { "name": "lahua", "components": [ { "type": "RectTransform", ... }, { "type": "ConfettiFall" } ] }
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bt {

namespace ui {
class RectTransform;
}

class ConfettiFall : public Component {
 public:
  /// Fall speed range of a piece, canvas units per second.
  static constexpr float kMinFall = 260, kMaxFall = 420;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  /// Real seconds since the celebration appeared.
  float Elapsed() const { return elapsed_; }

 private:
  struct Piece {
    ui::RectTransform* rt = nullptr;
    Vec2 start;        // where this fall began
    float since = 0;   // elapsed time at which it began
    float fall = 0, push = 0, swayAmp = 0, swayHz = 0, spin = 0, flipHz = 0, phase = 0, rotation0 = 0;
    bool spark = false;
    int cycle = 0;
  };
  void Place(Piece& p) const;
  Vec2 HalfSize() const;

  std::vector<Piece> pieces_;
  std::vector<Vec2> templateAt_;
  float elapsed_ = 0;
};

}  // namespace bt
