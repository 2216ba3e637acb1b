#include "editor/EditorScene.h"

#include <algorithm>

#include "editor/EditorUIWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Store.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "level/LevelStage.h"
#include "level/objects/Primitives.h"
#include "mechanisms/LevelObjectPicker.h"
#include "scene/LevelSceneBase.h"
#include "windows/UIManager.h"

namespace bt {

namespace {

// An edited object whose picture (on its node or a child) covers the world
// point, topmost first.
// Colliders do not always cover what an author sees: a portal gate is an
// ellipse with its trigger above and its thin floor below, and a tap on its
// middle hits neither.
Node* EditedObjectDrawnAt(Vec2 world) {
  LevelStage* stage = LevelStage::CurEditStageInst;
  Node* parent = stage ? stage->GameObjParent : nullptr;
  if (!parent || !parent->ActiveInHierarchy()) return nullptr;
  for (size_t i = parent->ChildCount(); i-- > 0;) {
    Node* n = parent->GetChild(i);
    if (!n->ActiveInHierarchy() || n->IsDestroyPending() || !n->GetComponent<Primitives>()) continue;
    if (!ui::ExecuteEvents::GetEventHandler<ui::IPointerClickHandler>(n)) continue;
    // The picture may sit on a child: a container's glass is one node, its
    // three thin walls others, and a tap inside it hits no wall.
    for (SpriteRenderer* sprite : n->GetComponentsInChildren<SpriteRenderer>()) {
      if (!sprite->Enabled()) continue;
      Node* drawn = sprite->node();
      if (sprite->LocalBounds().Contains(drawn->InverseTransformPoint(world))) return n;
    }
  }
  return nullptr;
}

// The level-object picker, then the pictures of the edited objects.
Node* PickForEditing(Vec2 screen) {
  Node* hit = PickLevelObject(screen);
  if (hit && ui::ExecuteEvents::GetEventHandler<ui::IPointerClickHandler>(hit)) return hit;
  Camera* cam = Camera::main();
  if (!cam) return hit;
  Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  Node* drawn = EditedObjectDrawnAt({world.x, world.y});
  return drawn ? drawn : hit;
}

}  // namespace

std::string EditorScene::DefaultLevelFolder() { return (Store::DataDir() / "levels").generic_string(); }

std::string EditorScene::levelFilePath() const {
  if (!commandLineFolder.empty()) return commandLineFolder;
  return Store::GetString(kLevelPathKey, DeafultLevelPath);
}

void EditorScene::SetLevelFilePath(const std::string& path) {
  // The author chose this folder in the editor itself: it replaces the one
  // the editor was started with for the rest of the run.
  commandLineFolder.clear();
  Store::SetString(kLevelPathKey, path);
  Store::Save();
}

void EditorScene::Awake() {
  PBase::Awake();
  DeafultLevelPath = DefaultLevelFolder();
  Inst = this;
  FitCamera();
}

void EditorScene::Start() {
  // Edited objects take the pointer through their colliders or, where those
  // leave gaps, through their own picture.
  ui::EventSystem::Get().SetWorldPicker(PickForEditing);
  LevelStage::LoadAllObjToEditing("");
  editorUi = UIManager::OpenWindow<EditorUIWindow>();
}

void EditorScene::Update() { FitCamera(); }

void EditorScene::FitCamera() {
  MainCameraAdjust();
  if (!showWidenedArea) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  // The corners lie one unit outside the screen on each axis; grow the view
  // until both axes show them, with a little room to grab what sits there.
  float aspect = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
  float grow = std::max(1.0f, 1.0f / std::max(aspect, 0.01f)) + kEditMargin;
  cam->orthographicSize += grow;
}

void EditorScene::OnDestroy() {
  if (Inst == this) Inst = nullptr;
}

void RegisterEditorScene() {
  Engine::Get().RegisterScene(EditorScene::kSceneName, [] {
    CreateLevelSceneBase();
    Node* controller = Node::Create(EditorScene::kSceneName);
    controller->AddComponent<EditorScene>();
  });
}

}  // namespace bt
