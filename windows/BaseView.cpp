#include "windows/BaseView.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "windows/UIManager.h"

namespace bt {

void BaseView::Start() {
  UIManager* manager = UIManager::GetInst(true);
  if (!manager || !manager->windowRoot) return;
  if (Node* fang = manager->windowRoot->FindChild("fang"))
    fang->SetActive(node()->GetComponent<ui::Canvas>() != nullptr);
}

bool BaseView::BeginClose() {
  if (closed_) return false;
  closed_ = true;
  // The callback sees the window still listed, as callers expect.
  if (CloseCallBack) CloseCallBack();
  // Without a manager no list holds the window; making a UI root only to
  // leave it would be wasted work.
  if (UIManager* manager = UIManager::GetInst(true)) manager->RemoveView(this);
  return true;
}

void BaseView::Close() {
  if (BeginClose()) Engine::Destroy(node());
}

void BaseView::DelayClose(float delayTime) {
  if (BeginClose()) Engine::Destroy(node(), delayTime);
}

}  // namespace bt
