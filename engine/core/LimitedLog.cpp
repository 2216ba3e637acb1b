/*
 * Error either logs or counts a line; Finish clears only that count, so a used-up limit stays used
 * up.
 */
#include "engine/core/LimitedLog.h"

#include "engine/core/Log.h"

namespace bt {

void LimitedLog::Error(std::string_view text) {
  if (Full()) {
    ++left_;
    return;
  }
  ++logged_;
  Log::Error(text);
}

void LimitedLog::Finish(const std::function<std::string(size_t)>& summary) {
  if (left_ == 0) return;
  Log::Error(summary(left_));
  left_ = 0;
}

}  // namespace bt
