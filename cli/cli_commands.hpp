// The astrekon tool's subcommands: `events` (ingresses, stations, the Moon's nodes and phases
// over a range) and `graph` (the graphic ephemeris as SVG).
#ifndef ASTREKON_TOOLS_CLI_COMMANDS_HPP
#define ASTREKON_TOOLS_CLI_COMMANDS_HPP

#include <cstdio>
#include <stdexcept>
#include <string>

#include "cli_parse.hpp"

namespace astrekon::cli {

// An output file that cannot be written: a usage error of its own kind, since nothing of the
// computation went wrong.
class OutputError : public std::runtime_error {
 public:
  explicit OutputError(const std::string& message) : std::runtime_error(message) {}
};

// The Julian day (TT) of a moment of the command line (UT, or TT with --tt).
double to_tt(const Config& c, double jd);
// The moment of the command line's scale (UT, or TT with --tt) of a Julian day in TT.
double from_tt(const Config& c, double jd_tt);

// Lists the events of the range on `out` as a table, CSV or JSON.
void run_events(const Config& c, std::FILE* out);

// Writes the graphic ephemeris of the range to c.output, whole or not at all: the SVG is built
// in memory, written to a new file beside the target and renamed over it.  Throws OutputError
// when the file cannot be written, and leaves no file behind then.
void run_graph(const Config& c);

}  // namespace astrekon::cli

#endif
