// The chapter window: one card per chapter row in a recycling list, the
// player's star total, and the back button to the home window.
//
//   UIManager::OpenWindow<ChapterView>();
#pragma once

#include <string>
#include <vector>

#include "windows/BaseView.h"

namespace bt {

class ChapterItemView;
class ListScrollRect;
struct ChapterTemplate;
namespace ui {
class Button;
class Text;
}  // namespace ui

class ChapterView : public BaseView {
 public:
  static constexpr const char* kTemplate = "UI/Prefab/ChapterView";

  /// The recycling list on "Panel/Scroll View/Viewport/Content".
  ListScrollRect* scrollList = nullptr;
  /// "GardeModel": the card template, inactive.
  Node* selectItem = nullptr;
  Node* mTrans = nullptr;
  ui::Button* homeBtn = nullptr;
  Node* soonTrans = nullptr;
  int openChatperCount = 0;
  std::string curLevelKey;
  ui::Text* starNumText = nullptr;
  Node* chapterTrans = nullptr;
  /// "Top/StarNum/Text": star total / stars of every level.
  ui::Text* allstarText = nullptr;
  /// The chapter rows shown, in table order.
  std::vector<const ChapterTemplate*> chapterList;
  /// The cards, in creation order (card i is the list's view i).
  std::vector<ChapterItemView*> itemList;

  void Awake() override;
  void Init(const ViewArgs& args) override;

 private:
  void GoHome();
};

}  // namespace bt
