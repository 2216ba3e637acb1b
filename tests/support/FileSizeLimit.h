// A full disk, for as long as it lives: files of this process cannot grow
// past `bytes` (RLIMIT_FSIZE), so a write that goes further fails with EFBIG
// part-way through, as it would when the disk fills up. Works as root too,
// where a read-only folder would not stop anything.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace bt::test {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed test
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousSignal_)(int) = SIG_DFL;
};

}  // namespace bt::test
