// A run of like log lines kept readable: the first few are logged one by one,
// the rest only counted and summed up in one line at the end, so a damaged or
// hostile input cannot fill the log (or the disk under it) with copies.
//
//   LimitedLog missing(10);
//   for (int id : ids) if (!Exists(id)) missing.Error(kMissing + std::to_string(id));
//   missing.Finish([](size_t n) { return kMissing + "… " + std::to_string(n) + " more"; });
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace bt {

class LimitedLog {
 public:
  static constexpr size_t kDefaultLimit = 10;

  explicit LimitedLog(size_t limit = kDefaultLimit) : limit_(limit) {}

  /// Logs text as an error while fewer than the limit were logged; else counts it.
  void Error(std::string_view text);
  /// Whether the next line would only be counted (so the caller may skip building it).
  bool Full() const { return logged_ >= limit_; }
  /// Lines counted but not logged so far.
  size_t Left() const { return left_; }
  /// When lines were left out, logs summary(count of them) as one error.
  void Finish(const std::function<std::string(size_t)>& summary);

 private:
  size_t limit_;
  size_t logged_ = 0;
  size_t left_ = 0;
};

}  // namespace bt
