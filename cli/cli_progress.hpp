// Progress of long work on standard error, shown only when it is a terminal.
#ifndef ASTREKON_TOOLS_CLI_PROGRESS_HPP
#define ASTREKON_TOOLS_CLI_PROGRESS_HPP

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace astrekon::cli {

// A range of at least this many rows shows its progress on a terminal from the start; any long
// work shows it once it has run for kProgressDelay.
inline constexpr std::size_t kProgressRows = 20000;
inline constexpr std::chrono::milliseconds kProgressDelay{2000};

// Whether standard error is a terminal.
bool stderr_is_terminal();

// How far long work has come, on one line of standard error that is rewritten at most five
// times a second and cleared at the end: "astrekon: 1200 of 20161 rows (6%)".  Nothing unless
// stderr is a terminal, so that no log or pipe receives it; and nothing before the work has
// run for kProgressDelay, unless `at_once` (a range that is known to be long).
class Progress {
 public:
  explicit Progress(bool at_once = false);
  ~Progress() { finish(); }  // cleared before any message that ends the run
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  // Whether a call of show now would be drawn: for callers that make its text only then.
  bool due() const;
  // Draws "astrekon: TEXT (PERCENT%)", fraction being the part done, 0..1.
  void show(double fraction, const std::string& text);
  void finish();

 private:
  bool terminal_;
  bool at_once_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace astrekon::cli

#endif
