// The three-star offer after a pass with fewer than three stars: watch a
// rewarded video to raise the result to three stars, or decline and see the
// result as earned.
//
//   UIManager::OpenWindow<ThreeStarView>(&levelData);
#pragma once

#include "screens/CardPlacement.h"
#include "windows/BaseView.h"

namespace bt {

class LevelData;
namespace ui {
class Button;
}

class ThreeStarView : public BaseView {
 public:
  /// Seconds of game time between the video's reward and the result window.
  static constexpr float kRewardDelay = 0.1f;

  /// "collectBtn": the video.
  ui::Button* collectBtn = nullptr;
  /// "NoBtn": the result as earned.
  ui::Button* closeBtn = nullptr;
  LevelData* data = nullptr;

  void Awake() override;
  void Init(const ViewArgs& args) override;
  void LateUpdate() override;

  void Decline();
  void Collect();

 private:
  void Reward();
  bool done_ = false;
  // The card (its panel, stars and buttons) keeps the Duck and tub in view.
  CardPlacement card_;
};

}  // namespace bt
