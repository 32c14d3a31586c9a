#pragma once
// A disk that seems full for as long as this lives: the process may write
// files of at most `bytes` bytes (a write past that fails as on a full disk,
// as the program makes it fail), yet it can still make folders and empty
// files. Both the limit and the signal's handling are put back at the end.

#include <signal.h>
#include <sys/resource.h>

#include <csignal>

namespace velmora::fixtures {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : previousHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit small = saved_;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  void (*previousHandler_)(int);
  rlimit saved_{};
};

}  // namespace velmora::fixtures
