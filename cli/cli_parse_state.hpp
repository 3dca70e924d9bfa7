// The working state of the astrekon tool's parser, shared by the walk over the arguments
// (cli_parse.cpp) and the options' handlers (cli_options.cpp).
#ifndef ASTREKON_TOOLS_CLI_PARSE_STATE_HPP
#define ASTREKON_TOOLS_CLI_PARSE_STATE_HPP

#include <optional>
#include <string_view>

#include "cli_parse.hpp"

namespace astrekon::cli {

// What the walk over the arguments has gathered: the run's Config, and the texts that are
// checked once every option is known.
struct ParseState {
  Config c;
  std::optional<std::string_view> when_text;
  std::optional<std::string_view> zone_text;  // a zone's name written after the moment
  std::optional<std::string_view> jd_text;
  std::string_view from_text;
  std::string_view to_text;
  std::optional<std::string_view> modulus_text;
  std::optional<std::string_view> output_text;
  bool format_given = false;
  bool houses_given = false;
  bool user_ayanamsa_named = false;   // --sidereal user[:...]
  bool named_ayanamsa_given = false;  // --sidereal with another name
  bool ayanamsa_value_given = false;
  const OptionRow* misplaced = nullptr;  // an option the subcommand does not take
  std::optional<std::string_view> natal_text;
  std::optional<std::string_view> on_text;
  std::optional<std::string_view> transits_text;
  std::optional<std::string_view> synastry_text;
  std::optional<std::string_view> place_name;  // --at NAME, looked up once every option is read
};

}  // namespace astrekon::cli

#endif
