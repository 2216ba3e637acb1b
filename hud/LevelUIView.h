// The HUD over a level being played: the level's number, the water gauge
// whose three markers turn the water poured into the attempt's stars, the
// attempt's play clock, and the restart, back, hint and skip buttons.
//
//   UIManager::OpenWindow<LevelUIView>(&levelData, LevelUIView::StartType::LevelList);
//
// Arguments: a LevelData* (the catalog's record, which outlives the window)
// and optionally the start type (a StartType), which is reported as
// "levelStart". A window opened without a start type reports nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "hud/RestartNudge.h"
#include "level/StartType.h"
#include "windows/BaseView.h"

namespace bt {

class Duck;
class LevelData;
class ParticleGenerator;
struct ChapterTemplate;
namespace ui {
class Button;
class CanvasGroup;
class RectTransform;
class Slider;
class Text;
}  // namespace ui

class LevelUIView : public BaseView {
 public:
  using StartType = bt::StartType;

  /// Display numbers up to this one get hints for free.
  static constexpr int kFreeHintLevels = 5;
  /// Seconds of game time the top bar stays dead after a restart tap.
  static constexpr float kRestartLock = 3;
  /// Height of the star markers below the gauge's centre line, canvas units.
  static constexpr float kMarkerY = -20;
  /// Outcome codes of "levelEnd" sent from the HUD.
  static constexpr int kOutcomeLeft = 2, kOutcomeRestarted = 3, kOutcomeHint = 4;

  /// The level being played (a catalog record).
  LevelData* mData = nullptr;
  ui::Button* restartBtn = nullptr;
  ui::Button* backBtn = nullptr;
  ui::Text* levelText = nullptr;
  /// The gauge bar; its width scales the marker positions.
  ui::RectTransform* starBarTrans = nullptr;
  /// The markers "node_00", "node_01", "node_02"; each has the lit star "star".
  std::vector<Node*> stars;
  /// The water gauge, full at the start and empty at the first threshold.
  ui::Slider* waterCountSlider = nullptr;
  /// Stars the attempt still holds.
  int curStarLevel = 0;
  ui::Button* hintBtn = nullptr;
  /// Video badge on the hint button, shown when the player has no token.
  Node* videoTrans = nullptr;
  /// Token count on the hint button.
  ui::Text* hintNum = nullptr;
  /// The top bar's group: its interactivity switches every button.
  ui::CanvasGroup* group = nullptr;
  /// "sp_top/SkipBtn": wins the level at once after a hint restart.
  ui::Button* skipBtn = nullptr;
  /// "sp_top/an_restart": the restart button's holder, which pulses when the try has stalled.
  Node* restartPulse = nullptr;
  /// Tells when the Duck and the water have stood still long enough for the pulse.
  RestartNudge nudge;

  void Awake() override;
  void Init(const ViewArgs& args) override;
  void Update() override;
  void Close() override;
  void OnDestroy() override;

  /// Follows the emitter's count: moves the gauge and drops a star past each threshold.
  void WaterCountChange();
  void RestartBtnClick();
  void BackBtnClick();
  void HintBtnClick();
  /// Reports the hint and replays the level with its hint script.
  void HintShow();
  /// Wins the level with the stars still held.
  void Skip();
  /// The top bar's lock at success (the seam hud.lockHudTopBar).
  void SetTopBarInteractable(bool interactable);

 private:
  void Unsubscribe();
  /// "levelEnd" with the attempt's time, the outcome and the level's counters.
  void ReportLevelEnd(int outcome);
  void PlaceMarkers(const std::vector<float>& thresholds);
  /// The restart pulse: watches the Duck and the water, scales the button.
  void WatchForStandstill();
  /// The places of the Duck and the live water into places_.
  void GatherPlaces();
  void ShowHintCount();

  // The emitter listened to: a hint restart opens the next HUD over a new
  // emitter before this one is gone, so the token must go back to its own.
  WeakRef<ParticleGenerator> emitter_;
  WeakRef<Duck> duck_;
  std::vector<Vec2> places_;  // reused: no allocation per sample once the water flows
  float pulseScale_ = 1;
  Event<>::Token waterToken_ = 0;
  bool hintClicked_ = false;
};

}  // namespace bt
