/*
 * Edits one string, text_, and keeps the label and placeholder in step with it. Typed text and
 * text set by code both pass through Append, which checks each character against the text gathered
 * so far. Clicking, selecting and submitting lead to ActivateInputField, which remembers the text
 * for Escape; OnUpdateSelected then applies the keys until DeactivateInputField raises onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/RichText.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace bt::ui {

namespace {
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  // UTF-8 continuation bytes look like 10xxxxxx and are not counted, so é (C3 A9) is one
  // character.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void PopCodePoint(std::string& s) {
  // Continuation bytes go first and the loop stops once the lead byte is gone: é loses A9, then
  // C3.
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}
}  // namespace

bool InputField::Accepts(ContentType type, const std::string& text, char32_t c) {
  if (c < 0x20 || c == 0x7F) return false;  // control characters never go in
  switch (type) {
    case ContentType::Standard:
      return true;
    case ContentType::IntegerNumber:
      if (c >= '0' && c <= '9') return true;
      return c == '-' && text.empty();
    case ContentType::DecimalNumber:
      if (c >= '0' && c <= '9') return true;
      if (c == '-') return text.empty();
      if (c == '.') return text.find('.') == std::string::npos;
      return false;
  }
  return false;
}

bool InputField::Append(std::string& into, const std::string& typed) const {
  bool changed = false;
  for (const RichChar& rc : RichText::Parse(typed, false).chars) {
    if (characterLimit > 0 && CodePoints(into) >= static_cast<size_t>(characterLimit)) break;
    if (!Accepts(contentType, into, rc.code)) continue;
    RichText::AppendUtf8(into, rc.code);
    changed = true;
  }
  return changed;
}

void InputField::Set(const std::string& t, bool notify) {
  std::string checked;
  Append(checked, t);
  // Compared after filtering: setting "12a" on an integer field that holds "12" changes nothing
  // and raises nothing.
  if (checked == text_) return;
  text_ = std::move(checked);
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent.Get()) label->text = text_;
  if (Graphic* ph = placeholder.Get()) ph->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (focused_ || readOnly || !IsInteractable()) return;
  focused_ = true;
  original_ = text_;
  // focused_ is already set, so if selecting calls OnSelect, its ActivateInputField returns at
  // once and original_ is kept.
  Select();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button == InputButton::Left) ActivateInputField();
}

void InputField::OnSelect(BaseEventData& e) {
  Selectable::OnSelect(e);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
  DeactivateInputField();
  Selectable::OnDeselect(e);
}

void InputField::OnSubmit(BaseEventData&) {
  if (!focused_) ActivateInputField();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::OnUpdateSelected(BaseEventData& e) {
  if (!focused_) return;
  // Keys are this field's while it edits: nothing else sees them as navigation.
  e.Use();
  if (Input::GetKeyDown(Key::Escape)) {
    Set(original_, true);
    DeactivateInputField();
    return;
  }
  bool changed = false;
  std::string next = text_;
  if (Input::GetKeyDown(Key::Backspace) && !next.empty()) {
    PopCodePoint(next);
    changed = true;
  }
  changed |= Append(next, Input::InputString());
  // A Backspace and the same character typed together leave the text equal, so no event is raised.
  if (changed && next != text_) {
    text_ = std::move(next);
    UpdateLabel();
    onValueChanged.Invoke(text_);
  }
  // Return comes last so that characters typed along with it are in the text onEndEdit gets.
  if (Input::GetKeyDown(Key::Return)) DeactivateInputField();
}

}  // namespace bt::ui
