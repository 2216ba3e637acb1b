// The quit dialog shown for the phone's back key: "Btn_Cancel" closes it,
// "Btn_ok" quits the application.
#pragma once

#include "windows/BaseView.h"

namespace bt {

class QuitView : public BaseView {
 public:
  void Awake() override;

  /// What the game scene does every frame: when the back key went down this
  /// frame and no quit dialog is open, opens one. Returns the dialog opened, or null.
  static QuitView* OpenOnBackKey();
};

}  // namespace bt
