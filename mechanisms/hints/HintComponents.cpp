/*
 * Makes three hint components available to templates and gives the stage a callback that closes an
 * open hint window.
 */
#include "mechanisms/hints/HintComponents.h"

#include "engine/resources/Template.h"
#include "level/Seams.h"
#include "mechanisms/hints/HintView.h"
#include "mechanisms/hints/HinttipsView.h"
#include "mechanisms/hints/QuickHint.h"
#include "windows/UIManager.h"

namespace bt {

void RegisterHintComponents() {
  ComponentRegistry::RegisterType<HintView>("HintView");
  ComponentRegistry::RegisterType<HinttipsView>("HinttipsView");
  ComponentRegistry::RegisterType<QuickHint>("QuickHint");
}

void RegisterHintSeams() {
  // A play stage that goes takes its hint display with it.
  Seams::Get().hints.closeHintView.Set([] {
    // With no UI manager there is no window to close, so the callback does nothing.
    if (UIManager* manager = UIManager::GetInst(true)) manager->CloseOpenedWindow<HintView>();
  });
}

}  // namespace bt
