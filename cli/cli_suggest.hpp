// "Did you mean": the name a mistyped one was most likely meant to be, for the messages that
// refuse an unknown subcommand, option, body, house system, ayanamsa, format or zone.
#ifndef ASTREKON_TOOLS_CLI_SUGGEST_HPP
#define ASTREKON_TOOLS_CLI_SUGGEST_HPP

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace astrekon::cli {

// The optimal string alignment distance: the fewest letters put in, left out, changed or two
// neighbours swapped that turn a into b.
std::size_t edit_distance(std::string_view a, std::string_view b);

// The name among `names` closest to a mistyped `typed` (a few letters wrong, swapped, missing
// or extra, or `typed` the start of exactly one name); nullopt when none is close.  Letters
// are compared as given: pass lower-case names and text to compare without regard to case.
std::optional<std::string_view> closest_name(std::string_view typed,
                                             const std::vector<std::string_view>& names);

// "; did you mean 'NAME'?" for the name closest to `typed` without regard to case, or "" when
// none is close.
std::string did_you_mean(std::string_view typed, const std::vector<std::string_view>& names);

}  // namespace astrekon::cli

#endif
