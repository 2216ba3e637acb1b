/*
 * Shows short messages in a column through a single shared window. Inst() opens that window on
 * demand, and AddContent places the column, then either restarts the newest message or stacks
 * another on it. The pointer to the newest message links the requests: it supplies the text to
 * compare and the neighbour handed to the next message.
 */
#include "mechanisms/hints/QuickHint.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "mechanisms/hints/QuickHintItem.h"
#include "windows/UIManager.h"

namespace bt {

QuickHint* QuickHint::Inst() {
  if (!slef) slef = UIManager::OpenWindow<QuickHint>();
  return slef;
}

void QuickHint::SetVisible(bool able) {
  if (slef) slef->node()->SetActive(able);
}

void QuickHint::Awake() {
  cccontentTransform = node()->FindChild("content");
  ccBoard = cccontentTransform ? cccontentTransform->FindChild("Board") : nullptr;
  if (!ccBoard) Log::Error("<color=red>QuickHint: the template has no content/Board</color>");
  // The first instance to wake claims the shared pointer, even if it was not opened through
  // Inst().
  if (!slef) slef = this;
}

void QuickHint::OnDestroy() {
  last = nullptr;
  if (slef == this) slef = nullptr;
}

QuickHintItem* QuickHint::AddContent(const std::string& content, PosOffset offse) {
  return AddContent(content, static_cast<int>(offse));
}

QuickHintItem* QuickHint::AddContent(const std::string& content, int offse) {
  // 1. Where the column sits.
  if (auto* rt = cccontentTransform ? cccontentTransform->GetComponent<ui::RectTransform>() : nullptr) {
    if (offse == static_cast<int>(PosOffset::Top)) {
      rt->anchorMin = {0, 1};
      rt->anchorMax = {1, 1};
      rt->anchoredPosition = {0, -120};
    } else if (offse == static_cast<int>(PosOffset::Middel)) {
      rt->anchorMin = {0, 0.5f};
      rt->anchorMax = {1, 0.5f};
      rt->anchoredPosition = {0, 20};
    }
  }
  // 2. The same text again while it still shows: start it over.
  if (last && !last->IsDestroy && last->Text() == content) {
    last->Reset();
    return last;
  }
  // 3. A new message on top of the stack, the window above every other.
  last = QuickHintItem::Create(ccBoard, cccontentTransform, last, content);
  // On failure the newest message is now null, and the window keeps its place among its siblings.
  if (last) node()->SetAsLastSibling();
  return last;
}

}  // namespace bt
