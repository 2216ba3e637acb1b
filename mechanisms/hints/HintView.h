// The hint display: plays the level's hint script ("tutorialHint", held by
// the play stage as HintStr) over a level just restarted for a hint. Each
// step waits its time of running game time, then shows a bouncing finger:
//  - a tap step "t:(x,y)" freezes the game and lets only the breakable object
//    nearest to (x, y) be tapped; the tap lets the game run on;
//  - a pour step "t:pour(x,y,s)" points where to hold and says for how long,
//    with the game running; the player's next touch of the level ends it.
// While a finger waits for the player the script's clock stands still.
//
//   UIManager::OpenWindow<HintView>();   // after LevelStage::Create(...)
//
// The script's text form: format/HintScript.h.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "format/HintScript.h"
#include "windows/BaseView.h"

namespace bt {

class InteractObj;
class UGUIEvent;
namespace ui {
class Text;
}  // namespace ui

class HintView : public BaseView {
 public:
  /// The node "finger": placed over each step's position.
  Node* finger = nullptr;
  /// Its child "finger": the pointing hand, drawn with its fingertip at the
  /// top and the hand below it; turned so that the hand sits beside the point
  /// (below-right where there is room), and bouncing along its length.
  Node* fingerImage = nullptr;
  /// Its child "hold": the plate that says how long a pour step asks to hold,
  /// with the text "hold/Text"; put beside the point where it covers neither
  /// the hand nor the level's objects.
  Node* hold = nullptr;
  ui::Text* holdText = nullptr;
  /// The steps of the script.
  std::vector<std::string> hintArr;

  /// Seconds of each half of the finger's bounce (there, back).
  static constexpr float kBounceSeconds = 0.5f;
  /// Least gap between the hold plate (or the hand) and the window's side, window units.
  static constexpr float kHoldPlateMargin = 16;
  /// How far the hand travels along its length in a bounce, window units.
  static constexpr float kBounceDistance = 36;
  /// The hand's tilt from straight down, degrees.
  static constexpr float kHandTilt = 40;
  /// Bands at the window's top and bottom where the HUD's bar and the banner
  /// sit: the plate goes there only when no other place is free.
  static constexpr float kTopBand = 300, kBottomBand = 200;

  void Awake() override;
  /// Arguments are ignored: the script comes from the play stage.
  void Init(const ViewArgs& args) override;
  /// The base close, then the game runs again (time scale 1).
  void Close() override;
  void Update() override;
  void OnDestroy() override;

  /// "(x,y)" → (x, y); fewer than two parts give (0, 0). A part that is not
  /// a number reads as 0.
  static Vec2 ToVector2(const std::string& text);

  // --- what a test or the HUD may look at ------------------------------------
  /// The step whose finger shows (or showed last); -1 before the first.
  int CurrentStep() const { return shownStep_; }
  /// The breakable object the finger points at, or null.
  InteractObj* Target() const { return target_.Get(); }
  /// True while the game is frozen for a finger.
  bool IsPointing() const { return pointing_; }
  /// True while a pour step's finger waits for the player's touch (the game runs).
  bool IsWaitingForPour() const { return pouring_; }
  /// True once the script can go no further (its end, or a malformed step).
  bool IsDone() const { return done_; }

 private:
  void ShowStep(int i, Vec2 pos);
  void ShowPour(int i, const HintStep& step);
  void OnPlayerTouch();
  void PlaceHoldPlate();
  void PoseHand();
  void ListenToTouches();
  void StopListening();
  void ArmTarget(Vec2 pos);
  void PlaceFinger(Vec2 worldPos);
  void OnTargetTapped();
  void ReleaseAllObjects();

  Tween bounce_;
  /// Share of kBounceDistance the hand stands back from its place (1 → 0 → 1).
  float bounceShare_ = 1;
  /// Direction from the point to the hand, in the finger's parent's space.
  Vec2 handAxis_{0, -1};
  bool running_ = false;
  bool pointing_ = false;
  bool pouring_ = false;
  bool done_ = false;
  int nextStep_ = 0;
  int shownStep_ = -1;
  /// Game seconds the script has run (frozen time does not count).
  float scriptTime_ = 0;
  WeakRef<InteractObj> target_;
  /// The touch surface a pour step listens to, and its listener.
  WeakRef<UGUIEvent> surface_;
  int touchToken_ = 0;
  /// The stage's breakable objects when the script began, to give their taps back on close.
  std::vector<WeakRef<InteractObj>> held_;
};

}  // namespace bt
