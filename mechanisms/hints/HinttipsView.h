// The tip dialog: a modal notice with an OK button ("Btn_ok" closes it).
//
//   UIManager::OpenWindow<HinttipsView>(Utils::GetString("@InternetLost").value_or(""));  // a text
//   UIManager::OpenWindow<HinttipsView>(int32_t{12});   // the chapter lock panel with "12" stars
//   UIManager::OpenWindow<HinttipsView>();              // no text at all
#pragma once

#include "windows/BaseView.h"

namespace bt {

namespace ui {
class Text;
}

class HinttipsView : public BaseView {
 public:
  /// The text element "Content/Text".
  ui::Text* text = nullptr;
  /// The node "Content".
  Node* content = nullptr;
  /// The node "ChapterContent", holding the star count "Star/StarNUm".
  Node* contentChapter = nullptr;

  void Awake() override;
  /// No argument: the text hidden. A 32-bit integer: the chapter panel with
  /// that star count. A text: shown as the notice.
  void Init(const ViewArgs& args) override;
};

}  // namespace bt
