/*
 * Lets the Close button, when the template has one, close the window.
 */
#include "screens/TurntableView.h"

#include "engine/ui/Button.h"

namespace bt {

void TurntableView::Awake() {
  if (auto* close = Find<ui::Button>("Close")) close->onClick.Add([this] { Close(); });
}

}  // namespace bt
