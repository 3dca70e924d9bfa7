/*
 * Redraws one progress line in place on a terminal's standard error, with due() limiting how often
 * show() draws and finish() wiping what was drawn.
 */
#include "cli_progress.hpp"

#include <cmath>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace astrekon::cli {

bool stderr_is_terminal() {
#if defined(_WIN32)
  return _isatty(2) != 0;
#else
  return isatty(2) != 0;
#endif
}

Progress::Progress(bool at_once)
    : terminal_(stderr_is_terminal()),
      at_once_(at_once),
      start_(std::chrono::steady_clock::now()) {}

bool Progress::due() const {
  if (!terminal_) return false;
  const auto now = std::chrono::steady_clock::now();
  // at_once_ waives only this initial delay; the 200 ms between draws still holds.
  if (!at_once_ && now - start_ < kProgressDelay) return false;
  return now - last_ >= std::chrono::milliseconds(200);
}

void Progress::show(double fraction, const std::string& text) {
  if (!due()) return;
  last_ = std::chrono::steady_clock::now();
  // Clamps to 0..100, so 1.2 shows as 100%; fmax() turns a NaN into 0.
  const double percent = std::fmin(100.0, std::fmax(0.0, 100.0 * fraction));
  // \033[K erases what a longer earlier text left behind.
  std::fprintf(stderr, "\rastrekon: %s (%.0f%%)\033[K", text.c_str(), percent);
  std::fflush(stderr);
  shown_ = true;
}

void Progress::finish() {
  if (shown_) std::fprintf(stderr, "\r\033[K");
  shown_ = false;
}

}  // namespace astrekon::cli
