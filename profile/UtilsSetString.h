// Filling a text element from the interface-text table. The UI toolkit's text
// component adapts to TextElement (two one-line overrides); a plain string
// works too.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "profile/UtilsTextArg.h"

namespace bt {

/// Anything that shows a text.
class TextElement {
 public:
  virtual ~TextElement() = default;
  virtual std::string GetText() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

/// A TextElement over a std::string the caller owns.
class StringTextElement : public TextElement {
 public:
  explicit StringTextElement(std::string& target) : target_(target) {}
  std::string GetText() const override { return target_; }
  void SetText(const std::string& text) override { target_ = text; }

 private:
  std::string& target_;
};

// A namespace, not a class, so other subsystems can add their own helpers
// (delayed actions and the like) under the same name.
namespace StaticUtils {

/// Puts the text of key, formatted with args when there are any, into text
/// and returns it. A key with no row (the empty key included) logs the
/// missing-key error and formats the element's current text instead, so with
/// no arguments the element keeps what it shows.
std::string SetString(TextElement& text, std::string_view key, std::span<const TextArg> args);

inline std::string SetString(TextElement& text, std::string_view key) {
  return SetString(text, key, std::span<const TextArg>{});
}

template <class... Args>
  requires(sizeof...(Args) > 0)
std::string SetString(TextElement& text, std::string_view key, const Args&... args) {
  const TextArg list[] = {TextArg(args)...};
  return SetString(text, key, std::span<const TextArg>(list));
}

/// The same for a plain string.
template <class... Args>
std::string SetString(std::string& text, std::string_view key, const Args&... args) {
  StringTextElement element(text);
  return SetString(static_cast<TextElement&>(element), key, args...);
}

}  // namespace StaticUtils
}  // namespace bt
