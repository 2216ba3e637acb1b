// A one-line text field. A tap focuses it; typed text (Input::InputString)
// is added character by character, each checked against the content type
// (an integer field takes digits and a leading minus, a decimal field also
// one decimal point) and the character limit; Backspace removes the last
// character; Return ends the edit (onEndEdit), Escape restores the text it
// had when the edit began. Text set by code is checked the same way.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace bt::ui {

class Text;

enum class ContentType { Standard, IntegerNumber, DecimalNumber };

class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler,
                   public ISubmitHandler {
 public:
  /// Shows the text.
  WeakRef<Text> textComponent;
  /// Shown while the text is empty.
  WeakRef<Graphic> placeholder;
  ContentType contentType = ContentType::Standard;
  /// Most characters (UTF-8 code points) the text may hold; 0 = no limit.
  int characterLimit = 0;
  bool readOnly = false;
  /// Raised after every change of the text while editing or by code.
  Event<const std::string&> onValueChanged;
  /// Raised with the text when an edit ends (Return, losing focus, Escape).
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  /// Sets the text (checked against the content type and limit); raises onValueChanged when it changes.
  void SetText(const std::string& t) { Set(t, true); }
  void SetTextWithoutNotify(const std::string& t) { Set(t, false); }
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  /// Whether `c` may be inserted at the end of `text` for the content type.
  static bool Accepts(ContentType type, const std::string& text, char32_t c);

  void Start() override { UpdateLabel(); }
  void OnPointerClick(PointerEventData& e) override;
  void OnUpdateSelected(BaseEventData& e) override;
  void OnSubmit(BaseEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;
  void OnDisable() override;

 private:
  void Set(const std::string& t, bool notify);
  /// Appends what may be appended of `typed`; true when the text changed.
  bool Append(std::string& into, const std::string& typed) const;
  void UpdateLabel();
  std::string text_;
  std::string original_;
  bool focused_ = false;
};

}  // namespace bt::ui
