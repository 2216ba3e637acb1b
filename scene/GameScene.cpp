#include "scene/GameScene.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "level/Seams.h"
#include "platform/sound/Common.h"
#include "platform/sound/Voice.h"
#include "profile/UserModel.h"
#include "scene/LevelSceneBase.h"
#include "scene/OutScreenCatcher.h"
#include "windows/QuitView.h"
#include "windows/UIManager.h"

namespace bt {

GameScene* GameScene::scene = nullptr;

void GameScene::Awake() {
  PBase::Awake();
  Screen::SetTargetFrameRate(60);
  scene = this;
  FitToScreen();

  Seams::Scene& seams = Seams::Get().scene;
  seams.gameSuccess.Set([](LevelData& data) {
    if (scene) scene->GameSuccess(data);
  });
  seams.restartLevel.Set([](LevelData& data, StartType startType, std::string_view location) {
    if (scene) scene->ShowCBRestart(data, startType, location);
  });
}

void GameScene::OnDestroy() {
  if (scene != this) return;
  scene = nullptr;
  Seams::Scene& seams = Seams::Get().scene;
  seams.gameSuccess.Clear();
  seams.restartLevel.Clear();
}

void GameScene::Update() {
  if (Screen::width() != fittedWidth_ || Screen::height() != fittedHeight_) FitToScreen();
  if (!firstFrameDone_) {
    firstFrameDone_ = true;
    OpenFirstWindow();
    Voice::PlayNewBgMusic("BGM:bg");
  }
  QuitView::OpenOnBackKey();
}

void GameScene::FitToScreen() {
  fittedWidth_ = Screen::width();
  fittedHeight_ = Screen::height();
  MainCameraAdjust();
  OutScreenDestroy();
}

void GameScene::OutScreenDestroy() {
  Vec3 corner = ScreenLeftDown + Vec3{1, 1, 0};
  if (Camera* cam = Camera::main()) corner = cam->ScreenToWorldPoint({0, 0, kCornerDepth});
  Node* catcher = node()->FindChild("DestroyOutScreen");
  if (!catcher) {
    catcher = Node::Create("DestroyOutScreen", node());
    auto* box = catcher->AddComponent<BoxCollider2D>();
    box->SetSize({1000, 1});
    box->SetTrigger(true);
    catcher->AddComponent<OutScreenCatcher>();
  }
  // A taller screen shows more below the old strip: it follows the view's
  // bottom edge, so it never lies inside the view.
  catcher->SetPosition({corner.x, corner.y - kCatcherDrop, 0});
}

void GameScene::OpenFirstWindow() {
  Seams& seams = Seams::Get();
  switch (firstScreen) {
    case FirstScreen::Home:
      if (seams.screens.openHomeView) {
        seams.screens.openHomeView();
        break;
      }
      // Without a home window the player would face an empty screen: start
      // the level the home window's start button would have started.
      [[fallthrough]];
    case FirstScreen::LastLevel: PlayLatelyLevel(StartType::Home); break;
    case FirstScreen::Nothing: break;
  }
  if (auto notice = seams.startup.notice.Take()) notice();
}

bool GameScene::PlayLatelyLevel(StartType startType) {
  UserModel& user = UserModel::Inst();
  LevelData* data = user.GetLevelData(user.latelyLevel());
  if (!data) data = user.GetLevelData(int32_t{0});
  if (!data) {
    Log::Error("<color=red>no level to play: the level pack \"LevelConfig/OfficialJson\" is missing or empty</color>");
    return false;
  }
  PlayLevel(*data, startType);
  return true;
}

void GameScene::PlayLevel(LevelData& data, StartType startType) {
  FitToScreen();
  LevelLoad load = LevelStage::Create(data);
  if (!load.ok()) Log::Error("<color=red>level " + data.key + " did not load fully: " + load.error + "</color>");
  if (auto& open = Seams::Get().hud.openLevelUIView) open(data, startType);
  else UserModel::Inst().SetLatelyLevel(data.key);
}

void GameScene::ShowBlack(std::function<void()> call, std::function<void()> startCall,
                          std::function<void()> transEndCall, const std::string& cue) {
  if (UIManager* manager = UIManager::GetInst(false)) {
    manager->ShowBlack(std::move(call), std::move(startCall), std::move(transEndCall), cue);
    return;
  }
  // The UI root could not be built (logged by the manager): the level still
  // changes, at once and in the transition's order.
  if (call) call();
  if (startCall) startCall();
  if (transEndCall) transEndCall();
}

void GameScene::ShowCBRestart(LevelData& data, StartType startType, std::string_view loaction) {
  RestartGame(data, startType);
}

void GameScene::RestartGame(LevelData& data, StartType startType) {
  if (!LevelStage::CurStageInst) return;
  LevelData* d = &data;
  // A lost level says so while the curtain falls, so the restart never comes
  // as a silent black; the transition's timing stays the same.
  bool lost = startType == StartType::LevelAutoRestart;
  if (lost) Common::PlayClip(kFailClip);
  ShowBlack(
      [] {
        Seams::Get().hud.closeLevelUIView();
        LevelStage::DestroyWorld(false);
      },
      [this, d, startType] { PlayLevel(*d, startType); }, {}, lost ? kFailCue : "");
}

void GameScene::GameSuccess(LevelData& data) {
  if (auto& won = Seams::Get().screens.levelWon) won(data);
  Log::Info("<color=green>level " + data.key + " won with " + std::to_string(data.starNum) + " stars</color>");
  LevelData* d = &data;
  Engine::Get().Delays().Delay(this, kResultDelay, [this, d] { ShowResult(*d); });
}

void GameScene::ShowResult(LevelData& data) {
  Seams& seams = Seams::Get();
  auto& open = data.starNum == LevelData::MaxStarNum ? seams.screens.openResultView : seams.screens.openThreeStarView;
  if (open) {
    open(data);
    LevelStage::DestroyWorld(false);
    seams.hud.closeLevelUIView();
    return;
  }
  // No result window: keep the grade and go straight on to the next level,
  // so a win is never lost and the game never stops on an empty screen.
  UserModel& user = UserModel::Inst();
  user.SavePassLevel(data.key, std::clamp(data.starNum, 1, LevelData::MaxStarNum));
  // The catalog's records live as long as the profile; the one handed in may not.
  LevelData* next = user.IsLastLevel(data.key) ? user.GetLevelData(data.key) : user.GetLevelData(data.jsonIndex + 1);
  if (!next) next = &data;
  Log::Info("<color=green>level " + data.key + " passed; next " + next->key + "</color>");
  ShowBlack(
      [] {
        Seams::Get().hud.closeLevelUIView();
        LevelStage::DestroyWorld(false);
      },
      [this, next] { PlayLevel(*next, StartType::LevelNext); });
}

void RegisterGameScene(FirstScreen first) {
  Engine::Get().RegisterScene("GameScene", [first] {
    CreateLevelSceneBase();
    Node* controller = Node::Create("GameScene");
    controller->AddComponent<GameScene>()->firstScreen = first;
  });
}

}  // namespace bt
