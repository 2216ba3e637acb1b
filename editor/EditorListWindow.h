// The level browser: the level numbers of a range, each with its saved
// thumbnail, scrolled to the level in hand; a tap loads that level, and the
// level folder can be changed here (docs/editor.md, "Level browser").
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "windows/BaseView.h"

namespace bt {

class EditLevelItemView;
class EditorLevelList;
class Node;
namespace ui {
class Button;
class InputField;
}  // namespace ui

class EditorListWindow : public BaseView {
 public:
  EditorLevelList* scrollList = nullptr;
  Node* selectItem = nullptr;
  ui::Button* sureBtn = nullptr;
  ui::InputField* pathIn = nullptr;
  ui::Button* close = nullptr;
  /// First level number of the range.
  int startId = 0;
  /// The entry views in creation order.
  std::vector<EditLevelItemView*> itemList;

  void Awake() override;
  /// args: start (int), end (int), initial (int), callback (level number as text).
  void Init(const ViewArgs& args) override;
  void ChangePath();
  /// Lays the window out again when its shape has changed.
  void LateUpdate() override;
  void UpdateItem(int i, int dataIndex);

 private:
  std::function<void(const std::string&)> callback_;
  Vec2 laidOutFor_{0, 0};
};

}  // namespace bt
