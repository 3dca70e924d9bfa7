// The astrekon tool's manual page and shell completions, drawn from the tables of subcommands
// and options (cli_parse.cpp) and the help's paragraphs, as the build writes them.
#ifndef ASTREKON_CLI_DOCS_HPP
#define ASTREKON_CLI_DOCS_HPP

#include <string>
#include <string_view>
#include <vector>

namespace astrekon::cli {

// astrekon(1) in man(7) markup.
std::string manual_page();
// The completion script for bash (bash-completion's completions/astrekon), zsh (_astrekon in
// site-functions) and fish (vendor_completions.d/astrekon.fish).
std::string bash_completion();
std::string zsh_completion();
std::string fish_completion();
// The names of every option and subcommand, one a line: the list the build's test looks for in
// the help, the manual page and the completions.
std::string name_list();

// The lines of a text, without their line breaks; and the lines of a help joined by spaces.
std::vector<std::string_view> lines_of(std::string_view text);
std::string joined(std::string_view text);

struct CommandRow;
// The manual's page of a subcommand in Markdown (its usage, description and options), the path
// of that page within docs/ ("commands/events.md"), and the page listing every subcommand
// (commands/index.md).
std::string command_page(const CommandRow& c);
std::string command_page_name(const CommandRow& c);
std::string commands_index_page();

}  // namespace astrekon::cli

#endif
