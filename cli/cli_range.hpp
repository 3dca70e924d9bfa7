// The rows of a range of moments, made on many threads and written in order.
#ifndef ASTREKON_TOOLS_CLI_RANGE_HPP
#define ASTREKON_TOOLS_CLI_RANGE_HPP

#include "astrekon/range.hpp"
#include "cli_output.hpp"
#include "cli_parse.hpp"

namespace astrekon::cli {

// Writes the rows of every moment of the range with w (not finished), made on up to c.threads
// threads, the same text on any number of them; progress on a terminal for a long range.
// Throws what making or writing a row throws.
void write_range(const Config& c, const astrekon::Range& range, Writer& w);

}  // namespace astrekon::cli

#endif
