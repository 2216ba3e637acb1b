// Multicast event without return values. Listeners run in subscription order;
// subscribing or unsubscribing while the event is being raised is safe
// (a listener removed during dispatch is not called afterwards, one added
// during dispatch first runs on the next raise).
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace bt {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using Token = int;

  Token Add(Listener fn) {
    Token t = ++lastToken_;
    entries_.push_back({t, std::make_shared<Listener>(std::move(fn))});
    return t;
  }
  Token operator+=(Listener fn) { return Add(std::move(fn)); }

  /// Removes a listener by the token Add returned. Unknown tokens are ignored.
  void Remove(Token t) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [t](const Entry& e) { return e.token == t; });
    if (it == entries_.end()) return;
    it->fn.reset();  // marks it dead for a dispatch in progress
    if (dispatchDepth_ == 0) entries_.erase(it); else dirty_ = true;
  }
  void operator-=(Token t) { Remove(t); }

  void Clear() {
    for (auto& e : entries_) e.fn.reset();
    if (dispatchDepth_ == 0) entries_.clear(); else dirty_ = true;
  }

  bool Empty() const {
    return std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.fn != nullptr; });
  }
  size_t Count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.fn != nullptr; });
  }

  void Invoke(Args... args) {
    ++dispatchDepth_;
    size_t n = entries_.size();  // listeners added now wait for the next raise
    for (size_t i = 0; i < n; ++i) {
      std::shared_ptr<Listener> fn = entries_[i].fn;  // keep alive if it removes itself
      if (fn) (*fn)(args...);
    }
    if (--dispatchDepth_ == 0 && dirty_) {
      entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.fn; }),
                     entries_.end());
      dirty_ = false;
    }
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    Token token;
    std::shared_ptr<Listener> fn;
  };
  std::vector<Entry> entries_;
  Token lastToken_ = 0;
  int dispatchDepth_ = 0;
  bool dirty_ = false;
};

}  // namespace bt
