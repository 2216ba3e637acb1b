/*
 * Runs the level editor's main window: palette drags become new objects, and those objects can be
 * moved, selected, played, undone, saved and exported. The level itself lives in
 * LevelStage::CurEditStageInst; its GetJson() text is what the undo history, the unsaved-changes
 * check and the saved file work with. Undo, redo and loading go through Restore, which tears the
 * world down, rebuilds it from such a text and attaches the editing listeners again. Awake has to
 * find the nodes and hook up the handlers first. While playing_ is set, palette pulls, selection,
 * undo, loading and saving are turned away.
 */
#include "editor/EditorUIWindow.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "editor/EditorData.h"
#include "editor/EditorLayout.h"
#include "editor/EditorListWindow.h"
#include "editor/EditorScene.h"
#include "editor/EditorTransformBorder.h"
#include "editor/EditorUi.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ParseNumber.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "format/LevelLimits.h"
#include "level/LevelStage.h"
#include "level/StageBackdrop.h"
#include "level/StageThumbnail.h"
#include "level/factory/EntitiesFactory.h"
#include "level/objects/ObjType.h"
#include "level/objects/Primitives.h"
#include "mechanisms/Portal.h"
#include "mechanisms/TriggerObj.h"
#include "mechanisms/hints/HintObj.h"
#include "mechanisms/hints/QuickHint.h"
#include "screens/RenderTexManager.h"
#include "water/ParticleGenerator.h"
#include "windows/DelayToDo.h"
#include "windows/UGUIEvent.h"
#include "windows/UIManager.h"
#include "windows/UiUtils.h"

