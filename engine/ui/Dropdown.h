// A choice among options: the caption shows the chosen option; a tap opens
// a list of every option below the control (above it when there is no room)
// on top of the whole canvas, a tap on an option picks it (onValueChanged
// with its index) and closes the list, a tap anywhere else closes it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"

namespace bt {
class Node;
}

namespace bt::ui {

class Text;

struct OptionData {
  std::string text;
  std::shared_ptr<Sprite> image;
};

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
 public:
  std::vector<OptionData> options;
  /// Shows the chosen option's text.
  WeakRef<Text> captionText;
  Event<int> onValueChanged;
  /// Height of one row of the open list in canvas units; 0 = the control's own height.
  float itemHeight = 0;
  /// Font size of the rows; 0 = the caption's.
  int itemFontSize = 0;
  Color listColor{1, 1, 1, 1};
  Color itemColor{1, 1, 1, 1};
  /// Background of the row of the chosen option.
  Color selectedItemColor{0.85f, 0.9f, 1, 1};
  Color itemTextColor{0.2f, 0.2f, 0.2f, 1};

  int value() const { return value_; }
  /// Chooses an option (clamped to the options); raises onValueChanged when it changes.
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  /// Shows the chosen option's text in the caption.
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return list_.Get() != nullptr; }
  /// The open list's node (null while closed); its rows are named "Item i: text".
  Node* ListNode() const { return list_.Get(); }

  void Start() override { RefreshShownValue(); }
  void OnDisable() override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;
  void OnCancel(BaseEventData& e) override { Hide(); }

 private:
  friend class DropdownItem;
  void Set(int v, bool notify);
  void OnSelectItem(int index);
  int value_ = 0;
  WeakRef<Node> list_;
  WeakRef<Node> blocker_;
};

}  // namespace bt::ui
