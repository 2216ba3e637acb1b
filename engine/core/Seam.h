// A typed function slot one library calls and a library built on top of it
// fills. Calling an empty slot is not an error: it logs once (until the slot
// is set or cleared again) what is skipped, and returns a default value, so a
// caller without the upper library present (a tool, a test, a headless run)
// goes on. A slot whose absence is ordinary (analytics switched off) is made
// kQuiet and skips without a word. Callers with a fallback of their own ask
// IsSet() first.
//
//   Seam<void(Node&)> attachEmitter{"attachEmitter", "the level has no water emitter"};
//   attachEmitter.Set([](Node& n) { ... });
//   attachEmitter(node);  // the registered function, or the logged default
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"

namespace bt {

template <class Signature>
class Seam;

template <class R, class... Args>
class Seam<R(Args...)> {
 public:
  using Function = std::function<R(Args...)>;

  /// For `unset`: an empty slot skips without logging.
  static constexpr const char* kQuiet = nullptr;

  /// name: the slot's name in the log; unset: what happens while it is empty (or kQuiet).
  Seam(const char* name, const char* unset) : name_(name), unset_(unset) {}

  void Set(Function fn) {
    fn_ = std::move(fn);
    said_ = false;
  }
  void Clear() { Set(nullptr); }
  /// The registered function, leaving the slot empty (a call meant to run once).
  Function Take() {
    Function fn = std::exchange(fn_, nullptr);
    said_ = false;
    return fn;
  }
  bool IsSet() const { return static_cast<bool>(fn_); }
  explicit operator bool() const { return IsSet(); }
  const char* Name() const { return name_; }

  /// The registered function's result, or (said once) R's default value.
  R operator()(Args... args) const {
    if (fn_) return fn_(std::forward<Args>(args)...);
    if (unset_ && !said_) {
      said_ = true;
      Log::Info(std::string("seam ") + name_ + " is not registered: " + unset_);
    }
    if constexpr (!std::is_void_v<R>) return R{};
  }

 private:
  const char* name_;
  const char* unset_;
  Function fn_;
  mutable bool said_ = false;
};

}  // namespace bt