namespace bt {

namespace {

// A saved file as the on-screen message names it: its folder and name, so the
// note stays short however deep the level folder is (the log keeps the whole path).
std::string ShortPath(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path().filename();
  // "/data/levels/1001.json" becomes ".../levels/1001.json"; a bare "1001.json" has no folder and
  // is returned as it is.
  return folder.empty() ? file.filename().string() : (".../" / folder / file.filename()).string();
}

constexpr Color kPlayTint{0.30f, 0.80f, 0.35f, 1};
constexpr Color kEditTint{0.90f, 0.30f, 0.30f, 1};

// A whole decimal number with nothing around it; nullopt otherwise.
std::optional<int> ParseWhole(const std::string& text) { return ParseNumber<int>(text); }

// Accepts null, so nodes the template may lack can be passed without a check at each call.
void SetShown(Node* n, bool on) {
  if (n) n->SetActive(on);
}

// Gives the object linked to a portal or trigger, and null for other kinds. AttachEditing ignores
// null, so the result can be passed straight on.
Primitives* PartnerOf(Primitives* obj) {
  if (auto* portal = dynamic_cast<Portal*>(obj)) return portal->other.Get();
  if (auto* trigger = dynamic_cast<TriggerObj*>(obj)) return trigger->needTriggerObj.Get();
  return nullptr;
}

// Without a QuickHint instance the text is dropped, so only what is also logged leaves a trace.
void QuickMessage(const std::string& text) {
  if (QuickHint* hint = QuickHint::Inst()) hint->AddContent(text, QuickHint::PosOffset::Middel);
}

// A field's text that stops an operation: logged and shown.
void Refuse(const std::string& text) {
  // Returning void lets a void handler stop with "return Refuse(...)" in one statement.
  Log::Error("<color=red>" + text + "</color>");
  QuickMessage(text);
}

}  // namespace

void EditorUIWindow::Awake() {
  scrollTrans = Utils::FindNode(node(), "ScrollView");
  scrollContent = Utils::FindNode(scrollTrans, "Viewport/Content");
  imageTrans = Utils::FindNode(scrollContent, "item");
  openMenu = Utils::FindNode(node(), "openMenu");
  editorOrPlay = Find<ui::Toggle>("editorOrPlay");
  levelLoadUI = Utils::FindNode(node(), "levelLoadPanel");
  levelNumIn = Find<ui::InputField>(levelLoadUI, "Input");
  LevelLoadBtn = Find<ui::Button>(levelLoadUI, "loadBtn");
  LevelSaveBtn = Find<ui::Button>(levelLoadUI, "saveBtn");
  LevelSaveAllBtn = Find<ui::Button>(levelLoadUI, "saveAllBtn");
  levelListBtn = Find<ui::Button>(levelLoadUI, "levelList/ShowBtn");
  levelListStartIn = Find<ui::InputField>(levelLoadUI, "levelList/Input");
  levelListEndIn = Find<ui::InputField>(levelLoadUI, "levelList/Input2");
  saveAllIn = Find<ui::InputField>(levelLoadUI, "saveAllIn");
  waterCountLabel = Find<ui::Text>("Time");
  hintText = Find<ui::Text>("tutorialHint/Text");
  palette_ = scrollTrans ? scrollTrans->GetComponent<ui::ScrollRect>() : nullptr;
  EditorUi::Wire(node());
  // These nodes are required: later code uses levelNumIn and editorOrPlay without a null check,
  // which holds because no handler is attached until this test has passed. The remaining buttons,
  // fields and labels are optional and are tested where they are used.
  if (!scrollContent || !imageTrans || !editorOrPlay || !levelLoadUI || !levelNumIn || !openMenu) {
    Log::Error("EditorUIWindow: the window template lacks some of its nodes");
    return;
  }

  CreateAllEntities();

  editorOrPlay->onValueChanged.Add([this](bool on) { PlayOrEdit(on); });
  // The toggle has not changed yet, so the colour of its starting state has to be set by hand.
  Tint(editorOrPlay->isOn());
  auto* menu = openMenu->GetComponent<UGUIEvent>();
  if (!menu) menu = openMenu->AddComponent<UGUIEvent>();
  menu->onDrag.Add([this](ui::PointerEventData& e, UGUIEvent* s) { MenuDrag(e, s); });
  // The button can also be dragged about; a click that comes with a drag must not open the menu.
  menu->onPointerClick.Add([this](ui::PointerEventData& e, UGUIEvent*) {
    if (!e.dragging) ShowMenu();
  });
  if (LevelSaveBtn) LevelSaveBtn->onClick.Add([this] { SaveBtnClick(); });
  if (LevelLoadBtn) LevelLoadBtn->onClick.Add([this] { LoadBtnClick(); });
  if (LevelSaveAllBtn) LevelSaveAllBtn->onClick.Add([this] { SaveAllBtnClick(); });
  if (levelListBtn) levelListBtn->onClick.Add([this] { LevelListBtnClick(); });
  if (auto* undo = Find<ui::Button>(levelLoadUI, "undoBtn")) undo->onClick.Add([this] { Undo(); });
  if (auto* redo = Find<ui::Button>(levelLoadUI, "redoBtn")) redo->onClick.Add([this] { Redo(); });
  // Both start hidden: the menu button appears when an object is selected, the water counter while
  // playing.
  SetShown(openMenu, false);
  SetShown(waterCountLabel ? waterCountLabel->node() : nullptr, false);
  for (Node* n : {openMenu, editorOrPlay->node()}) {
    // Each gets a nested canvas that can sort above its siblings. It takes the root's sorting
    // layer, so that order 1 is compared within the same layer, and stays disabled until Update
    // sees a selection frame open.
    auto* canvas = n->AddComponent<ui::Canvas>();
    canvas->overrideSorting = true;
    if (ui::Canvas* root = canvas->rootCanvas(); root && root != canvas) canvas->sortingLayerName = root->sortingLayerName;
    canvas->sortingOrder = 1;
    canvas->SetEnabled(false);
    raised_.push_back(canvas);
  }

  // The undo baseline and the saved text start out equal, so a fresh window reports no unsaved
  // changes. Without a stage both are empty.
  std::string doc = LevelStage::CurEditStageInst ? LevelStage::CurEditStageInst->GetJson() : "";
  history_.Reset(doc);
  savedDocument_ = doc;
  FitToWindow();
}

// Called from Awake and on every Update; laidOutFor_ carries the last size between calls, so the
// layout is redone only when TakeNewSize reports a new one.
void EditorUIWindow::FitToWindow() {
  Vec2 size;
  if (EditorLayout::TakeNewSize(node(), laidOutFor_, size)) EditorLayout::LayOutMainWindow(*this, size);
}

// --- palette ------------------------------------------------------------------------

void EditorUIWindow::CreateAllEntities() {
  size_t count = 0;
  const ObjType* kinds = AllObjTypes(count);
  // The template item on screen supplies only the width, with 240 as the fallback; the entries
  // themselves are copied from the template resource.
  auto* itemRect = imageTrans->GetComponent<ui::RectTransform>();
  float itemWidth = itemRect ? itemRect->sizeDelta.x : 240;
  float spacing = 16;
  for (size_t i = 0; i < count; ++i) {
    ObjType kind = kinds[i];
    // 1. the entry, a copy of the template, laid out left to right
    Node* item = EditorUi::Copy(kTemplate, "ScrollView/Viewport/Content/item", scrollContent);
    if (!item) return;
    // The node name is more than a label: OnTemplateDrag parses it back into the kind to create,
    // so it must stay a name that ParseObjType accepts.
    item->name = ObjTypeName(kind);
    // With a width of 240 and a spacing of 16, the entries land at x = 16, 272, 528 and so on.
    if (auto* rt = item->GetComponent<ui::RectTransform>())
      rt->anchoredPosition = {spacing + static_cast<float>(i) * (itemWidth + spacing), rt->anchoredPosition.y};
    if (auto* label = Find<ui::Text>(item, "Label")) label->text = ObjTypeName(kind);
    // 2.-4. the live picture: an anchor in a preview slot, the object asleep on it
    auto* raw = item->GetComponent<ui::RawImage>();
    // The picture may sit on the entry itself or on a child; true extends the search to inactive
    // children.
    if (!raw) raw = item->GetComponentInChildren<ui::RawImage>(true);
    Node* anchor = Node::Create("Point");
    float size = (kind == ObjType::Bathtub || kind == ObjType::Container) ? 3.5f : 2.0f;
    // The anchor stays in use only when a preview slot takes it; without a raw image or a slot it
    // is destroyed below, so that no stray node is left. A failed preview object costs only the
    // picture: the entry can still be dragged.
    if (raw && RenderTexManager::GetInstance()->InitForView(anchor, raw, {0, 0, 0}, size)) {
      auto made = EntitiesFactory::Create(kind, anchor, "");
      if (made) (*made)->Sleep();
      else Log::Warning("EditorUIWindow: no preview of " + ObjTypeName(kind) + ": " + made.error());
    } else {
      Engine::Destroy(anchor);
    }
    // 6. pulled out by an upward drag
    auto* relay = item->AddComponent<UGUIEvent>();
    // The relay on the entry receives the drag in place of the scroll rect, so the palette has to
    // be fed by hand. Begin and end are passed on directly; moves go through OnTemplateDrag, which
    // chooses between scrolling and pulling an object out.
    relay->onDrag.Add([this](ui::PointerEventData& e, UGUIEvent* s) { OnTemplateDrag(e, s); });
    relay->onBeginDrag.Add([this](ui::PointerEventData& e) {
      if (palette_) palette_->OnBeginDrag(e);
    });
    relay->onEndDrag.Add([this](ui::PointerEventData& e) {
      if (palette_) palette_->OnEndDrag(e);
    });
  }
  // Three entries of width 240 need 16 + 3 * 256 = 784, which leaves one spacing at both ends of
  // the row.
  if (auto* content = scrollContent->GetComponent<ui::RectTransform>())
    content->sizeDelta = {spacing + static_cast<float>(count) * (itemWidth + spacing), content->sizeDelta.y};
}

// Runs on each move of a palette drag. Until the pull is long enough it only scrolls; then it
// creates one object and hands the rest of the gesture to that object, so a single drag both
// creates and places it.
void EditorUIWindow::OnTemplateDrag(ui::PointerEventData& e, UGUIEvent* sender) {
  // Measured from the press point rather than the previous move, so a slow pull adds up too.
  Vec2 d = e.position - e.pressPosition;
  LevelStage* stage = LevelStage::CurEditStageInst;
  // The pull goes toward the level: up from the bottom strip, left from the
  // right-hand column of a landscape window.
  bool column = palette_ && palette_->vertical && !palette_->horizontal;
  // Leftward is negative x, hence the sign: moving from x = 900 to x = 820 in a column layout is a
  // pull of 80.
  float pull = column ? -d.x : d.y;
  // At a scale of 1, a pull of exactly 64 still scrolls and 65 creates the object. Without an
  // editing stage, or during play, the palette can only scroll.
  if (pull * mPixel2ngui <= kDragOutDistance || !stage || playing_) {
    // Not (yet) a pull: the palette scrolls sideways as any list would.
    if (palette_) palette_->OnDrag(e);
    return;
  }
  auto kind = ParseObjType(sender->node()->name);
  if (!kind) return;
  if (!stage->HasRoomFor(ObjTypeName(*kind))) {
    // A level of more objects would not load again. Ending the pull here
    // says so once, not on every move of the finger.
    ui::EventSystem::Get().SetPressAndDragTarget(e, nullptr);
    QuickMessage(EditorUi::LevelFullMessage(ObjTypeName(*kind)));
    return;
  }
  auto made = EntitiesFactory::Create(*kind, stage->GameObjParent, "");
  if (!made) {
    Log::Error("<color=red>无法创建:</color>" + sender->node()->name + " " + made.error());
    return;
  }
  Primitives* obj = *made;
  stage->AddObjWithEditor(obj);
  obj->Sleep();
  // The drag is about to move to the new object, so the palette is told here that its scroll has
  // ended.
  if (palette_) palette_->OnEndDrag(e);
  AttachEditing(obj);
  // These kinds come with a linked partner, which needs listeners of its own before it can be
  // dragged or selected.
  if (*kind == ObjType::Portal || *kind == ObjType::TriggerObj) AttachEditing(PartnerOf(obj));
  // AttachEditing must have run by now: the new target needs its relay to receive the coming
  // moves, and the call below looks that relay up.
  ui::EventSystem::Get().SetPressAndDragTarget(e, obj->node());
  // The new object never had a pointer-down, so the offset may still belong to the object grabbed
  // before. Zero puts its origin under the pointer.
  mTouchOffset = {0, 0};
  // Places the object within this same event instead of waiting for the next move.
  OnPuzzleDrag(e, obj->node()->GetComponent<UGUIEvent>());
}

// --- dragging and selecting edited objects ---------------------------------------------

void EditorUIWindow::AttachEditing(Primitives* obj) {
  if (!obj) return;
  auto* relay = obj->node()->GetComponent<UGUIEvent>();
  if (!relay) relay = obj->node()->AddComponent<UGUIEvent>();
  // Clearing first makes repeated calls harmless; otherwise a second call would run each handler
  // twice. It also drops any other listener on these three events.
  relay->onPointerDown.Clear();
  relay->onDrag.Clear();
  relay->onPointerClick.Clear();
  relay->onPointerDown.Add([this](ui::PointerEventData& e, UGUIEvent* s) { OnPointDown(e, s); });
  relay->onDrag.Add([this](ui::PointerEventData& e, UGUIEvent* s) { OnPuzzleDrag(e, s); });
  relay->onPointerClick.Add([this](ui::PointerEventData& e, UGUIEvent* s) { OnPointerClick(e, s); });
}

void EditorUIWindow::OnPointDown(ui::PointerEventData& e, UGUIEvent* sender) {
  if (!sender) return;
  Node* n = sender->node();
  // Both points must be in the parent's space, because OnPuzzleDrag adds the offset to a point
  // converted the same way.
  Vec3 p = Utils::ScreenToLocalPos(e.position, n->Parent());
  Vec3 local = n->LocalPosition();
  // Keeps the object from jumping to the pointer: at (3, 2) and pressed at (2.5, 2), the offset is
  // (0.5, 0), so a drag to (4, 1) moves it to (4.5, 1).
  mTouchOffset = {local.x - p.x, local.y - p.y};
}

void EditorUIWindow::OnPuzzleDrag(ui::PointerEventData& e, UGUIEvent* sender) {
  if (!sender) return;
  auto* obj = sender->node()->GetComponent<Primitives>();
  if (!obj) return;
  Vec3 p = Utils::ScreenToLocalPos(e.position, sender->node()->Parent());
  // Goes through the object's own setter rather than moving the node directly, and puts z at 0.
  obj->SetOriginalPos({p.x + mTouchOffset.x, p.y + mTouchOffset.y, 0});
}

void EditorUIWindow::OnPointerClick(ui::PointerEventData& e, UGUIEvent* sender) {
  // The release that ends a drag is not a selection, and nothing can be selected during play.
  if (e.dragging || !sender || playing_) return;
  auto* obj = sender->node()->GetComponent<Primitives>();
  if (!obj) return;
  // The previous object's frame is closed first, so selecting another object replaces the frame
  // instead of stacking a second one.
  if (UIManager* ui = UIManager::GetInst(true)) ui->CloseOpenedWindow<EditorTransformBorder>();
  UIManager::OpenWindow<EditorTransformBorder>(obj);
  // Palette and file panel make way for the frame; the menu button shown in their place leads back
  // through ShowMenu.
  SetShown(scrollTrans, false);
  SetShown(levelLoadUI, false);
  SetShown(openMenu, true);
}

void EditorUIWindow::ShowMenu() {
  SetShown(scrollTrans, true);
  SetShown(levelLoadUI, true);
  SetShown(openMenu, false);
  if (UIManager* ui = UIManager::GetInst(true)) ui->CloseOpenedWindow<EditorTransformBorder>();
}

void EditorUIWindow::MenuDrag(ui::PointerEventData& e, UGUIEvent* sender) {
  if (!sender) return;
  auto* rt = sender->node()->GetComponent<ui::RectTransform>();
  if (!rt || !rt->Parent()) return;
  Vec2 local = EditorUi::ScreenToLocal(rt->Parent(), e.position);
  // Anchored at the parent's centre (the layout anchors it to a corner), the
  // local point is the button's position.
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = local;
}

// --- play and edit -------------------------------------------------------------------------

void EditorUIWindow::Tint(bool on) {
  if (!editorOrPlay) return;
  if (auto* image = editorOrPlay->node()->GetComponent<ui::Image>()) image->color = on ? kPlayTint : kEditTint;
}

// Called by the toggle and directly by SaveBtnClick, which plays the level for its thumbnail
// without moving the toggle. The tint therefore follows the argument, not the toggle's own state.
void EditorUIWindow::PlayOrEdit(bool on) {
  Tint(on);
  if (on) {
    if (playing_) return;
    // Must come before playing_ is set, because Commit does nothing during play and the last edit
    // would miss the history.
    Commit();
    if (UIManager* ui = UIManager::GetInst(true)) ui->CloseOpenedWindow<EditorTransformBorder>();
    if (EditorScene::Inst) {
      EditorScene::Inst->showWidenedArea = false;
      EditorScene::Inst->FitCamera();
    }
    playing_ = true;
    LevelLoad load = LevelStage::ToPreview();
    // A failed load is logged but does not stop the switch. The stage is tested separately below,
    // since the scenery needs a stage node to attach to.
    if (!load) Log::Error("<color=red>试玩失败:</color>" + load.error);
    // The play stage carries its own scenery, built as play builds it.
    scenery_.SetShown(false);
    // Uses the editing scenery's key, so play shows the same chapter as the editor.
    if (load.stage) StageBackdrop::Attach(*load.stage->node(), scenery_.Key());
    SetShown(scrollTrans, false);
    SetShown(openMenu, false);
    SetShown(levelLoadUI, false);
    SetShown(waterCountLabel ? waterCountLabel->node() : nullptr, true);
    return;
  }
  SetShown(scrollTrans, true);
  SetShown(levelLoadUI, true);
  LevelStage::LoadAllObjToEditing("");
  scenery_.SetShown(true);
  SetShown(waterCountLabel ? waterCountLabel->node() : nullptr, false);
  playing_ = false;
  if (EditorScene::Inst) {
    EditorScene::Inst->showWidenedArea = true;
    EditorScene::Inst->FitCamera();
  }
}

void EditorUIWindow::Update() {
  // The selection frame's rotation background covers the screen; the menu
  // button and the play toggle sit above it while it is open, so the first
  // tap on them does what it says instead of only closing the frame.
  FitToWindow();
  UIManager* ui = UIManager::GetInst(true);
  bool frameOpen = ui && ui->GetOpenWindow<EditorTransformBorder>();
  // Written only when the state differs, so the canvases are not switched again on each frame.
  for (ui::Canvas* canvas : raised_)
    if (canvas->Enabled() != frameOpen) canvas->SetEnabled(frameOpen);
  // The counter is refreshed only while visible; PlayOrEdit shows it for play and hides it for
  // editing.
  if (waterCountLabel && waterCountLabel->node()->ActiveInHierarchy() && ParticleGenerator::Inst)
    waterCountLabel->text = std::to_string(ParticleGenerator::Inst->WaterCount());
  if (playing_) return;
  bool control = Input::GetKey(Key::LeftControl) || Input::GetKey(Key::RightControl);
  // GetKeyDown fires once per press, so holding Ctrl+Z takes back one step, not one per frame.
  if (control && Input::GetKeyDown(Key::Z)) Undo();
  else if (control && Input::GetKeyDown(Key::Y)) Redo();
}

void EditorUIWindow::LateUpdate() {
  // An edit is finished when the finger lifts or a key comes up; typing in a
  // field is finished by Return or a tap elsewhere, which are among them.
  // One gesture is one step: a nudge with two arrows ends when the last one
  // comes up, not the first.
  if (playing_) return;
  Input& in = Input::Get();
  bool ended = in.PointerReleasedThisFrame();
  for (Key k : {Key::Return, Key::Delete, Key::D, Key::Left, Key::Right, Key::Up, Key::Down})
    ended = ended || Input::GetKeyUp(k);
  // The pointer counts as held too, so a key released in the middle of a drag does not split that
  // drag into two undo steps.
  bool held = Input::GetMouseButton(0);
  for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down}) held = held || Input::GetKey(k);
  // Gestures that changed nothing may end up here as well; the history records a step only when
  // the document differs.
  if (ended && !held) Commit();
}

