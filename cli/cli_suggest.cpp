// "Did you mean" (see cli_suggest.hpp).
#include "cli_suggest.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace astrekon::cli {
namespace {

// The letters of an option's or subcommand's name, without the leading hyphens.
std::string_view letters(std::string_view name) {
  // "--houses" gives "houses". Text that is empty or all hyphens has no such position, and
  // substr(npos) would throw, so it gives an empty view.
  const std::size_t start = name.find_first_not_of('-');
  return start == std::string_view::npos ? std::string_view() : name.substr(start);
}

std::string lower_case(std::string_view text) {
  std::string out(text);
  // std::tolower is undefined for a negative char, hence the cast through unsigned char.
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

}  // namespace

std::size_t edit_distance(std::string_view a, std::string_view b) {
  // d[i][j] is the distance between the first i letters of a and the first j of b; row and column
  // 0 are plain insertions or removals.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      std::size_t best = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // Two neighbours swapped count as one edit: "ab" to "ba" costs d[0][0] + 1 = 1, not 2. The
      // tests on i and j keep the indices from going below 0.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        best = std::min(best, d[i - 2][j - 2] + 1);
      }
      d[i][j] = best;
    }
  }
  return d[a.size()][b.size()];
}

std::optional<std::string_view> closest_name(std::string_view typed,
                                             const std::vector<std::string_view>& names) {
  // Bounded, so that a long argument costs no more than a short one.
  if (typed.size() > 64) return std::nullopt;
  std::optional<std::string_view> best;
  std::size_t best_distance = 0;
  std::optional<std::string_view> prefix_of;
  std::size_t prefixes = 0;
  for (const std::string_view name : names) {
    // One typed letter is too little to go on, and the name must be longer than the text.
    if (letters(typed).size() >= 2 && name.size() > typed.size() &&
        name.substr(0, typed.size()) == typed) {
      prefix_of = name;
      ++prefixes;
    }
    // Hyphens count in the distance but not in the limit: a name of four letters allows one edit
    // (2 < 4), not two (4 >= 4).
    const std::size_t distance = edit_distance(typed, name);
    // Close: at most two edits, and fewer than half the letters of the name.
    if (distance > 2 || 2 * distance >= letters(name).size()) continue;
    // On a tie the earlier name stays.
    if (!best || distance < best_distance) {
      best = name;
      best_distance = distance;
    }
  }
  // A close spelling wins over a prefix, and a prefix shared by several names suggests nothing.
  if (best) return best;
  if (prefixes == 1) return prefix_of;
  return std::nullopt;
}

std::string did_you_mean(std::string_view typed, const std::vector<std::string_view>& names) {
  std::vector<std::string> lowered;
  lowered.reserve(names.size());
  for (const std::string_view name : names) lowered.push_back(lower_case(name));
  // The views point into lowered, which must not change from here on.
  const std::vector<std::string_view> views(lowered.begin(), lowered.end());
  const std::string key = lower_case(typed);
  const std::optional<std::string_view> hint = closest_name(key, views);
  if (!hint) return {};
  for (std::size_t i = 0; i < views.size(); ++i) {
    // Comparing addresses finds the index of the hint, and so the name in its original spelling.
    if (views[i].data() == hint->data()) return "; did you mean '" + std::string(names[i]) + "'?";
  }
  return {};
}

}  // namespace astrekon::cli
