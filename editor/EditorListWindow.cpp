/*
 * Fills a recycling grid with the level numbers startId to end and hands the picked number to the
 * caller's callback before closing itself. Awake finds the controls and wires the buttons; Init
 * reads the range, lays the window out, and only then lets the grid make its entries through a
 * factory. The grid speaks in data indices from 0, which UpdateItem turns into level numbers by
 * adding startId.
 */
#include "editor/EditorListWindow.h"

#include "editor/EditLevelItemView.h"
#include "editor/EditorLayout.h"
#include "editor/EditorLevelList.h"
#include "editor/EditorScene.h"
#include "editor/EditorUi.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "windows/UIManager.h"
#include "windows/UiUtils.h"

namespace bt {

namespace {
constexpr const char* kTemplate = "UI/Prefab/EditorListWindow";
}

void EditorListWindow::Awake() {
  Node* content = Utils::FindNode(node(), "ScrollView/Viewport/Content");
  if (content) {
    scrollList = content->GetComponent<EditorLevelList>();
    if (!scrollList) scrollList = content->AddComponent<EditorLevelList>();
  }
  selectItem = Utils::FindNode(node(), "RawImage");
  sureBtn = Find<ui::Button>("SureBtn");
  pathIn = Find<ui::InputField>("InputField");
  close = Find<ui::Button>("Close");
  EditorUi::Wire(node());
  if (close) close->onClick.Add([this] { Close(); });
  if (sureBtn) sureBtn->onClick.Add([this] { ChangePath(); });
  if (pathIn && EditorScene::Inst) pathIn->SetTextWithoutNotify(EditorScene::Inst->levelFilePath());
}

void EditorListWindow::Init(const ViewArgs& args) {
  if (!scrollList) {
    Log::Error("EditorListWindow: no list at ScrollView/Viewport/Content");
    return;
  }
  startId = args.GetOr<int>(0, 0);
  // Without an end the range is empty: startId - 1 makes the count below 0.
  int end = args.GetOr<int>(1, startId - 1);
  int initial = args.GetOr<int>(2, startId);
  callback_ = args.GetOr<std::function<void(const std::string&)>>(3, {});

  // Laid out before the grid makes its entries, so they are made for this shape.
  LateUpdate();
  // Added before the count is set, because ListViewTranCount already reports its first views
  // through this event.
  scrollList->ED_UpdateItem.Add([this](int i, int data) { UpdateItem(i, data); });
  Node* content = scrollList->node();
  scrollList->ListViewTranCount(end - startId + 1, [this, content]() -> Component* {
    Node* entry = EditorUi::Copy(kTemplate, "RawImage", content);
    if (!entry) return nullptr;
    auto* view = entry->AddComponent<EditLevelItemView>();
    view->Init(0, [this](const std::string& number) {
      if (callback_) callback_(number);
      if (UIManager* ui = UIManager::GetInst(true)) ui->CloseOpenedWindow<EditorListWindow>();
    });
    // itemList grows in step with the grid's own pool, so the view index in ED_UpdateItem also
    // indexes this list.
    itemList.push_back(view);
    return view;
  });
  if (auto* rt = content->GetComponent<ui::RectTransform>()) {
    Vec2 at = scrollList->GetAnchoredPositionByDataIndex(initial - startId);
    // For a range from 1 and initial level 42 the index is 41, which is row 10 in a grid of 4
    // columns.
    rt->anchoredPosition = {rt->anchoredPosition.x, at.y};
  }
  scrollList->UpdateShow();
}

void EditorListWindow::LateUpdate() {
  Vec2 size;
  // Also called by Init; later frames do nothing until the window's size changes.
  if (EditorLayout::TakeNewSize(node(), laidOutFor_, size)) EditorLayout::LayOutBrowser(*this, size);
}

void EditorListWindow::UpdateItem(int i, int dataIndex) {
  if (i < 0 || i >= static_cast<int>(itemList.size())) return;
  itemList[static_cast<size_t>(i)]->UpdateItem(dataIndex + startId);
}

void EditorListWindow::ChangePath() {
  if (!pathIn || !EditorScene::Inst) return;
  const std::string& text = pathIn->text();
  if (text.empty() || text == EditorScene::Inst->levelFilePath()) return;
  EditorScene::Inst->SetLevelFilePath(text);
  // The data indices stay the same under a new folder, so the entries must be told to fill
  // themselves again.
  if (scrollList) scrollList->UpdateShow();
}

}  // namespace bt