// --- undo ----------------------------------------------------------------------------------------

void EditorUIWindow::Commit() {
  if (playing_ || !LevelStage::CurEditStageInst) return;
  // A newly recorded edit cancels an earlier confirmation to discard: that answer was given for a
  // level without this change.
  if (history_.Commit(LevelStage::CurEditStageInst->GetJson())) discardConfirmed_.clear();
}

std::string EditorUIWindow::Restore(const std::string& document) {
  // The frame was opened for an object that is about to be destroyed, so it has to close before
  // the world goes.
  if (UIManager* ui = UIManager::GetInst(true)) ui->CloseOpenedWindow<EditorTransformBorder>();
  LevelStage::DestroyWorld(true);
  // On an error the stage may hold only part of the document. Restore just reports this; LoadWorld
  // is the caller that puts the earlier level back.
  LevelLoad load = LevelStage::LoadAllObjToEditing(document);
  if (!load) Log::Error("<color=red>恢复失败:</color>" + load.error);
  if (load.stage)
    for (auto& ref : load.stage->loadedObj) {
      // The rebuilt objects are new and carry no editing listeners yet.
      AttachEditing(ref.Get());
      // Should the partner be in the list as well, it is simply attached twice, which
      // AttachEditing allows.
      if (dynamic_cast<Portal*>(ref.Get())) AttachEditing(PartnerOf(ref.Get()));
    }
  return load.error;
}

