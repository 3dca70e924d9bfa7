// The astrekon tool's help, drawn from the tables of subcommands and options.
#ifndef ASTREKON_CLI_HELP_HPP
#define ASTREKON_CLI_HELP_HPP

#include <optional>
#include <string>
#include <string_view>

#include "cli_parse.hpp"

namespace astrekon::cli {

// The text of --help: of the whole tool (no topic), or of one subcommand with the options it
// takes.
std::string help_text(std::optional<Command> topic);

// The parts of the help that the manual page shows too: what WHEN is (with examples), the
// minor bodies' fitted span, the exit status.
std::string_view when_paragraph();
std::string fitted_range_paragraph();
std::string_view exit_status_paragraph();

}  // namespace astrekon::cli

#endif
