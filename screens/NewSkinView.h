// The "new skin" dialog: shows a skin on the duck preview and lets the player
// put it on ("Btn/Use") or keep the current one ("Btn/NoUse").
//
//   UIManager::OpenWindow<NewSkinView>(skinRow, std::function<void(bool)>([](bool used) { ... }));
#pragma once

#include <functional>

#include "windows/BaseView.h"

namespace bt {

class SkinRenderer;
struct SkinTemplate;
namespace ui {
class Button;
}

class NewSkinView : public BaseView {
 public:
  ui::Button* useBtn = nullptr;
  ui::Button* noUseBtn = nullptr;
  /// The skin shown (a row of the skin table).
  const SkinTemplate* skin = nullptr;
  /// Told whether the skin was put on.
  std::function<void(bool)> UseAction;
  SkinRenderer* skinRenderer = nullptr;

  /// args[0]: const SkinTemplate*; args[1] (optional): std::function<void(bool)>.
  void Init(const ViewArgs& args) override;
  void Use();
  void Decline();

  void Awake() override;
};

}  // namespace bt
