/*
 * Builds the text shown for --help, for the whole tool or for one subcommand, from the rows of
 * command_table() and option_table(). help_text sets the order: usage lines, descriptions, the
 * rule for WHEN, the option rows, the paragraph on fitted spans and the exit status. The
 * formatters above it end every line they make with a newline, so a further newline added by
 * help_text leaves a blank line. Nothing is printed here and no state is kept between calls.
 */
#include "cli_help.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "astrekon/zodiac.hpp"
#include "cli_parse.hpp"

namespace astrekon::cli {
namespace {

// The help's columns: the option and its value from the third, the help from kHelpColumn, the
// example from kExampleColumn (or alone on the next line when the help's last line reaches it).
constexpr std::size_t kHelpColumn = 21;
constexpr std::size_t kExampleColumn = 63;
// Prose is wrapped to this width.
constexpr std::size_t kTextWidth = 96;

// Broken by hand, not by wrapped(), because the example commands must stay on lines of their own.
constexpr std::string_view kWhen =
    "WHEN is an ISO 8601 date or date-time in UTC: a date alone means 0h; Z or a numeric offset\n"
    "may follow the time.  Years are astronomical (0 is 1 BC, -0500 is 501 BC); dates before\n"
    "1582-10-15 are Julian.  Without WHEN: now.  Times are UT and turned into TT with Delta T "
    "(observed\nyearly values from 1955 to 2023, the 2016 historical spline before them, a "
    "forecast after),\nshown in the header line.\n"
    "  astrekon 2024-03-20\n"
    "  astrekon 2024-03-20T03:06:00Z\n"
    "  astrekon 2024-03-20T08:36+05:30\n";

constexpr std::string_view kExitStatus =
    "Exit status: 0 on success, 2 for a bad command line or a graph file that cannot be written "
    "(with\na one-line message on stderr), 1 when the output cannot be written.\n";

// Greedy wrapping of one paragraph at kTextWidth; a double space after a sentence is kept.
std::string wrapped(std::string_view text) {
  std::string out;
  std::string line;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(at, end - at);
    // The 1 is the space that would join the word to the line. A word longer than the width is not
    // split: it gets a line to itself.
    if (!line.empty() && line.size() + 1 + word.size() > kTextWidth) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line + "\n";
      line = std::string(word);
    } else {
      // The second of two spaces gives an empty word, which adds just a space here; that is how a
      // double space survives. An empty line takes no space, so no wrapped line starts with one.
      line += (at > 0 && !line.empty() ? " " : "") + std::string(word);
    }
    at = end + 1;
  }
  return out + line + "\n";
}

// A usage of several lines gives one output line for each, and "Usage:" stands only on the very
// first; the others get seven spaces so that the tool's name lines up. An implicit command is
// shown without its name, as it is typed.
std::string usage_lines(const CommandRow& command, bool first) {
  std::string out;
  std::string_view usage = command.usage;
  while (!usage.empty()) {
    const std::size_t end = usage.find('\n');
    out += first ? "Usage: astrekon " : "       astrekon ";
    first = false;
    if (!command.implicit) out += std::string(command.name) + " ";
    out += std::string(usage.substr(0, end)) + "\n";
    usage = end == std::string_view::npos ? std::string_view() : usage.substr(end + 1);
  }
  return out;
}

// The option's column: "-o, --output FILE".
std::string option_column(const OptionRow& o) {
  std::string s = o.short_name.empty() ? std::string() : std::string(o.short_name) + ", ";
  s += std::string(o.name);
  if (!o.value.empty()) s += " " + std::string(o.value);
  return s;
}

// Lays out one option: each line of its help is padded to the same column, and the example follows
// the last one.
std::string option_lines(const OptionRow& o) {
  std::string line = "  " + option_column(o);
  std::string out;
  const std::string text = help_of(o);
  std::string_view help = text;
  while (true) {
    const std::size_t end = help.find('\n');
    const std::string_view part = help.substr(0, end);
    // At least one space must part the option from its help: 20 characters still fit before column
    // 21, while 21 or more push the help to the next line. This also keeps the subtraction below
    // from wrapping round, as sizes are unsigned.
    if (line.size() + 1 > kHelpColumn) {
      out += line + "\n";
      line.clear();
    }
    line.append(kHelpColumn - line.size(), ' ');
    line += std::string(part);
    if (end == std::string_view::npos) break;
    out += line + "\n";
    line.clear();
    help = help.substr(end + 1);
  }
  // Two spaces are wanted before the example, so a line of 61 characters keeps it and one of 62
  // sends it to the next line.
  if (line.size() + 2 > kExampleColumn) {
    out += line + "\n";
    line.clear();
  }
  line.append(kExampleColumn - line.size(), ' ');
  return out + line + std::string(o.example) + "\n";
}

}  // namespace

// Wrapped at run time because the span's text comes from a constant of the library, whose length
// may change the line breaks.
std::string fitted_range_paragraph() {
  return wrapped(
      "Positions come from the refitted ephemeris, fitted to a JPL-based ephemeris from "
      "1800-01-01 to 2400-01-01 TT (Mercury to Pluto also to the same peer's analytical "
      "ephemeris over the years 0 to 1800 and 2400 to 3000), unless --as-written asks for the "
      "written tables alone (the C "
      "functions' bits); every output names the one used.  Refitted, Chiron, Ceres, Pallas, Juno "
      "and Vesta are fitted over that span; as written, only from " +
      std::string(astrekon::kFittedSpan) +
      " (0 <= T < 1).  Outside its span a minor body is placed from mean elements and is off "
      "by degrees to tens of degrees.  The table marks it with *, CSV and JSON with an "
      "in_fitted_range field.");
}

std::string_view when_paragraph() {
  return kWhen;
}

std::string_view exit_status_paragraph() {
  return kExitStatus;
}

std::string help_text(std::optional<Command> topic) {
  std::string out;
  bool first = true;
  for (const CommandRow& command : command_table()) {
    if (topic && command.command != *topic) continue;
    out += usage_lines(command, first);
    first = false;
  }
  out += "\n";
  if (topic) {
    out += std::string(command_row(*topic).description) + "\n";
    if (*topic != Command::Help) out += std::string(kWhen) + "\n";
  } else {
    out += std::string(command_row(Command::Positions).description) + "\n";
    out += std::string(kWhen) + "\n";
    for (const CommandRow& command : command_table()) {
      if (!command.implicit) out += std::string(command.description);
    }
    out += "\n";
  }
  std::string options;
  for (const OptionRow& o : option_table()) {
    // An option's commands field is a set of bits, one option serving several subcommands; without
    // a topic every option is listed.
    if (!topic || (o.commands & only(*topic)) != 0) options += option_lines(o);
  }
  if (!options.empty()) out += "Options:\n" + options + "\n";
  // An empty topic compares unequal to Command::Help, so the whole tool's help gets this paragraph
  // too.
  if (topic != Command::Help) out += fitted_range_paragraph() + "\n";
  return out + std::string(kExitStatus);
}

}  // namespace astrekon::cli
