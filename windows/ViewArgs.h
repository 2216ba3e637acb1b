// The argument list a window's Init receives: untyped values read by
// position, the way OpenWindow<T>(a, b, ...) passed them.
//
//   void Init(const ViewArgs& args) override {
//     if (auto* data = args.Get<LevelData*>(0)) mData = *data;
//     int lockStars = args.GetOr<int>(0, 0);
//   }
#pragma once

#include <any>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace bt {

class ViewArgs {
 public:
  ViewArgs() = default;
  template <class... A>
  requires(!(sizeof...(A) == 1 && (std::is_same_v<std::decay_t<A>, ViewArgs> && ...))) explicit ViewArgs(A&&... args) {
    values_.reserve(sizeof...(A));
    (values_.push_back(Wrap(std::forward<A>(args))), ...);
  }

  size_t size() const { return values_.size(); }
  bool empty() const { return values_.empty(); }
  /// The value at i; an empty std::any past the end.
  const std::any& operator[](size_t i) const {
    static const std::any none;
    return i < values_.size() ? values_[i] : none;
  }
  /// The value at i when it holds exactly a T, else null.
  template <class T>
  const T* Get(size_t i) const {
    return i < values_.size() ? std::any_cast<T>(&values_[i]) : nullptr;
  }
  /// The value at i when it holds a T, else `def`.
  template <class T>
  T GetOr(size_t i, T def) const {
    const T* v = Get<T>(i);
    return v ? *v : std::move(def);
  }
  /// True when the value at i holds exactly a T.
  template <class T>
  bool Is(size_t i) const {
    return Get<T>(i) != nullptr;
  }
  void Add(std::any value) { values_.push_back(std::move(value)); }

 private:
  // Text literals are kept as std::string so Get<std::string> finds them.
  static std::any Wrap(const char* text) { return std::string(text ? text : ""); }
  template <class T>
  static std::any Wrap(T&& value) {
    if constexpr (std::is_convertible_v<T, const char*> && !std::is_null_pointer_v<std::decay_t<T>>)
      return std::string(static_cast<const char*>(value));
    else return std::any(std::forward<T>(value));
  }
  std::vector<std::any> values_;
};

}  // namespace bt
