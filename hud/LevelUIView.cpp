/*
 * Runs the HUD over a level: it shows the level's name, hints and remaining stars, and handles
 * restart, back, hint and skip. Awake binds the controls, then Init attaches a level and
 * subscribes to the water emitter, whose events drain the slider and put out stars. Update keeps
 * the level clock and pulses the restart button when a try seems stuck. Buttons report the end of
 * the try and then hand over to the scene, the stage or another window. Most handlers do nothing
 * until Init has received a level, and any control may be null.
 */
#include "hud/LevelUIView.h"

#include <algorithm>

#include "ads/ADSManager.h"
#include "content/ChapterTemplate.h"
#include "content/LevelTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "level/GameState.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "level/Seams.h"
#include "mechanisms/hints/HintView.h"
#include "profile/UserModel.h"
#include "profile/Utils.h"
#include "scene/GameScene.h"
#include "water/Duck.h"
#include "water/DynamicParticle.h"
#include "water/ParticleGenerator.h"
#include "windows/DelayToDo.h"
#include "windows/UIManager.h"

namespace bt {

namespace {

// Every window of the level flow finds its controls the same way; a
// template that lacks one is an authoring fault worth a line in the log,
// and the HUD keeps working without that control.
template <class T>
T* Bind(const BaseView& view, const char* path) {
  T* c = view.Find<T>(path);
  if (!c) Log::Error("<color=red>LevelUIView: no " + std::string(path) + " in the window template</color>");
  return c;
}

}  // namespace

void LevelUIView::Awake() {
  restartBtn = Bind<ui::Button>(*this, "sp_top/an_restart/btn_restart");
  backBtn = Bind<ui::Button>(*this, "sp_top/btn_stop");
  levelText = Bind<ui::Text>(*this, "sp_top/tx_level");
  starBarTrans = Bind<ui::RectTransform>(*this, "sp_top/pl/StarControl");
  if (starBarTrans) {
    for (int i = 0; i < LevelData::MaxStarNum; ++i) {
      Node* marker = starBarTrans->node()->Find("node_0" + std::to_string(i));
      if (!marker) Log::Error("<color=red>LevelUIView: no star marker node_0" + std::to_string(i) + "</color>");
      // A missing marker is stored as null rather than skipped, so that index i always means star
      // i; users of the list check for null.
      stars.push_back(marker);
    }
    waterCountSlider = Find<ui::Slider>(starBarTrans->node(), "TimeSlider");
  }
  hintBtn = Bind<ui::Button>(*this, "sp_top/HintBtn");
  videoTrans = node()->Find("sp_top/HintBtn/video");
  hintNum = Bind<ui::Text>(*this, "sp_top/HintBtn/Num");
  group = Bind<ui::CanvasGroup>(*this, "sp_top");
  skipBtn = Bind<ui::Button>(*this, "sp_top/SkipBtn");
  restartPulse = node()->Find("sp_top/an_restart");

  if (restartBtn) restartBtn->onClick.Add([this] { RestartBtnClick(); });
  if (backBtn) backBtn->onClick.Add([this] { BackBtnClick(); });
  ShowHintCount();
}

void LevelUIView::ShowHintCount() {
  int32_t tokens = UserModel::Inst().HintCount();
  if (tokens <= 0) return;  // the template's look: video badge on, count off
  if (videoTrans) videoTrans->SetActive(false);
  if (hintNum) {
    hintNum->node()->SetActive(true);
    // A positive count replaces the video badge with the number of hints in hand, matching
    // HintBtnClick, which plays a video only when no hints are left.
    hintNum->text = std::to_string(tokens);
  }
}

void LevelUIView::Init(const ViewArgs& args) {
  // Without a level argument mData stays null and Init stops before any click handler for hint or
  // skip is added.
  if (LevelData* const* data = args.Get<LevelData*>(0)) mData = *data;
  if (!mData) {
    Log::Error("<color=red>LevelUIView: opened without a level</color>");
    return;
  }
  // 1. The start is reported only when the opener says how it started.
  const StartType* startType = args.Get<StartType>(1);
  if (startType) Seams::Get().analytics.track("levelStart", {static_cast<int>(*startType)});

  // 2. Profile bookkeeping.
  UserModel& user = UserModel::Inst();
  UserModel::AddLSPlayLevelCount(mData->key);
  UserModel::LSPlayCount += 1;
  user.SetLatelyLevel(mData->key);

  // 3. Label, clock and stars.
  if (levelText) {
    // The label falls back to the level's key when the level has no base row or the "@level" text
    // is not found.
    int number = mData->baseData ? mData->baseData->index : 0;
    levelText->text = mData->baseData ? Utils::GetString("@level", number).value_or(mData->key) : mData->key;
  }
  mData->gameTime = 0;
  const std::vector<float>& thresholds = mData->StarWaterCount();
  // A try starts with every star the level can give and only loses them: three thresholds start at
  // 3. starNum on the level data is kept equal to curStarLevel.
  curStarLevel = mData->starNum = static_cast<int>(thresholds.size());
  PlaceMarkers(thresholds);
  if (waterCountSlider) waterCountSlider->SetValueWithoutNotify(waterCountSlider->maxValue);

  // 4. Hint or skip: the skip button is the second chance a hint restart earns.
  GameScene* scene = GameScene::scene;
  // True only when HintShow has just rebuilt this same level. The empty key is excluded because an
  // empty latelyHintLevel means that no hint was used.
  bool afterHint = scene && !mData->key.empty() && scene->latelyHintLevel == mData->key;
  if (afterHint) {
    if (hintBtn) hintBtn->node()->SetActive(false);
    if (skipBtn) {
      skipBtn->node()->SetActive(true);
      skipBtn->onClick.Add([this] { Skip(); });
    }
  } else {
    if (hintBtn) hintBtn->onClick.Add([this] { HintBtnClick(); });
    if (skipBtn) skipBtn->node()->SetActive(false);
    // Opening a level without a hint restart forgets the earlier hint, so coming back to that
    // level later shows the hint button again.
    if (scene) scene->latelyHintLevel = "";
  }

  // 5. Follow the water.
  Unsubscribe();
  if (ParticleGenerator* emitter = ParticleGenerator::Inst) {
    emitter_ = WeakRef<ParticleGenerator>(emitter);
    waterToken_ = emitter->WaterCountChange.Add([this] { WaterCountChange(); });
  }
}

void LevelUIView::PlaceMarkers(const std::vector<float>& thresholds) {
  float width = starBarTrans ? starBarTrans->rect().width : 0;
  // The first threshold is the full amount of water, and the marker positions use the same scale
  // as the slider in WaterCountChange.
  float full = thresholds.empty() ? 0 : thresholds[0];
  for (size_t i = 0; i < stars.size(); ++i) {
    Node* marker = stars[i];
    if (!marker) continue;
    // A level with fewer thresholds than markers shows only the stars it can give.
    marker->SetActive(i < thresholds.size());
    if (i >= thresholds.size()) continue;
    if (Node* lit = marker->Find("star")) lit->SetActive(true);
    // With thresholds 100, 60, 30 the shares are 0, 0.4 and 0.7, so a bar 200 wide puts the
    // markers at 0, 80 and 140. The slider reads 0.4 when 60 units are poured, just as it reaches
    // the second marker.
    float share = full > 0 ? Mathf::Clamp01((full - thresholds[i]) / full) : 0;
    if (auto* rt = marker->GetComponent<ui::RectTransform>()) rt->anchoredPosition = {width * share, kMarkerY};
  }
}

void LevelUIView::Update() {
  if (mData) mData->gameTime += Time::deltaTime();
  WatchForStandstill();
}

void LevelUIView::WatchForStandstill() {
  // Both the stage and the emitter are looked up afresh each frame, since either may be gone while
  // the HUD is still open.
  LevelStage* stage = LevelStage::CurStageInst;
  ParticleGenerator* emitter = emitter_.Get();
  // A try can only stall once the player has poured and let go, and while it is still on.
  bool watching = mData && stage && stage->gameState() == GameState::Starting && emitter && emitter->WaterCount() > 0 &&
                  !Input::GetMouseButton();
  // Positions are collected only on the frames when Tick asks for a sample, which avoids walking
  // all particles every frame.
  if (nudge.Tick(Time::deltaTime(), Input::GetMouseButtonDown(), watching)) {
    GatherPlaces();
    nudge.Sample(places_);
  }
  float scale = nudge.Scale(Time::unscaledTime());
  // The transform is written only when the scale differs from the last frame's.
  if (restartPulse && scale != pulseScale_) restartPulse->SetLocalScale({scale, scale, 1});
  pulseScale_ = scale;
}

void LevelUIView::GatherPlaces() {
  places_.clear();
  LevelStage* stage = LevelStage::CurStageInst;
  // The search through the stage's children is repeated only until a duck is found; after that the
  // weak reference is used.
  if (!duck_ && stage && stage->GameObjParent)
    duck_ = WeakRef<Duck>(stage->GameObjParent->GetComponentInChildren<Duck>());
  // The duck, if there is one, always comes first, followed by the active particles in list order.
  if (Duck* duck = duck_.Get()) places_.push_back(duck->node()->Position().xy());
  if (ParticleGenerator* emitter = emitter_.Get())
    for (DynamicParticle* p : emitter->particleList)
      if (p && p->node()->ActiveInHierarchy()) places_.push_back(p->node()->Position().xy());
}

void LevelUIView::WaterCountChange() {
  LevelStage* stage = LevelStage::CurStageInst;
  ParticleGenerator* emitter = emitter_.Get();
  // Water that changes before the try starts or after it is decided no longer moves the bar or
  // costs stars.
  if (!mData || !emitter || !stage || stage->gameState() != GameState::Starting) return;
  const std::vector<float>& thresholds = mData->StarWaterCount();
  if (thresholds.empty()) return;
  float full = thresholds[0];
  float water = static_cast<float>(emitter->WaterCount());
  // The bar shows what is left: with 100 as the full amount, 25 units of water give 0.75.
  if (waterCountSlider && full > 0) waterCountSlider->SetValue((full - water) / full);
  // The threshold of the highest star still held is compared. With 100, 60, 30 and three stars, 30
  // units keep the third star and 31 lose it; the next test is against 60. At most one star goes
  // per event, and the last one is never taken here.
  if (curStarLevel >= 2 && curStarLevel - 1 < static_cast<int>(thresholds.size()) &&
      thresholds[curStarLevel - 1] < water) {
    curStarLevel -= 1;
    mData->starNum = curStarLevel;
    // After the decrement curStarLevel is also the index of the star just lost: going from 3 to 2
    // darkens marker 2, the third.
    if (curStarLevel < static_cast<int>(stars.size()) && stars[curStarLevel])
      if (Node* lit = stars[curStarLevel]->Find("star")) lit->SetActive(false);
  }
}

void LevelUIView::ReportLevelEnd(int outcome) {
  if (!mData) return;
  const std::string& key = mData->key;
  // The values are positional: play time, outcome, play count, a constant 0, and one string
  // joining the first-pass and first-three-star counts with a semicolon, such as "3;5".
  Seams::Get().analytics.track("levelEnd", {mData->gameTime, outcome, UserModel::LSPlayLevelCount(key), 0,
                                            std::to_string(UserModel::GetFirstPassPlayCount(key)) + ";" +
                                                std::to_string(UserModel::GetFirstThreeStarCount(key))});
}

void LevelUIView::RestartBtnClick() {
  if (!mData) return;
  if (GameScene* scene = GameScene::scene) scene->ShowCBRestart(*mData, StartType::Restart, "Restart");
  else Log::Error("<color=red>LevelUIView: no game scene to restart the level in</color>");
  ReportLevelEnd(kOutcomeRestarted);
  // A second tap while the curtain falls would start a second restart.
  SetTopBarInteractable(false);
  // The lock is lifted after kRestartLock, so the bar becomes usable again even if this HUD stays
  // open.
  StaticUtils::DelayToDo(this, kRestartLock, [this] { SetTopBarInteractable(true); });
}

void LevelUIView::BackBtnClick() {
  if (!mData) return;
  ReportLevelEnd(kOutcomeLeft);
  // Copied to a local because Close may destroy this view; from there on the method must not touch
  // its members.
  LevelData* data = mData;
  Close();
  LevelStage::DestroyWorld(false);
  // A level without a base row has no chapter, which leads to the home window below.
  const ChapterTemplate* chapter = data->baseData ? ChapterTemplate::Tem(data->baseData->chapterId) : nullptr;
  Seams::Screens& screens = Seams::Get().screens;
  if (chapter && screens.openLevelList) {
    screens.openLevelList(*chapter);
  } else if (auto& home = screens.openHomeView) {
    // No list to go back to (no chapter row, or a build without the list):
    // the home window at least gives the player a way on.
    Log::Warning("LevelUIView: no level list for level " + data->key + "; back to the home window");
    home();
  } else {
    Log::Error("<color=red>LevelUIView: no level list and no home window to go back to</color>");
  }
  // Leaving the level ends the hint's effect, so the next visit offers the hint button and not the
  // skip button.
  if (GameScene* scene = GameScene::scene) scene->latelyHintLevel = "";
}

void LevelUIView::HintBtnClick() {
  if (!mData || hintClicked_) return;
  int number = mData->baseData ? mData->baseData->index : 0;
  // Levels numbered up to kFreeHintLevels show the hint at no cost; a level without a base row
  // counts as number 0.
  if (number > kFreeHintLevels) {
    UserModel& user = UserModel::Inst();
    if (user.HintCount() <= 0) {
      // The HUD may be gone by the time the video callback runs, so the callback holds a weak
      // reference and does nothing if the view no longer exists.
      WeakRef<LevelUIView> self(this);
      ADSManager::PlayVideo(VedioType::Hint, [self] {
        if (LevelUIView* v = self.Get()) v->HintShow();
      });
      return;
    }
    // A hint in hand is spent here, before the flow starts; the video path leaves the count alone.
    user.SetHintCount(user.HintCount() - 1);
  }
  HintShow();
}

void LevelUIView::HintShow() {
  // Checked again although HintBtnClick did so, because a video callback can arrive after another
  // one has already started the flow.
  if (!mData || hintClicked_) return;
  hintClicked_ = true;  // one hint flow per HUD: the button is gone when it reopens
  ReportLevelEnd(kOutcomeHint);
  // The rebuild closes this view, so it works from the level pointer and a weak reference instead
  // of this.
  LevelData* data = mData;
  WeakRef<LevelUIView> self(this);
  auto rebuild = [self, data] {
    LevelLoad load = LevelStage::Create(*data);
    // An incomplete load is logged but does not stop the flow, so the player still gets a HUD over
    // whatever was built.
    if (!load.ok()) Log::Error("<color=red>level " + data->key + " did not load fully: " + load.error + "</color>");
    if (LevelUIView* v = self.Get()) v->Close();
    // Must be set before the new HUD opens: its Init compares this key with the level's to decide
    // between the skip and hint buttons.
    if (GameScene* scene = GameScene::scene) scene->latelyHintLevel = data->key;
    UIManager::OpenWindow<LevelUIView>(data, StartType::HintRestart);
    UIManager::OpenWindow<HintView>();
  };
  UIManager::ShowBlackOrNow([] { LevelStage::DestroyWorld(false); }, rebuild, {});
}

void LevelUIView::Skip() {
  if (UIManager* manager = UIManager::GetInst(true)) manager->CloseOpenedWindow<HintView>();
  // Skipping goes through the stage's ordinary success state, after the hint window has been
  // closed.
  if (LevelStage* stage = LevelStage::CurStageInst) stage->SetGameState(GameState::Success);
}

void LevelUIView::SetTopBarInteractable(bool interactable) {
  if (group) group->interactable = interactable;
}

void LevelUIView::Unsubscribe() {
  // The weak reference yields null once the emitter is gone, and the token is then simply dropped.
  // Clearing emitter_ makes repeated calls harmless, as when Close is followed by OnDestroy.
  if (ParticleGenerator* emitter = emitter_.Get()) emitter->WaterCountChange.Remove(waterToken_);
  emitter_ = nullptr;
}

void LevelUIView::Close() {
  // Outside a frame the base close destroys the window at once: let go first.
  Unsubscribe();
  BaseView::Close();
}

// Covers a window destroyed without going through Close, whose handler would otherwise stay on the
// emitter with a dangling this.
void LevelUIView::OnDestroy() { Unsubscribe(); }

}  // namespace bt
