/*
 * Runs the window shown after a won level, from saving the pass to moving on to another window.
 * Awake binds the template's nodes and hides the buttons; Init saves the pass and starts a chain
 * of delayed steps, each scheduling the next, that ends by showing them. show_ is the chain's
 * lifetime token: callbacks hold it weakly, so resetting it ends the chain. leaving_ lets only the
 * first exit through. Close stops the chain and brings the music back.
 */
#include "screens/ResultView.h"

#include <string>

#include "ads/ADSManager.h"
#include "ads/AdsControl.h"
#include "content/ChapterTemplate.h"
#include "content/LevelTemplate.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hud/LevelUIView.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "level/Seams.h"
#include "platform/sound/Common.h"
#include "platform/sound/Voice.h"
#include "profile/ChapterModel.h"
#include "profile/UserModel.h"
#include "profile/Utils.h"
#include "screens/HomeView.h"
#include "screens/LevelListView.h"
#include "windows/DelayToDo.h"
#include "windows/UIManager.h"

namespace bt {

void ResultView::Awake() {
  homeBtn = Find<ui::Button>("Top/btn_back");
  levelBtn = Find<ui::Button>("Panel/Button/btn_List");
  levelText = Find<ui::Text>("Panel/tx_level");
  nextBtn = Find<ui::Button>("Panel/Button/btn_next");
  restartBtn = Find<ui::Button>("Panel/Button/btn_restart");
  starTrans = node()->Find("Panel/StarControl");
  allstarText = Find<ui::Text>("Top/StarNum/Text");
  lahua = node()->Find("lahua");
  turntableBtn = Find<ui::Button>("Panel/turntableBtn");
  videoIcon = node()->Find("Panel/turntableBtn/videoIcon");
  BtnsTrans = node()->Find("Panel/Button");

  if (homeBtn) homeBtn->onClick.Add([this] { GoHome(); });
  if (levelBtn) levelBtn->onClick.Add([this] { BackToList(); });
  if (restartBtn) restartBtn->onClick.Add([this] { Replay(); });
  if (nextBtn) nextBtn->onClick.Add([this] { NextLevel(); });

  // Nothing can be pressed until the star show is over.
  if (BtnsTrans) BtnsTrans->SetActive(false);
  if (turntableBtn) turntableBtn->node()->SetActive(false);
  // The home button sits under Top, outside Panel/Button, so hiding that group does not cover it.
  if (homeBtn) homeBtn->node()->SetActive(false);
  if (!BtnsTrans || !homeBtn) Log::Error("<color=red>ResultView: the template lacks Panel/Button or Top/btn_back</color>");

  card_.BindPanel(node(), node()->Find("Panel"), {});

  // Every third result window offers the direct advertising component's interstitial.
  if (AdsControl* ads = AdsControl::Instance) ads->showAds();
}

void ResultView::LateUpdate() { card_.Apply(); }

void ResultView::Init(const ViewArgs& args) {
  card_.Apply();  // the window is fitted by now
  // A missing argument leaves mData as it was, and a null level pointer is copied into it; the
  // check below catches both.
  if (LevelData* const* data = args.Get<LevelData*>(0)) mData = *data;
  if (!mData) {
    // Without a level there is nothing to record; let the player out at once.
    Log::Error("<color=red>ResultView: opened without a level</color>");
    // Of the four exits only GoHome works here: the others return at once while mData is null.
    ShowButtons();
    return;
  }
  UserModel& user = UserModel::Inst();
  const std::string& key = mData->key;

  // 1. Record the pass, then report it with the counters the pass just wrote.
  user.SavePassLevel(key, mData->starNum);
  Seams::Get().analytics.track("levelEnd", {mData->gameTime, 1, UserModel::LSPlayLevelCount(key), mData->starNum,
                                            std::to_string(UserModel::GetFirstPassPlayCount(key)) + ";" +
                                                std::to_string(UserModel::GetFirstThreeStarCount(key))});

  // 2. Texts.
  if (user.IsLastLevel(key))
    if (auto* next = Find<ui::Text>("Panel/Button/btn_next/@next"))
      next->text = Utils::GetString("@finish").value_or(next->text);
  if (levelText) {
    int number = mData->baseData ? mData->baseData->index : 0;
    // With a catalog entry of index 12 the text is "@level" filled with 12, or the key if that
    // string is missing. Without an entry it is the key.
    levelText->text = mData->baseData ? Utils::GetString("@level", number).value_or(key) : key;
  }
  if (allstarText)
    allstarText->text =
        std::to_string(user.GetStarCount()) + "/" + std::to_string(LevelTemplate::Dic().size() * 3);

  // 3. The show, the jingle, and the music back after it.
  StartStarShow();
  Common::PlaySoundEffect("SFX:win");
  Voice::PauseBackMusic();
  // Close starts the music itself, so leaving before the pause is over does not depend on this
  // delay.
  StaticUtils::DelayToDo(this, kMusicPause, [] { Voice::PlayBgMusic(); });
}

void ResultView::StartStarShow() {
  show_ = std::make_shared<Show>();
  ShowStarStep(0);
}

// Each step waits on the window manager's object, so the show is not tied
// to this window; the window being gone (closed or not) ends it.
void ResultView::ShowStarStep(int i) {
  if (!show_) return;
  UIManager* manager = UIManager::GetInst(false);
  Component* owner = manager ? static_cast<Component*>(manager) : this;
  // The delay can outlive the window, so the callback holds no raw pointer to it. self is empty
  // once the view is destroyed; show expires as soon as Close resets show_, even if the view still
  // exists.
  WeakRef<ResultView> self(this);
  std::weak_ptr<Show> show = show_;
  int stars = mData ? mData->starNum : 0;
  // With 3 stars, stars 0, 1 and 2 appear at 0.5, 1.0 and 1.5 seconds, then i = 3 goes straight to
  // FinishShow and the buttons follow at 2.0, or at 3.5 after an interstitial. With 0 stars
  // FinishShow runs at once, still inside Init.
  if (i < stars) {
    // Each step overwrites pending with its own delay, so Close has just one to cancel.
    show_->pending = StaticUtils::DelayToDo(owner, kStarInterval, [self, show, i] {
      ResultView* v = self.Get();
      if (!v || show.expired()) return;
      v->ShowStar(i);
      v->ShowStarStep(i + 1);
    });
    return;
  }
  FinishShow();
}

void ResultView::ShowStar(int i) {
  // Indices start at 0, so the first star is "node0/star0". If the node is missing, the sound and
  // vibration still play.
  std::string n = std::to_string(i);
  Node* star = starTrans ? starTrans->Find("node" + n + "/star" + n) : nullptr;
  if (star) {
    star->SetActive(true);
    // A pop: from nothing past full size and back.
    star->SetLocalScale({0.2f, 0.2f, 1});
    DOScale(star, 1.0f, 0.35f).SetEase(Ease::OutBack);
  }
  Common::PlaySoundEffect("SFX:star");
  Common::PlayVibration(3);
}

void ResultView::FinishShow() {
  if (lahua) lahua->SetActive(true);
  bool adShown = ADSManager::ShowChartBoost(CBLoaction::LevelEnd);
  UIManager* manager = UIManager::GetInst(false);
  Component* owner = manager ? static_cast<Component*>(manager) : this;
  WeakRef<ResultView> self(this);
  std::weak_ptr<Show> show = show_;
  show_->pending = StaticUtils::DelayToDo(owner, adShown ? kButtonsDelayAfterAd : kButtonsDelay, [self, show] {
    if (ResultView* v = self.Get(); v && !show.expired()) v->ShowButtons();
  });
}

void ResultView::ShowButtons() {
  if (BtnsTrans) {
    BtnsTrans->SetActive(true);
    BtnsTrans->SetLocalScale({0.6f, 0.6f, 1});
    DOScale(BtnsTrans, 1.0f, 0.3f).SetEase(Ease::OutBack);
  }
  if (homeBtn) homeBtn->node()->SetActive(true);
}

bool ResultView::ButtonsShown() const { return BtnsTrans && BtnsTrans->ActiveSelf(); }

void ResultView::NextLevel() {
  if (!mData || leaving_) return;
  UserModel& user = UserModel::Inst();
  LevelData* next = user.IsLastLevel(mData->key) ? nullptr : user.GetLevelData(mData->jsonIndex + 1);
  if (next) {
    std::string here = mData->baseData ? mData->baseData->chapterId : "";
    std::string there = next->baseData ? next->baseData->chapterId : "";
    // A level in the same chapter opens without asking ChapterModel; one in another chapter needs
    // ChapterIsOpen above 0.
    if (there == here || ChapterModel::ChapterIsOpen(there) <= 0) {
      // Set only on this branch: BackToList below tests the same flag and would do nothing if it
      // were already true.
      leaving_ = true;
      WeakRef<ResultView> self(this);
      UIManager::ShowBlackOrNow(
          [self, next] {
            // The stage is built before the level window opens on it. A load error is logged and
            // the window opens all the same.
            LevelLoad load = LevelStage::Create(*next);
            if (!load.ok())
              Log::Error("<color=red>level " + next->key + " did not load fully: " + load.error + "</color>");
            UIManager::OpenWindow<LevelUIView>(next, LevelUIView::StartType::LevelNext);
            if (ResultView* v = self.Get()) v->Close();
          },
          {}, {});
      return;
    }
  }
  // The last level, or the next one opens a chapter still closed.
  BackToList();
}

void ResultView::BackToList() {
  if (!mData || leaving_) return;
  leaving_ = true;
  const ChapterTemplate* chapter = mData->baseData ? ChapterTemplate::Tem(mData->baseData->chapterId) : nullptr;
  // Without a known chapter the list opens on the first one, or gets null when there are no
  // chapters at all.
  if (!chapter) chapter = ChapterTemplate::Dic().empty() ? nullptr : &*ChapterTemplate::Dic().begin();
  UIManager::OpenWindow<LevelListView>(chapter);
  Close();
}

void ResultView::Replay() {
  if (!mData || leaving_) return;
  leaving_ = true;
  // Copied out of the window so that the callback can rebuild the level even if the view is gone
  // by then.
  LevelData* data = mData;
  WeakRef<ResultView> self(this);
  UIManager::ShowBlackOrNow(
      [self, data] {
        LevelLoad load = LevelStage::Create(*data);
        if (!load.ok()) Log::Error("<color=red>level " + data->key + " did not load fully: " + load.error + "</color>");
        if (ResultView* v = self.Get()) v->Close();
        UIManager::OpenWindow<LevelUIView>(data, LevelUIView::StartType::SuccessRestart);
      },
      {}, {});
}

void ResultView::GoHome() {
  if (leaving_) return;
  leaving_ = true;
  UIManager::OpenWindow<HomeView>();
  Close();
}

void ResultView::Close() {
  if (IsClosed()) return;
  // Outside a frame the base close destroys the window at once: finish first.
  if (show_) Engine::Get().Delays().Cancel(show_->pending);
  // Reset after Cancel, which still reads pending through it.
  show_.reset();
  Voice::PlayBgMusic();
  BaseView::Close();
}

}  // namespace bt
