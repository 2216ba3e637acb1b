// Lets the interface-text helpers (StaticUtils::SetString) fill a UI text.
#pragma once

#include "engine/ui/Text.h"
#include "profile/UtilsSetString.h"

namespace bt {

class UiTextElement : public TextElement {
 public:
  explicit UiTextElement(ui::Text& text) : text_(text) {}
  std::string GetText() const override { return text_.text; }
  void SetText(const std::string& text) override { text_.text = text; }

 private:
  ui::Text& text_;
};

}  // namespace bt