void EditorUIWindow::Undo() {
  if (playing_) return;
  Commit();  // an edit still in the stage counts before it is undone
  // An empty result means there is no earlier step, and the stage is left alone.
  if (auto doc = history_.Undo()) Restore(*doc);
}

void EditorUIWindow::Redo() {
  if (playing_) return;
  if (auto doc = history_.Redo()) Restore(*doc);
}

bool EditorUIWindow::HasUnsavedChanges() {
  std::string now = LevelStage::CurEditStageInst ? LevelStage::CurEditStageInst->GetJson() : "";
  // Compares whole texts instead of keeping a flag, so undoing back to the saved state counts as
  // unchanged again.
  return now != savedDocument_;
}

bool EditorUIWindow::ConfirmDiscard(const std::string& what) {
  // The confirmation is tied to one action: after a warning for "load:1001", pressing load again
  // for 1001 goes ahead, while "load:1002" warns anew. A recorded edit, a save or a successful
  // load clears it.
  if (!HasUnsavedChanges() || discardConfirmed_ == what) return true;
  discardConfirmed_ = what;
  Log::Warning("<color=red>当前关卡有未保存的修改，再点一次将放弃修改</color>");
  QuickMessage("当前关卡有未保存的修改，再点一次将放弃修改");
  return false;
}

