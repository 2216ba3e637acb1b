// The result window of a won level: records the pass, reports the level's
// end, shows the earned stars one by one, then offers next level, replay,
// the level list and home.
//
//   UIManager::OpenWindow<ResultView>(&levelData);   // starNum and gameTime set by the level
#pragma once

#include <cstdint>
#include <memory>

#include "screens/CardPlacement.h"
#include "windows/BaseView.h"

namespace bt {

class LevelData;
namespace ui {
class Button;
class Text;
}  // namespace ui

class ResultView : public BaseView {
 public:
  /// Seconds of game time before each star of the show.
  static constexpr float kStarInterval = 0.5f;
  /// Wait after the stars before the buttons, without and with an interstitial.
  static constexpr float kButtonsDelay = 0.5f, kButtonsDelayAfterAd = 2;
  /// Seconds of game time the music stays paused for the win jingle.
  static constexpr float kMusicPause = 4;

  /// "Top/btn_back".
  ui::Button* homeBtn = nullptr;
  /// "Panel/Button/btn_List".
  ui::Button* levelBtn = nullptr;
  ui::Text* levelText = nullptr;
  ui::Button* nextBtn = nullptr;
  ui::Button* restartBtn = nullptr;
  /// The finished level (a catalog record).
  LevelData* mData = nullptr;
  /// "Panel/StarControl": the stars "node" + i + "/star" + i.
  Node* starTrans = nullptr;
  /// "Top/StarNum/Text".
  ui::Text* allstarText = nullptr;
  /// The celebration, shown when the stars are out.
  Node* lahua = nullptr;
  /// The prize-wheel button: hidden, nothing shows it.
  ui::Button* turntableBtn = nullptr;
  Node* skinRenderer = nullptr;
  ui::Button* skinBtn = nullptr;
  int aniIndex = 0;
  Node* videoIcon = nullptr;
  /// "Panel/Button": the next, replay and list buttons.
  Node* BtnsTrans = nullptr;

  void Awake() override;
  void Init(const ViewArgs& args) override;
  void LateUpdate() override;
  void Close() override;

  /// True once the star show has shown the buttons.
  bool ButtonsShown() const;

  void NextLevel();
  void BackToList();
  void Replay();
  void GoHome();

 private:
  // The star show runs on the window manager's object; this is the step
  // waiting now, so Close can stop it wherever it is.
  struct Show {
    uint64_t pending = 0;
  };
  void StartStarShow();
  void ShowStarStep(int i);
  void ShowStar(int i);
  void FinishShow();
  void ShowButtons();
  std::shared_ptr<Show> show_;
  bool leaving_ = false;
  // The card keeps the finished level's Duck and tub in view.
  CardPlacement card_;
};

}  // namespace bt
