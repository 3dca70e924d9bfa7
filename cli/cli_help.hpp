// The astrekon tool's help, drawn from the tables of subcommands and options.
#ifndef ASTREKON_CLI_HELP_HPP
#define ASTREKON_CLI_HELP_HPP

#include <optional>
#include <string>

#include "cli_parse.hpp"

namespace astrekon::cli {

// The text of --help: of the whole tool (no topic), or of one subcommand with the options it
// takes.
std::string help_text(std::optional<Command> topic);

}  // namespace astrekon::cli

#endif
