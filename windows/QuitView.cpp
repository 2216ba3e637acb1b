/*
 * Wires the quit dialog's two buttons on wake-up, and opens the dialog on the back key unless one
 * is already open.
 */
#include "windows/QuitView.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "windows/UIManager.h"

namespace bt {

void QuitView::Awake() {
  if (auto* cancel = Find<ui::Button>("Btn_Cancel")) cancel->onClick.Add([this] { Close(); });
  else Log::Error("QuitView: no button at Btn_Cancel");
  if (auto* ok = Find<ui::Button>("Btn_ok")) ok->onClick.Add([] { Engine::Get().RequestQuit(); });
  else Log::Error("QuitView: no button at Btn_ok");
}

QuitView* QuitView::OpenOnBackKey() {
  if (!Input::GetKeyDown(Key::Back)) return nullptr;
  // Passing false lets this create the UI root. The key test comes first, so frames without a back
  // press never do that.
  UIManager* manager = UIManager::GetInst(false);
  if (!manager || manager->GetOpenWindow<QuitView>()) return nullptr;
  return UIManager::OpenWindow<QuitView>();
}

}  // namespace bt
