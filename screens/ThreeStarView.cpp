/*
 * Offers a rewarded video in exchange for a full star count, then hands the level data on to the
 * result window. Awake finds the buttons and binds the card; Init takes the level, lights the
 * earned stars and hooks up the clicks. From there either Decline, or Collect followed by Reward,
 * leads to the result, and done_ lets only the first of the two through.
 */
#include "screens/ThreeStarView.h"

#include <string>

#include "ads/CorvidSdk.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "level/LevelData.h"
#include "screens/ResultView.h"
#include "windows/DelayToDo.h"
#include "windows/UIManager.h"

namespace bt {

void ThreeStarView::Awake() {
  collectBtn = Find<ui::Button>("collectBtn");
  closeBtn = Find<ui::Button>("NoBtn");
  if (!collectBtn || !closeBtn) Log::Error("<color=red>ThreeStarView: the template lacks collectBtn or NoBtn</color>");
  card_.BindPanel(node(), node()->Find("Panel"),
                  {node()->Find("StarControl"), collectBtn ? collectBtn->node() : nullptr,
                   closeBtn ? closeBtn->node() : nullptr});
}

void ThreeStarView::LateUpdate() { card_.Apply(); }

void ThreeStarView::Init(const ViewArgs& args) {
  card_.Apply();  // the window is fitted by now
  if (LevelData* const* d = args.Get<LevelData*>(0)) data = *d;
  if (!data) Log::Error("<color=red>ThreeStarView: opened without a level</color>");
  int stars = data ? data->starNum : 0;
  // Two earned stars light StarControl/star0/star0 and StarControl/star1/star1; the cap keeps a
  // larger count from looking past the last star.
  for (int i = 0; i < stars && i < LevelData::MaxStarNum; ++i) {
    std::string n = std::to_string(i);
    if (Node* star = node()->Find("StarControl/star" + n + "/star" + n)) star->SetActive(true);
  }
  // The gold button breathes to draw the eye.
  if (collectBtn)
    DOScale(collectBtn->node(), 1.06f, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  if (closeBtn) closeBtn->onClick.Add([this] { Decline(); });
  if (collectBtn) collectBtn->onClick.Add([this] { Collect(); });
}

void ThreeStarView::Decline() {
  if (done_) return;
  done_ = true;
  node()->SetActive(false);
  if (data) UIManager::OpenWindow<ResultView>(data);
  Close();
}

void ThreeStarView::Collect() {
  if (done_) return;
  // The video's callback may come after this window is gone, so it holds a weak reference and then
  // does nothing.
  WeakRef<ThreeStarView> self(this);
  Corvid::Sdk::showVideo([self](AdState state) {
    // Only a video watched to the end pays; an error, a close or a click
    // leaves the offer open.
    if (state != AdState::SUCC) return;
    if (ThreeStarView* v = self.Get()) v->Reward();
  });
}

void ThreeStarView::Reward() {
  if (done_) return;
  // Set before the delay starts, so a tap on NoBtn during those 0.1 s cannot open a second result
  // window.
  done_ = true;
  StaticUtils::DelayToDo(this, kRewardDelay, [this] {
    if (data) {
      data->starNum = LevelData::MaxStarNum;
      UIManager::OpenWindow<ResultView>(data);
    }
    Close();
  });
}

}  // namespace bt