// --- files ------------------------------------------------------------------------------------------

void EditorUIWindow::LoadBtnClick() {
  std::string key = levelNumIn->text();
  if (key.empty() || playing_) return;
  // The key becomes part of a file path, so it is checked before anything is read.
  if (auto why = EditorData::CheckKey(key)) {
    Log::Error("<color=red>" + *why + "：" + key + "</color>");
    QuickMessage(*why);
    return;
  }
  // Asked before the file is read, so the first press with unsaved edits changes nothing but the
  // stored confirmation.
  if (!ConfirmDiscard("load:" + key)) return;
  auto json = EditorData::ReadJsonData(key);
  if (!json) {
    QuickMessage("备份文件不存在:" + EditorData::DocumentPath(key));
    return;
  }
  // A file that exists but is empty gets its own message and never reaches LoadWorld, so the
  // current level stays.
  if (json->empty()) {
    QuickMessage(key + ".json 是空关卡，未加载");
    return;
  }
  if (std::string error = LoadWorld(*json); !error.empty()) {
    QuickMessage(key + "加载失败：" + error);
    return;
  }
  // Reached only after a successful load; a failed one keeps the scenery of the level still being
  // edited.
  scenery_.ShowFor(key);
  Log::Info("<color=green>" + key + "加载成功！</color>");
  QuickMessage(key + "加载成功！");
}

