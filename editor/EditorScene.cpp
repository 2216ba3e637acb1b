#include "editor/EditorScene.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "editor/EditorUIWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LiquidRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/store/Store.h"
#include "level/LevelStage.h"
#include "level/objects/Primitives.h"
#include "mechanisms/LevelObjectPicker.h"
#include "screens/core/UIManager.h"

#ifndef BRIMTIDE_SOURCE_LEVELS
#define BRIMTIDE_SOURCE_LEVELS ""
#endif

namespace bt {

namespace {

// An edited object whose own picture covers the world point, topmost first.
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
    auto* sprite = n->GetComponent<SpriteRenderer>();
    if (!sprite || !sprite->Enabled()) continue;
    if (sprite->LocalBounds().Contains(n->InverseTransformPoint(world))) return n;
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

std::string EditorScene::DefaultLevelFolder() {
  std::error_code ec;
  std::filesystem::path source = BRIMTIDE_SOURCE_LEVELS;
  if (!source.empty() && std::filesystem::is_directory(source, ec)) return source.generic_string();
  return (Store::DataDir() / "EditorLevels").generic_string();
}

std::string EditorScene::levelFilePath() const {
  return Store::GetString(kLevelPathKey, DeafultLevelPath);
}

void EditorScene::SetLevelFilePath(const std::string& path) {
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
    Node* camNode = Node::Create("Main Camera");
    camNode->tag = "MainCamera";
    camNode->SetPosition({0, 0, -10});
    auto* cam = camNode->AddComponent<Camera>();
    cam->orthographicSize = 20;
    cam->backgroundColor = {0.78f, 0.90f, 0.96f, 1};
    // The water's drops are drawn as one body of liquid by this plane's
    // renderer; the controller's set-up finds it by its tag.
    Node* plane = Node::Create("MetaballPlane");
    plane->tag = "MetaballPlane";
    plane->AddComponent<LiquidRenderer>();
    Node* controller = Node::Create(EditorScene::kSceneName);
    controller->AddComponent<EditorScene>();
  });
}

}  // namespace bt
