// Progress of long work on standard error, shown only when it is a terminal.
#ifndef ASTREKON_TOOLS_CLI_PROGRESS_HPP
#define ASTREKON_TOOLS_CLI_PROGRESS_HPP

#include <chrono>
#include <cstddef>
#include <cstdio>

namespace astrekon::cli {

// A range of at least this many rows shows its progress on a terminal.
inline constexpr std::size_t kProgressRows = 20000;

// Whether standard error is a terminal.
bool stderr_is_terminal();

// The rows done of a range's total, on one line of standard error that it rewrites at most five
// times a second and clears at the end; nothing unless stderr is a terminal and the range has
// at least kProgressRows rows.
class Progress {
 public:
  explicit Progress(std::size_t total)
      : total_(total), shown_(total >= kProgressRows && stderr_is_terminal()) {}
  void update(std::size_t done) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    std::fprintf(stderr, "\rastrekon: %zu of %zu rows (%.0f%%)", done, total_,
                 100.0 * static_cast<double>(done) / static_cast<double>(total_));
    std::fflush(stderr);
  }
  void finish() {
    if (shown_) std::fprintf(stderr, "\r\033[K");
  }

 private:
  std::size_t total_;
  bool shown_;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace astrekon::cli

#endif