std::string EditorUIWindow::LoadWorld(const std::string& json) {
  if (UIManager* ui = UIManager::GetInst(true)) ui->CloseOpenedWindow<EditorTransformBorder>();
  // Has to be taken before Restore, which destroys the stage this text is read from.
  std::string before = LevelStage::CurEditStageInst ? LevelStage::CurEditStageInst->GetJson() : "";
  std::string error = Restore(json);
  // The history and the saved text are not touched on this path, so undo and the unsaved check
  // still fit the level put back.
  if (!error.empty()) {
    // A document that does not load whole never replaces the level in hand.
    Restore(before);
    return error;
  }
  // Read back from the stage instead of reusing json: the file's text may be formatted differently
  // from GetJson(), and the level would then look unsaved right after loading.
  std::string doc = LevelStage::CurEditStageInst ? LevelStage::CurEditStageInst->GetJson() : "";
  history_.Reset(doc);
  savedDocument_ = doc;
  discardConfirmed_.clear();
  return error;
}

void EditorUIWindow::SaveBtnClick() {
  std::string key = levelNumIn->text();
  if (key.empty()) {
    Log::Error("<color=red>level key 不能为空！！</color>");
    QuickMessage("level key 不能为空！！");
    return;
  }
  // playing_ is also set while an earlier save takes its thumbnail, so a second press during that
  // time is ignored.
  if (playing_ || !LevelStage::CurEditStageInst) return;
  if (auto why = EditorData::CheckKey(key)) {
    Log::Error("<color=red>" + *why + "：" + key + "</color>");
    QuickMessage(*why);
    return;
  }
  Commit();
  std::string doc = LevelStage::CurEditStageInst->GetJson();
  // A failed write returns before savedDocument_ changes, so the level still counts as unsaved.
  if (!EditorData::SaveJsonData(key, doc)) {
    QuickMessage("保存失败，原有文件未改动（详见日志）");
    return;
  }
  savedDocument_ = doc;
  discardConfirmed_.clear();
  // The document is now that level's: its thumbnail and the view show its chapter.
  scenery_.ShowFor(key);
  QuickMessage("保存成功！" + ShortPath(EditorData::DocumentPath(key)));

  // From here on the save only serves the thumbnail: the level is switched to play, captured after
  // one delay and switched back after another. The document is already on disk, so a failed
  // capture does not affect it.
  saving_ = true;
  PlayOrEdit(true);
  // Hidden so that the user cannot flip the mode while the capture is pending.
  SetShown(editorOrPlay->node(), false);
  SetShown(waterCountLabel ? waterCountLabel->node() : nullptr, false);
  // A 1080 x 1920 screen gives 0.56 and gets the notice; 1920 x 1080 gives 1.78 and does not. The
  // max keeps a height of 0 from dividing by zero.
  if (static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height())) < 0.75f)
    QuickMessage("截图需要在大于3:4下截图，截图才正确！");
  // Takes the hint objects off the play stage so they stay out of the picture; the saved document
  // still has them.
  if (LevelStage* play = LevelStage::CurStageInst)
    for (auto& ref : play->loadedObj)
      if (auto* hint = dynamic_cast<HintObj*>(ref.Get())) Engine::Destroy(hint->node());
  // The key is captured by value, because the input field may change before the capture runs.
  StaticUtils::DelayToDo(this, kThumbnailDelay, [this, key] {
    CaptureThumbnail(key);
    // Scheduled whether or not the capture worked, so editing comes back in both cases.
    StaticUtils::DelayToDo(this, kThumbnailDelay, [this] {
      PlayOrEdit(false);
      SetShown(editorOrPlay->node(), true);
      // The toggle never moved; its tint follows it again.
      Tint(editorOrPlay->isOn());
      saving_ = false;
    });
  });
}

