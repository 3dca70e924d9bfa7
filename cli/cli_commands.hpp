// The astrekon tool's subcommands: `events` (ingresses, stations, the Moon's nodes and phases
// over a range) and `graph` (the graphic ephemeris as SVG).
#ifndef ASTREKON_TOOLS_CLI_COMMANDS_HPP
#define ASTREKON_TOOLS_CLI_COMMANDS_HPP

#include <cstdio>
#include <string>

#include "cli_parse.hpp"
#include "file_output.hpp"

namespace astrekon::cli {

// The Julian day (TT) of a moment of the command line (UT, or TT with --tt).
double to_tt(const Config& c, double jd);
// The moment of the command line's scale (UT, or TT with --tt) of a Julian day in TT.
double from_tt(const Config& c, double jd_tt);

// Lists the events of the range on `out` as a table, CSV or JSON.
void run_events(const Config& c, std::FILE* out);

// Writes the graphic ephemeris of the range to c.output (write_file: whole or not at all, a
// regular file only, "-" for standard output).  Throws OutputError when it cannot be written.
void run_graph(const Config& c);

}  // namespace astrekon::cli

#endif