void EditorUIWindow::CaptureThumbnail(const std::string& key) {
  LevelStage* play = LevelStage::CurStageInst;
  if (!play) {
    Log::Error("<color=red>截图失败: 没有试玩关卡</color>");
    return;
  }
  // Framed on the level's objects, as brimtide-solve frames the built-in ones.
  auto image = StageThumbnail::Take(*play, kThumbnailSize);
  if (!image) {
    Log::Error("<color=red>截图失败:</color>" + image.error());
    return;
  }
  if (!SaveTex(key, *image)) QuickMessage("缩略图保存失败（详见日志）");
}

bool EditorUIWindow::SaveTex(const std::string& key, const Image& image) {
  // CheckKey returns a reason when the key is bad, so a value here means refusal. The method is
  // public and the key becomes a file name, hence its own check.
  if (EditorData::CheckKey(key)) return false;
  std::string folder = EditorData::GetSaveTexturePath();
  std::error_code ec;
  // The error_code overload reports instead of throwing; a folder that could not be made shows up
  // as a failed SavePNG below.
  std::filesystem::create_directories(folder, ec);
  auto saved = image.SavePNG(folder + "/" + key + ".png");
  if (!saved) Log::Error("<color=red>截图保存失败:</color>" + saved.error());
  return static_cast<bool>(saved);
}

void EditorUIWindow::SaveAllBtnClick() {
  std::string text = saveAllIn ? saveAllIn->text() : "";
  if (text.empty()) {
    QuickMessage("请输入要导出的终止关卡ID！");
    Log::Error("<color=red>请输入一个终止ID！！</color>");
    return;
  }
  auto end = ParseWhole(text);
  if (!end) {
    Log::Error("<color=red>终止ID不是整数:</color>" + text);
    QuickMessage("终止ID不是整数：" + text);
    return;
  }
  if (auto why = EditorData::CheckExportRange(*end)) {
    Log::Error("<color=red>导出失败:</color>" + *why);
    QuickMessage(*why);
    return;
  }
  std::vector<int> exported;
  std::filesystem::path pack = EditorData::SaveOfficialData(*end, &exported);
  // Two separate outcomes: an empty path means no pack was written, while an empty list means the
  // pack exists but no level file was found in the range.
  if (pack.empty()) QuickMessage("导出失败（详见日志）");
  else if (exported.empty()) QuickMessage("范围内没有关卡文件，导出的包是空的：" + pack.filename().string());
  else QuickMessage("导出数据成功：" + pack.filename().string() + "（" + std::to_string(exported.size()) + " 关）");
}

void EditorUIWindow::LevelListBtnClick() {
  if (playing_) return;
  // The range comes from the last stored values, or 1001 to 1100 at first. A number typed into a
  // field overrides its end of the range and is stored for next time; an empty field keeps the
  // stored value.
  int start = Store::GetInt("LevelListStart", 1001);
  int end = Store::GetInt("LevelListEnd", 1100);
  if (levelListStartIn && !levelListStartIn->text().empty()) {
    auto v = ParseWhole(levelListStartIn->text());
    if (!v) return Refuse("起始ID不是整数：" + levelListStartIn->text());
    start = *v;
    Store::SetInt("LevelListStart", start);
  }
  if (levelListEndIn && !levelListEndIn->text().empty()) {
    auto v = ParseWhole(levelListEndIn->text());
    if (!v) return Refuse("终止ID不是整数：" + levelListEndIn->text());
    end = *v;
    Store::SetInt("LevelListEnd", end);
  }
  std::string current = levelNumIn->text().empty() ? std::to_string(start) : levelNumIn->text();
  auto n = ParseWhole(current);
  if (!n) return Refuse("关卡ID不是整数：" + current);
  // Checked before LoadListData, which is asked for the documents of the whole range.
  if (auto why = EditorData::CheckListRange(start, end)) {
    Log::Error("<color=red>关卡范围过大:</color>" + *why);
    QuickMessage(*why);
    return;
  }
  // The question comes before the list opens; picking a level in it then loads without asking
  // again.
  if (!ConfirmDiscard("list")) return;
  // Shared ownership, because choose is called after this function has returned and copies of it
  // can share one vector.
  auto documents = std::make_shared<std::vector<std::string>>(EditorData::LoadListData(start, end));
  // With a range of 1001 to 1100, a current level of 1050 is preselected, while 2000 falls back to
  // 1001.
  int initial = (start <= *n && *n <= end) ? *n : start;
  std::function<void(const std::string&)> choose = [this, documents, start](const std::string& number) {
    auto k = ParseWhole(number);
    if (!k) return;
    // Number 1005 with start 1001 gives index 4. A number below start turns into a huge unsigned
    // value, so the one bound check below rejects both sides.
    size_t index = static_cast<size_t>(*k - start);
    if (index >= documents->size()) return;
    levelNumIn->SetText(number);
    // The scenery follows only when the document loaded; on an error LoadWorld has already put the
    // earlier level back.
    if (LoadWorld((*documents)[index]).empty()) scenery_.ShowFor(number);
  };
  UIManager::OpenWindow<EditorListWindow>(start, end, initial, choose);
}

}  // namespace bt
